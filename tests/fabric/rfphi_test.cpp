#include <gtest/gtest.h>

#include <cmath>
#include <QFile>
#include <QRegularExpression>
#include <random>

#include "common/test_env.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class RfPhiTest : public AppTest {
 protected:
  // Draws on the own window and returns the texts printed, in order.
  QStringList dessine(OptionsFigures& o, int16_t flag = 0) {
    Surface& s = form<frmDirectionRfPhi>().surface();
    QStringList textes;
    s.Printed = [&textes](const QString& t, double, double) { textes << t; };
    int16_t cell = 0;
    DessinRfPhi(s, flag, cell, o);
    s.Printed = nullptr;
    if (const char* dir = std::getenv("ZEL_CAPTURES"))
      form<frmDirectionRfPhi>().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/rfphi%1.png").arg(o.chkRfRose));
    return textes;
  }
};

// Objects of shape ratio rf at direction alpha, phase row 0.
Objet rapport(double rf, double alpha, int row = 0) { return {3 * rf, 3, alpha, row}; }

}  // namespace

// The statistics of the Cartesian form for ratios 1, 2 and 3, with r = Rf
// or Rf - 1, with and without smoothing.
TEST_F(RfPhiTest, CartesianStatistics) {
  metsObjets({rapport(1, 20), rapport(2, 80), rapport(3, 140)});
  struct Cas {
    bool rfm1, filtre;
    QStringList lignes;
  };
  const Cas cas[] = {
      {false, true, {"moy(r) 2.000", "ect(r) 0.816", "Rs 1.732", "Ri 1.732"}},
      {true, true, {"moy(r) 1.000", "ect(r) 0.816", "Rs 1.732", "Ri 1.732"}},
      {false, false, {"Es* 0.000", "Ei* 0.000", "max 0.000", "min 0.000"}},
      {true, false, {"Es 1.000", "Ei 1.000", "max 1.000", "min 1.000"}},
  };
  for (const Cas& c : cas) {
    OptionsFigures o = deuxPhases();
    o.chkRfRose = false;
    o.chkRfm1 = c.rfm1;
    o.chkFiltrage = c.filtre;
    const QStringList t = dessine(o);
    for (const QString& l : c.lignes) EXPECT_TRUE(t.contains(l)) << l.toStdString() << " in " << t.join('|').toStdString();
    EXPECT_EQ(t.filter(QRegularExpression(QStringLiteral("^\\(\\d"))).size(), 0);  // no secondary directions in this form
  }
}

// Ellipses of ratio 1.5 at random orientations strained by Rs = 3 along x:
// the extremes of Rf give back the strain and the initial ratio, and the
// long axes gather across the x axis (direction 90°).
TEST_F(RfPhiTest, StrainedEllipsesGiveBackTheStrainRatio) {
  const double Ri = 1.5, Rs = 3;
  std::mt19937 gen(1967);
  std::uniform_real_distribution<double> u(0, kPi);
  std::vector<Objet> v;
  for (int k = 0; k < 500; ++k) {
    const double th = u(gen), c = std::cos(th), s = std::sin(th);
    // Quadratic form of the ellipse (semi-axes Ri, 1 along th), then F^-T A F^-1.
    const double axx = c * c / (Ri * Ri) + s * s, axy = c * s * (1 / (Ri * Ri) - 1), ayy = s * s / (Ri * Ri) + c * c;
    const double fx = 1 / std::sqrt(Rs), fy = std::sqrt(Rs);
    const double bxx = axx * fx * fx, bxy = axy * fx * fy, byy = ayy * fy * fy;
    const double m = (bxx + byy) / 2, d = std::sqrt((bxx - byy) * (bxx - byy) / 4 + bxy * bxy);
    const double l1 = m - d, l2 = m + d;  // l1: long axis
    const double phi = 0.5 * std::atan2(-2 * bxy, byy - bxx);  // direction of the l1 eigenvector
    double alpha = phi * 180 / kPi + 90;
    if (alpha <= 0) alpha += 180;
    if (alpha > 180) alpha -= 180;
    v.push_back({3 * std::sqrt(l2 / l1), 3, alpha, 0});
  }
  metsObjets(v);
  OptionsFigures o = deuxPhases();
  o.chkRfRose = false;
  o.chkRfm1 = false;
  const QStringList t = dessine(o);
  auto valeur = [&t](const QString& label) {
    for (const QString& l : t)
      if (l.startsWith(label + ' ')) return l.mid(label.size() + 1).toDouble();
    return -1.0;
  };
  EXPECT_NEAR(valeur(QStringLiteral("Rs")), Rs, 0.02 * Rs);
  EXPECT_NEAR(valeur(QStringLiteral("Ri")), Ri, 0.03 * Ri);

  o.chkRfRose = true;
  const QStringList p = dessine(o);
  const QStringList ligne2 = p.filter(QStringLiteral("Rf/phi  Rf½="));
  ASSERT_EQ(ligne2.size(), 1);
  const double angle = ligne2[0].section(QStringLiteral(" , "), 1).remove(QStringLiteral("°")).toDouble();
  EXPECT_NEAR(angle, 90, 2);
}

// Ticks of the r axis.
TEST_F(RfPhiTest, TickSteps) {
  struct Cas {
    double rmax, pas;
    size_t ticks;
    double dernier;
  };
  const Cas cas[] = {{1, 0.1, 12, 1.1}, {2, 0.2, 12, 2.2}, {4, 0.5, 10, 4.5}, {7, 1, 9, 8},
                     {30, 5, 8, 35},    {125, 12, 12, 132}, {135, 14, 11, 140}};
  for (const Cas& c : cas) {
    EXPECT_DOUBLE_EQ(PasGraduationRf(c.rmax), c.pas) << c.rmax;
    const std::vector<double> g = GraduationsRf(c.rmax);
    ASSERT_EQ(g.size(), c.ticks) << c.rmax;
    EXPECT_NEAR(g.back(), c.dernier, 1e-9) << c.rmax;
  }
}

// Line 1 counts the selected objects of both populations, the row the
// plotted ones; "Box" reads the box ratio and names it; the peaks of the
// rose are listed in the text and the row.
TEST_F(RfPhiTest, RowAndSecondaryDirections) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> bruit(-3, 3);
  std::vector<Objet> v;
  for (int k = 0; k < 60; ++k) v.push_back(rapport(2, 30 + bruit(gen)));
  for (int k = 0; k < 40; ++k) v.push_back(rapport(2, 120 + bruit(gen)));
  metsObjets(v);
  OptionsFigures o = deuxPhases();
  QStringList t = dessine(o);
  frmDirectionRfPhi& w = form<frmDirectionRfPhi>();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), QStringLiteral("Rf phi"));
  const QStringList secondaires = t.filter(QRegularExpression(QStringLiteral("^\\(\\d\\) ")));
  ASSERT_EQ(secondaires.size(), 2) << t.join('|').toStdString();
  const QStringList lignes = w.Text1.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 2);
  const QStringList entete = lignes[0].split('\t'), rangee = lignes[1].split('\t');
  EXPECT_EQ(entete.mid(4), (QStringList{"n", "Rf½", "angle", "ang.X", "1", "2"}));
  ASSERT_EQ(rangee.size(), 10);
  EXPECT_EQ(rangee[2], QStringLiteral("Rf phi"));
  EXPECT_NEAR(rangee[8].toDouble(), 30, 1);
  EXPECT_NEAR(rangee[9].toDouble(), 120, 1);
  EXPECT_EQ(secondaires[0], QStringLiteral("(1) %1°").arg(rangee[8]));
  EXPECT_TRUE(t.contains(QStringLiteral("AB n=100")));

  // Odd objects only, box ratio, no header: line 1 still counts all.
  o.chkPop2 = false;
  o.ComboRfPhi = QStringLiteral("Box");
  o.mnuTexteLegende = false;
  o.CheckB1 = false;
  t = dessine(o);
  EXPECT_TRUE(t.contains(QStringLiteral("AB n=100")));
  EXPECT_EQ(nobjsel, 100);
  EXPECT_EQ(t.filter(QStringLiteral("Rf/phi  Rf'½=")).size(), 1);
  const QStringList seule = champsDerniereLigne(w.Text1.Text());
  ASSERT_EQ(seule.size(), 8);
  EXPECT_EQ(seule[4], QStringLiteral("50"));
  EXPECT_EQ(w.Text1.Text().count(QStringLiteral("\r\n")), 1);
}

// Nothing to plot: only odd objects wanted while the selected phase holds an
// even one; every ratio 1 with Rf - 1 (no scale, no tensor); and no object
// of a selected phase at all.
TEST_F(RfPhiTest, EmptyPopulationsAndZeroRatios) {
  metsObjets({rapport(2, 30, 0), rapport(3, 60, 1)});
  OptionsFigures o = deuxPhases();
  o.phaseCochee[0] = false;
  o.chkPop2 = false;
  dessine(o);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("niobj=0")), 1);
  EXPECT_FALSE(ProgressWindowState().visible);
  EXPECT_EQ(nobjsel, 1);

  metsObjets({rapport(1, 30), rapport(1, 60), rapport(1, 150)});
  for (bool rose : {true, false}) {
    OptionsFigures z = deuxPhases();
    z.chkRfRose = rose;
    frmDirectionRfPhi& w = form<frmDirectionRfPhi>();
    w.Text1.setText_(QStringLiteral("avant"));
    const QStringList t = dessine(z);
    EXPECT_TRUE(t.contains(QStringLiteral("AB n=3"))) << rose;
    EXPECT_TRUE(t.filter(QStringLiteral("Rf/phi")).isEmpty()) << rose;
    EXPECT_EQ(w.Text1.Text(), QString()) << rose;
    EXPECT_EQ(dialogs.countMsg(QStringLiteral("niobj=0")), 1);
  }

  OptionsFigures rien = deuxPhases();
  rien.phaseCochee = {};
  form<frmDirectionRfPhi>().Text1.setText_(QStringLiteral("avant"));
  EXPECT_TRUE(dessine(rien).isEmpty());
  EXPECT_EQ(nobjsel, 0);
  EXPECT_EQ(form<frmDirectionRfPhi>().Text1.Text(), QStringLiteral("avant"));
  EXPECT_FALSE(ProgressWindowState().visible);
}

// On the page: cell 5 only, the session's name at the bottom left of the
// page, nothing recorded and nothing written to the window; on the printer
// the caller's cell loses 10.
TEST_F(RfPhiTest, PageCellAndPrinter) {
  metsObjets({rapport(2, 30), rapport(1.5, 70), rapport(3, 130), rapport(2.5, 160)});
  OptionsFigures o = deuxPhases();
  o.lblFichierZEL = QStringLiteral("roche.zel");
  // Only what stays within R of the centre: the dots and the long axis.
  o.chkFiltrage = o.CheckB1 = o.chkEllipse = false;
  o.chkTensorDir[1] = false;
  Surface page(700, 900);
  page.SetScaleMode(kScalePixels);
  page.BackColor = RGB(255, 255, 255);
  page.Cls();
  MetaCommence(kListeRoseDirections, 1, 1);
  MetaTexte(1, 1, QStringLiteral("vive"));
  const ListeMeta vive = ListeMetaVive;
  double yNom = -1;
  page.Printed = [&yNom](const QString& t, double, double y) {
    if (t == QLatin1String("roche.zel")) yNom = y;
  };
  int16_t cell = 5;
  DessinRfPhi(page, 0, cell, o);
  EXPECT_GT(yNom, 850);
  EXPECT_EQ(ListeMetaVive, vive);
  EXPECT_FALSE(isLoaded<frmDirectionRfPhi>());
  const QImage& img = page.Picture();
  int dedans = 0, dehors = 0;
  for (int y = 0; y < 880; ++y)
    for (int x = 0; x < 700; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) (x < 350 && y >= 600 ? dedans : dehors)++;
  EXPECT_GT(dedans, 100);
  EXPECT_EQ(dehors, 0);

  // The printer: three times the line width, the cell less 10, a page out.
  const QString pdf = TempDir() + QStringLiteral("/rfphi.pdf");
  SetPrinterPdfOutput(pdf);
  Surface& p = PrinterSurface();
  o.cmbLigne = QStringLiteral("2");
  cell = 15;
  DessinRfPhi(p, 0, cell, o);
  EXPECT_EQ(cell, 5);
  EXPECT_EQ(p.DrawWidth, 6);
  EXPECT_EQ(p.FontSize, 8);
  EXPECT_FALSE(isLoaded<frmDirectionRfPhi>());
  PrinterEndDoc();
  SetPrinterPdfOutput(QString());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}
