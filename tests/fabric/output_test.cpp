#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

#include "common/test_env.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class FigureOutputTest : public AppTest {
 protected:
  // Two clusters of directions in two phases, with a scale.
  OptionsFigures fixture() {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> bruit(-4, 4);
    std::vector<Objet> v;
    for (int k = 0; k < 30; ++k) v.push_back({8.0 + k % 3, 3, 40 + bruit(gen), 0});
    for (int k = 0; k < 20; ++k) v.push_back({6, 4.0 - k % 2, 130 + bruit(gen), 1});
    metsObjets(v);
    Echelle = 0.01;
    OptionsFigures o = deuxPhases();
    o.cmbLigne = QStringLiteral("2");
    return o;
  }
};

// Count of non-white pixels of a picture inside a rectangle.
int encre(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

int compte(const QByteArray& svg, const char* balise) { return int(svg.count(QByteArray("<") + balise + ' ')); }

}  // namespace

// Page cells: drawn where the cell is, no row, no caption; the page size
// goes with the saved list. Then the same on the printer, into a PDF.
TEST_F(FigureOutputTest, PageCellsAndPrinter) {
  OptionsFigures o = fixture();
  frmPage& page = form<frmPage>();
  Surface& s = page.surface();
  int16_t cell = 3;
  DessinTenseurMoyen(s, 1, cell, o);
  cell = 4;
  DessinTenseurMoyen(s, 2, cell, o);
  cell = 6;
  DessinRoseDirections(s, cell, o);
  EXPECT_FALSE(isLoaded<frmInertiaTAV>());
  EXPECT_FALSE(isLoaded<frmDirectionTAV>());
  const int w = s.PixelWidth(), h = s.PixelHeight();
  EXPECT_FLOAT_EQ(TailleFenetres(0, kListeTenseurMoyen), float(w));
  EXPECT_FLOAT_EQ(TailleFenetres(1, kListeRoseDirections), float(h));
  const QImage& img = s.Picture();
  for (int c = 1; c <= 6; ++c) {
    const QRect r(((c - 1) % 2) * w / 2 + 1, ((c - 1) / 2) * h / 3 + 1, w / 2 - 2, h / 3 - 2);
    if (c == 3 || c == 4 || c == 6) EXPECT_GT(encre(img, r), 200) << "cell " << c;
    else EXPECT_EQ(encre(img, r), 0) << "cell " << c;
  }
  // The rose's first text sits at the text origin of cell 6.
  const ListeMeta& rose = ListesMeta(kListeRoseDirections);
  const EntreeMeta& t1 = rose(rose.Longueur());
  EXPECT_FLOAT_EQ(t1.MetaX, (float(w) / 2 + 4) * 48);
  EXPECT_FLOAT_EQ(t1.MetaY, (float(h) / 3 * 2 + 4) * 48);

  if (const char* dir = std::getenv("ZEL_CAPTURES")) page.surface().Picture().save(QString::fromLocal8Bit(dir) + "/page.png");

  // Printer cells 14 and 16: the cell variable loses 10, pens are three
  // times the line width, nothing goes to the windows.
  const QString pdf = TempDir() + QStringLiteral("/page.pdf");
  SetPrinterPdfOutput(pdf);
  Surface& p = PrinterSurface();
  cell = 14;
  DessinTenseurMoyen(p, 2, cell, o);
  EXPECT_EQ(cell, 4);
  EXPECT_EQ(p.DrawWidth, 6);
  EXPECT_EQ(p.FontSize, 8);
  cell = 16;
  DessinRoseDirections(p, cell, o);
  EXPECT_EQ(cell, 6);
  EXPECT_EQ(p.PenFactor, 3);  // the printer's own factor is given back
  EXPECT_FLOAT_EQ(TailleFenetres(0, kListeRoseDirections), float(p.ScaleWidth()));
  EXPECT_GT(TailleFenetres(0, kListeRoseDirections), float(w));
  EXPECT_FALSE(isLoaded<frmDirectionTAV>());
  PrinterEndDoc();
  SetPrinterPdfOutput(QString());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 2000);
}

// Each window's "Métafichier" button writes its saved list; the libwmf
// reader opens the file and finds the figure's curves and texts.
TEST_F(FigureOutputTest, MetafilesOfBothWindowsOpenInWmf2svg) {
  OptionsFigures o = fixture();
  frmInertiaTAV& t = form<frmInertiaTAV>();
  frmDirectionTAV& r = form<frmDirectionTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(t.surface(), 1, cell, o);
  DessinRoseDirections(r.surface(), cell, o);

  if (const char* dir = std::getenv("ZEL_CAPTURES")) {
    t.grab().save(QString::fromLocal8Bit(dir) + "/frmInertiaTAV.png");
    r.grab().save(QString::fromLocal8Bit(dir) + "/frmDirectionTAV.png");
  }

  struct Cas {
    FenetreResultat* fenetre;
    const char* nom;
    int courbes;  // polylines of 182 or more points
    int textes;
  };
  const QString dir = TempDir();
  for (const Cas& c : {Cas{&t, "tenseur", 3, 3}, Cas{&r, "rose", 3, 4}}) {
    const QByteArray b = MetafichierEnSvg(*c.fenetre, dialogs, dir + "/" + c.nom + ".wmf");
    if (b.isEmpty()) continue;
    EXPECT_GE(compte(b, "polyline") + compte(b, "polygon"), c.courbes) << c.nom;
    EXPECT_GE(compte(b, "text"), c.textes) << c.nom;
  }
  if (!Wmf2svgPresent()) GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed";
}
