#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fabric/mean_shape.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "objects/labelling_fixture.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

// Objects measured by the object count from a small image of phase A.
class MeanShapeTest : public ImageTest {
 protected:
  void disque(int cx, int cy, int r, Pixel24 c = kRouge) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, c);
  }
  // The image holds what the test drew; phases A and B, both ticked.
  OptionsFigures compte() {
    phases({kRouge, kVert});
    count();
    OptionsFigures o;
    o.phaseActive[0] = o.phaseActive[1] = true;
    o.phaseCochee[0] = o.phaseCochee[1] = true;
    o.TextEchGr = QStringLiteral("1");
    Echelle = 0.05;
    return o;
  }
  // Entries of saved list 1 that start a figure with this pen, fill and count.
  static int figures(const ListeMeta& l, int32_t pen, int32_t fill, int count) {
    int n = 0;
    for (int i = 1; i <= l.Longueur(); ++i) {
      const EntreeMeta& e = l(i);
      n += e.MetaCouleur == pen && e.MetaRemplissage == fill && e.MetaStyle == count;
    }
    return n;
  }
  static int couleurLUT(int i) { return RGB(TabLUT(i, 0), TabLUT(i, 1), TabLUT(i, 2)); }
};

}  // namespace

TEST_F(MeanShapeTest, ColourIndexOfADensity) {
  struct Cas {
    int32_t count, cmax;
    int indice;
  };
  // 1 - 99/100 gives 1 %: round(2.5) = 2; 3 % gives round(7.5) = 8.
  for (const Cas& c : {Cas{1, 1, 0}, Cas{1, 2, 125}, Cas{99, 100, 2}, Cas{97, 100, 8}, Cas{1, 100, 248}})
    EXPECT_EQ(IndiceDensite(c.count, c.cmax), c.indice) << c.count << "/" << c.cmax;
}

// One object: every covered square counts once, the densest, 100 % of the
// grid; with a smaller object on top, the squares of the larger alone hold
// half the density. The stack is centred on (maxW / 2, maxH / 2).
TEST_F(MeanShapeTest, StackingAndPercentageGrid) {
  image(60, 40);
  disque(15, 20, 6);
  OptionsFigures o = compte();
  ASSERT_EQ(niobj, 1);
  int maxW = 0, maxH = 0;
  PlusGrandeBoite(o, maxW, maxH);
  EXPECT_EQ(maxW, 14);
  EmpilementFormes e = EmpileFormes(o, 0, maxW, maxH);
  EXPECT_EQ(e.cmax, 1);
  EXPECT_EQ(e.n, 1);
  int couverts = 0;
  for (int32_t g : std::vector<int32_t>(e.G.data(), e.G.data() + e.G.size())) couverts += g;
  EXPECT_EQ(couverts, TabObjets(1, 3));
  EXPECT_EQ(e.G(7, 7), 1);
  const Arr2<int32_t> P = GrillePourcentage(e, 4, 10, 10, 120, 100);
  EXPECT_EQ(P(10 + 7 * 4, 10 + 7 * 4), 100);
  for (int32_t v : std::vector<int32_t>(P.data(), P.data() + P.size())) EXPECT_TRUE(v == 0 || v == 100);

  image(60, 40);
  disque(15, 20, 6);
  disque(45, 20, 3);
  o = compte();
  ASSERT_EQ(niobj, 2);
  PlusGrandeBoite(o, maxW, maxH);
  e = EmpileFormes(o, 0, maxW, maxH);
  EXPECT_EQ(e.cmax, 2);
  EXPECT_EQ(e.G(7, 7), 2);
  EXPECT_EQ(e.G(7, 2), 1);
  EXPECT_EQ(IndiceDensite(e.G(7, 2), e.cmax), 125);
  const Arr2<int32_t> Q = GrillePourcentage(e, 4, 10, 10, 120, 100);
  EXPECT_EQ(Q(10 + 7 * 4, 10 + 7 * 4), 100);
  EXPECT_EQ(Q(10 + 7 * 4, 10 + 2 * 4), 50);

  // Only even numbers: the small disc alone, the box still the largest.
  o.chkPop1 = false;
  e = EmpileFormes(o, 0, maxW, maxH);
  EXPECT_EQ(e.n, 1);
  EXPECT_EQ(e.cmax, 1);
  EXPECT_EQ(e.G(7, 2), 0);
}

// Size-normalised stacking: two discs of different sizes come out at the
// size of the mean/A row; an object missing from the map is an error.
TEST_F(MeanShapeTest, NormalisedStacking) {
  image(70, 40);
  disque(15, 20, 4);
  disque(45, 20, 8);
  OptionsFigures o = compte();
  ASSERT_EQ(niobj, 2);
  int maxW = 0, maxH = 0;
  PlusGrandeBoite(o, maxW, maxH);
  const EmpilementFormes e = EmpileFormes(o, 1, maxW, maxH);
  ASSERT_FALSE(e.erreur);
  EXPECT_EQ(e.cmax, 2);
  // Each alone covers about as many squares, while their areas differ fourfold.
  auto carres = [&](bool impair) {
    o.chkPop1 = impair;
    o.chkPop2 = !impair;
    const EmpilementFormes seul = EmpileFormes(o, 1, maxW, maxH);
    int n = 0;
    for (int32_t g : std::vector<int32_t>(seul.G.data(), seul.G.data() + seul.G.size())) n += g > 0;
    return n;
  };
  const int un = carres(true), deux = carres(false);
  const double aires = TabObjets(1, 3) / TabObjets(2, 3);
  EXPECT_GT(std::max(aires, 1 / aires), 3.5);
  EXPECT_NEAR(un, deux, 0.15 * deux);
  o.chkPop1 = o.chkPop2 = true;

  // The map no longer holds object 2: message, progress gone, list 1 kept.
  ListesMeta(kListeFormeMoyenne).entrees.assign(3, EntreeMeta{});
  const ListeMeta avant = ListesMeta(kListeFormeMoyenne);
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x)
      if (Carte(x, y) == 2) Carte(x, y) = kCarteFond;
  int16_t cell = 0;
  DessinFormeMoyenne(form<frmInertiaTAVa>().surface(), 1, cell, o);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("ERR. PROG.")), 1);
  EXPECT_FALSE(ProgressWindowState().visible);
  EXPECT_EQ(ListesMeta(kListeFormeMoyenne), avant);
}

// The figure on its window: density image under the shapes, the colour bar
// recorded as 101 boxes with its labels, the texts, captions and row.
TEST_F(MeanShapeTest, FigureOnItsWindow) {
  image(60, 40);
  disque(15, 20, 6);
  disque(45, 20, 3, kVert);
  OptionsFigures o = compte();
  o.chkCircle = o.chkEllipse = o.chkTensor = false;
  o.chkTensorDir = {false, false};
  frmInertiaTAVa& w = form<frmInertiaTAVa>();
  int16_t cell = 0;
  DessinFormeMoyenne(w.surface(), 0, cell, o);
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV"));
  EXPECT_EQ(nobjsel, 2);
  EXPECT_FALSE(ProgressWindowState().visible);
  // The densest squares in the middle take colour 0 of the palette.
  const Surface& s = w.surface();
  EXPECT_EQ(s.GetPixel(s.PixelWidth() / 2, s.PixelHeight() / 2), couleurLUT(0));

  const ListeMeta& l = ListesMeta(kListeFormeMoyenne);
  int barre = 0;
  for (int i = 1; i <= l.Longueur(); ++i) {
    const EntreeMeta& e = l(i);
    if (e.MetaStyle == 5 && e.MetaCouleur >= 0 && e.MetaRemplissage == e.MetaCouleur) ++barre;
  }
  EXPECT_EQ(barre, 101);
  EXPECT_EQ(figures(l, RGB(0, 0, 0), RGB(255, 255, 255), 5), 1);  // the scale bar
  // The first box: 2.5 to 2.5 + 24 / 250 line steps, in colour 2.
  Surface mesure(10, 10);
  mesure.SetScaleMode(kScalePixels);
  mesure.FontSize = 6;
  const float h = float(mesure.TextHeight(QStringLiteral("0000")) * 12 / 9);
  const EntreeMeta& b1 = l(1);
  EXPECT_EQ(b1.MetaCouleur, couleurLUT(2));
  EXPECT_FLOAT_EQ(b1.MetaY / 48, float(2.5 * h));
  EXPECT_NEAR(l(2).MetaY / 48, (2.5 + 24.0 / 250) * h, 1e-3);
  QStringList textes;
  for (const QString& t : l.MetaTextes) textes << t;
  EXPECT_EQ(textes.mid(textes.size() - 8, 5), (QStringList{" 100%", " 75%", " 50%", " 25%", " 0%"}));
  EXPECT_TRUE(textes[textes.size() - 3].startsWith(QStringLiteral("AB n=2  a=")));
  EXPECT_TRUE(textes[textes.size() - 3].contains(QStringLiteral(" cm  b=")));
  EXPECT_TRUE(textes[textes.size() - 2].startsWith(QStringLiteral(" K=")));
  EXPECT_EQ(textes.back(), QStringLiteral("1 cm"));
  const QStringList lignes = w.Text1.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_EQ(lignes[0].split('\t').mid(4),
            (QStringList{"n", "a cm", "  b cm", "R", "Rn", "Rb", "angle", "ang.X", "K", "Kn", "kp", "Kbn", "kb"}));
  EXPECT_EQ(lignes[1].split('\t').value(4), QStringLiteral("2"));

  // The other kinds name themselves; "/A" has no unit and no scale bar.
  cell = 0;
  DessinFormeMoyenne(w.surface(), 1, cell, o);
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV / A"));
  EXPECT_EQ(figures(ListesMeta(kListeFormeMoyenne), RGB(0, 0, 0), RGB(255, 255, 255), 5), 0);
  EXPECT_FALSE(ListesMeta(kListeFormeMoyenne).MetaTextes.back().contains(QStringLiteral("cm")));
  SetAnglais(true);
  DessinFormeMoyenne(w.surface(), 2, cell, o);
  EXPECT_EQ(w.Caption(), QStringLiteral("ZEL ellipses"));
}

// The scale bar needs a positive length and a scale; n = 0 stops after the
// texts and keeps list 1.
TEST_F(MeanShapeTest, ScaleBarAndEmptyPopulation) {
  image(60, 40);
  disque(15, 20, 6);
  OptionsFigures o = compte();
  struct Cas {
    const char* longueur;
    double echelle;
    int barres;
  };
  for (const Cas& c : {Cas{"1", 0.05, 1}, Cas{"", 0.05, 0}, Cas{"abc", 0.05, 0}, Cas{"-2", 0.05, 0}, Cas{"1", 0, 0}}) {
    o.TextEchGr = QString::fromLatin1(c.longueur);
    Echelle = c.echelle;
    int16_t cell = 0;
    DessinFormeMoyenne(form<frmInertiaTAVa>().surface(), 0, cell, o);
    EXPECT_EQ(figures(ListesMeta(kListeFormeMoyenne), RGB(0, 0, 0), RGB(255, 255, 255), 5), c.barres)
        << c.longueur << " " << c.echelle;
  }

  const ListeMeta avant = ListesMeta(kListeFormeMoyenne);
  o.chkPop1 = false;  // the only object is odd
  for (int16_t kind : {0, 1, 2}) {
    int16_t cell = 0;
    DessinFormeMoyenne(form<frmInertiaTAVa>().surface(), kind, cell, o);
    EXPECT_EQ(nobjsel, 0) << kind;
    EXPECT_EQ(ListesMeta(kListeFormeMoyenne), avant) << kind;
    EXPECT_FALSE(ProgressWindowState().visible) << kind;
    EXPECT_EQ(champsDerniereLigne(form<frmInertiaTAVa>().Text1.Text()).value(4), QStringLiteral("0")) << kind;
  }
}

// Contours replace the density image on the own window only: on the page
// the figure of cell 1 stays when cell 2 is drawn with the box ticked. On
// the printer the caller's cell loses 10 and the progress shows its number.
TEST_F(MeanShapeTest, ContoursOnTheOwnWindowOnly) {
  image(60, 40);
  disque(15, 20, 6);
  disque(45, 20, 3);
  OptionsFigures o = compte();
  frmInertiaTAVa& w = form<frmInertiaTAVa>();
  w.chkMeta.setValue(1);
  int16_t cell = 0;
  DessinFormeMoyenne(w.surface(), 0, cell, o);
  const ListeMeta& l = ListesMeta(kListeFormeMoyenne);
  // Entry 1 starts the first contour: a filled polygon of ten points or more.
  ASSERT_GE(l.Longueur(), 1);
  EXPECT_GE(l(1).MetaStyle, 10);
  EXPECT_EQ(l(1).MetaRemplissage, l(1).MetaCouleur);
  EXPECT_FALSE(ProgressWindowState(1).visible);

  Surface page(600, 900);
  page.SetScaleMode(kScalePixels);
  page.BackColor = RGB(255, 255, 255);
  page.Cls();
  cell = 1;
  DessinFormeMoyenne(page, 0, cell, o);
  auto encre = [&page](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 300; ++y)
      for (int x = x0; x < x0 + 300; ++x) n += (page.Picture().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  };
  const int cellule1 = encre(0, 0);
  EXPECT_GT(cellule1, 1000);
  cell = 2;
  DessinFormeMoyenne(page, 1, cell, o);
  EXPECT_EQ(encre(0, 0), cellule1);  // the colour bar of cell 2 lies over cell 1's
  EXPECT_GT(encre(300, 0), 1000);
  EXPECT_EQ(ListesMeta(kListeFormeMoyenne)(1).MetaStyle, 5);  // no contour recorded

  // The printer: no contours either; the progress names the cell.
  const QString pdf = TempDir() + QStringLiteral("/forme.pdf");
  SetPrinterPdfOutput(pdf);
  SetAnglais(true);
  cell = 11;
  DessinFormeMoyenne(PrinterSurface(), 0, cell, o);
  EXPECT_EQ(cell, 1);
  EXPECT_EQ(ProgressWindowState().caption, QStringLiteral("Drawing #1"));
  EXPECT_EQ(ListesMeta(kListeFormeMoyenne)(1).MetaStyle, 5);
  EXPECT_FLOAT_EQ(TailleFenetres(0, kListeFormeMoyenne), float(PrinterSurface().ScaleWidth()));
  PrinterEndDoc();
  SetPrinterPdfOutput(QString());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// The window's "Métafichier" button writes saved list 1 of each kind; the
// libwmf reader finds its filled polygons (contours, colour bar, scale bar)
// and its curves.
TEST_F(MeanShapeTest, MetafilesOpenInWmf2svg) {
  image(120, 60);
  disque(15, 20, 6);
  disque(45, 25, 9);
  rect(70, 10, 14, 6, kRouge);
  rect(95, 30, 5, 16, kVert);
  disque(30, 48, 5, kVert);
  OptionsFigures o = compte();
  o.chkXY = true;
  o.txtXo = QStringLiteral("20");
  frmInertiaTAVa& w = form<frmInertiaTAVa>();
  w.chkMeta.setValue(1);
  const QString dir = TempDir();
  for (int16_t kind : {0, 1, 2}) {
    int16_t cell = 0;
    DessinFormeMoyenne(w.surface(), kind, cell, o);
    if (const char* cap = std::getenv("ZEL_CAPTURES"))
      w.grab().save(QString::fromLocal8Bit(cap) + QStringLiteral("/frmInertiaTAVa%1.png").arg(kind));
    // Figures of the saved list: filled ones and open curves drawn through 2 points or more.
    const ListeMeta& l = ListesMeta(kListeFormeMoyenne);
    int polygones = 0, courbes = 0, contours = 0;
    for (int i = 1; i <= l.Longueur(); ++i) {
      const EntreeMeta& e = l(i);
      if (e.MetaCouleur < 0 || e.MetaStyle < 3) continue;
      (e.MetaRemplissage >= 0 ? polygones : courbes)++;
      contours += e.MetaRemplissage == e.MetaCouleur && e.MetaStyle >= 10;
    }
    EXPECT_GE(contours, 3) << kind;
    EXPECT_EQ(courbes, kind == 1 ? 2 : 3) << kind;

    const QByteArray b = MetafichierEnSvg(w, dialogs, dir + QStringLiteral("/forme%1.wmf").arg(kind));
    if (b.isEmpty()) continue;
    EXPECT_EQ(int(b.count("<polygon ")), polygones) << kind;
    EXPECT_EQ(int(b.count("<polyline ")), courbes) << kind;
  }
  if (!Wmf2svgPresent()) GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed";
}
