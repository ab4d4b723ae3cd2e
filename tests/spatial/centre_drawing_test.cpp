// The centre-to-centre picture as the user makes it: the filters through
// their buttons, the overlays, the redraw, the scale bar, the window sizes
// and the saving of the picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "app/app_fixture.h"
#include "centre_window_fixture.h"
#include "imaging/tiff_fixtures.h"
#include "shared/lamps.h"
#include "imaging/progress.h"
#include "spatial/centre_to_centre.h"
#include "spatial/centre_state.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"

using namespace zel;
using namespace zel::test;

namespace {

class CentreDessinTest : public CentreWindowTest {
 protected:
  // Two objects 10 pixels apart in a 200 × 200 image, radius 20.
  frmZEL& prepareDeux() {
    frmZEL& z = prepare(200, 200, {{100, 100}, {110, 100}});
    st().HScroll1.setValue_(20);
    return z;
  }
  frmFry& fry() { return form<frmFry>(); }
  int W2() { return arrondi(fry().width() / 2.0); }
  int H2() { return arrondi(fry().height() / 2.0); }
  QRgb pixel(int x, int y) { return fry().surface().Picture().pixel(x, y) | 0xFF000000u; }
  static QRgb couleurLUT(int i) { return qRgb(TabLUT(i, 0), TabLUT(i, 1), TabLUT(i, 2)); }
};

}  // namespace

TEST_F(CentreDessinTest, AccurateFilterLevelsColoursAndMask) {
  prepareDeux();
  st().CmdB7.click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(st().CheckB2.Value(), 0);
  const int x = W2(), y = H2();
  EXPECT_EQ(BitmapFry(x + 10, y), 0);
  EXPECT_EQ(BitmapFry(x + 11, y), 85);
  EXPECT_EQ(BitmapFry(x, y), 254);
  EXPECT_EQ(BitmapFry(x + 23, y), 255);
  EXPECT_EQ(BitmapFry(x, y - 24), 255);
  // Colours of ramp 3 (the palette box is ticked at start).
  EXPECT_EQ(pixel(x + 11, y), couleurLUT(85));
  EXPECT_EQ(pixel(x + 60, y + 60), qRgb(255, 255, 255));
  EXPECT_TRUE(fry().Visible());
  EXPECT_TRUE(FeuAllume(FeuFryImage));
  EXPECT_FALSE(ProgressWindowState().visible);

  // Circle mask: inside at most 253, outside empty.
  st().Option3(2).click();
  st().CmdB7.click();
  EXPECT_EQ(BitmapFry(x, y), 253);
  EXPECT_EQ(BitmapFry(x + 10, y), 0);
  EXPECT_EQ(BitmapFry(x + 21, y + 8), 255);
}

TEST_F(CentreDessinTest, FastFilterWithoutAnyVectorEndInsideIsEmpty) {
  prepare(200, 200, {{50, 100}, {98, 100}});
  st().HScroll1.setValue_(50);
  // Display scale 6: the vector ends lie 288 pixels out, beyond the picture.
  st().cmbEchelleFry.setListIndex(5);
  dialogs.answerMsg(vbOK);
  st().CmdB5.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("vide/empty")), 1);
  EXPECT_EQ(st().lblCentres.Caption(), QStringLiteral("2"));
  for (auto [dx, dy] : {std::pair{0, 0}, {100, -50}, {-150, 120}}) EXPECT_EQ(BitmapFry(W2() + dx, H2() + dy), 254);
  EXPECT_EQ(pixel(W2() + 100, H2() - 50), couleurLUT(254));
}

TEST_F(CentreDessinTest, RedrawChecksThenRepaintsWithTodaysPalette) {
  frmZEL& z = prepareDeux();
  st().CmdB12.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Faire Centre-centre")), 1);

  // Computed with the grey ramp, redrawn with ramp 3 once the box is ticked.
  z.chkPal.setValue(0);
  st().CmdB7.click();
  const int x = W2(), y = H2();
  EXPECT_EQ(pixel(x + 11, y), qRgb(28, 28, 28));
  z.chkPal.setValue(1);
  st().CmdB12.click();
  EXPECT_EQ(pixel(x + 11, y), couleurLUT(85));
  EXPECT_NE(couleurLUT(85), qRgb(28, 28, 28));
  EXPECT_TRUE(FeuAllume(FeuFryImage));

  // A new size asks for a new computation, until the old size is back.
  const QSize taille = fry().size();
  fry().resize(taille + QSize(20, 0));
  st().CmdB12.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Nouvelle taille : refaire Centre-centre")), 1);
  z.mnuEnglish.Press();
  z.mnuWindowP.Press();
  st().CmdB12.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("New size : recalculate Center-center")), 1);
  fry().resize(taille);
  st().CmdB12.click();
  EXPECT_EQ(dialogs.shown.size(), 3u);

  // A point picture comes back from its copy, without the overlays.
  st().chkFryElli.setValue(1);
  st().CmdB4.click();
  const QImage avec = fry().surface().Picture().copy();
  st().chkFryElli.setValue(0);
  st().CmdB12.click();
  EXPECT_EQ(pixel(x + 10, y), qRgb(0, 0, 0));
  EXPECT_EQ(fry().surface().Picture(), fry().Picture1.surface().Picture());
  EXPECT_NE(fry().surface().Picture(), avec);
}

TEST_F(CentreDessinTest, RingPreviewOverlaysAndThePopulationWarning) {
  frmZEL& z = prepareDeux();
  frmFryStat& f = st();
  f.chkFry.setValue(1);
  f.HScroll3.setValue_(8);
  f.HScroll4.setValue_(4);
  f.CmdB7.click();
  // The ring drawn: inner circle of 8, outer of 12, in (100, 0, 170).
  const int x = W2(), y = H2();
  EXPECT_EQ(pixel(x, y + 8), qRgb(100, 0, 170));
  EXPECT_EQ(pixel(x, y - 12), qRgb(100, 0, 170));
  EXPECT_TRUE(fry().Shape1.isHidden());

  // Moving a ring slider shows the preview and lights the red lamp.
  f.HScroll3.setValue_(10);
  EXPECT_FALSE(fry().Shape1.isHidden());
  EXPECT_EQ(fry().Shape1.geometry(), QRect(x - 10, y - 10, 21, 21));
  EXPECT_EQ(fry().Shape2.geometry(), QRect(x - 14, y - 14, 29, 29));
  EXPECT_TRUE(FeuAllume(FeuFryParam));
  // Width 0 stands for the radius.
  f.HScroll4.setValue_(0);
  EXPECT_EQ(fry().Shape2.geometry(), QRect(x - 20, y - 20, 41, 41));
  f.CmdB12.click();
  EXPECT_TRUE(fry().Shape1.isHidden());
  EXPECT_TRUE(FeuAllume(FeuFryImage));
  EXPECT_EQ(pixel(x, y + 20), qRgb(100, 0, 170));

  // Phase A unticked: the mean tensor counts no object, the warning shows,
  // there is no mean-shape ellipse and the redraw ends normally.
  z.chkPhase(0).setValueSilently(0);
  f.CmdB12.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("recalculez le covariogramme")), 1);
  EXPECT_TRUE(FeuAllume(FeuFryImage));
  EXPECT_FALSE(ProgressWindowState().visible);
}

TEST_F(CentreDessinTest, ScaleBarHasTheLengthOfItsTextOnThePicture) {
  frmZEL& z = prepareDeux();
  st().CmdB7.click();
  z.unité.setListIndex(1);  // mm
  Echelle = 0.01;
  st().cmbEchelleFry.setListIndex(1);  // display scale 2
  st().TextEch.setText(QStringLiteral("1"));
  st().Command14.click();
  // 1 mm at 0.01 mm per pixel, twice enlarged: 200 picture pixels.
  Surface& s = fry().surface();
  const int haut = arrondi(s.ScaleHeight() - 1.5 * s.TextHeight(QStringLiteral("O")));
  int premier = -1, dernier = -1;
  for (int x = 0; x < s.PixelWidth(); ++x)
    if (pixel(x, haut) == qRgb(0, 0, 0)) {
      if (premier < 0) premier = x;
      dernier = x;
    }
  EXPECT_NEAR(dernier - premier, 200, 1);
  // Nothing is drawn for a length that is no number.
  const QImage avant = s.Picture().copy();
  st().TextEch.setText(QStringLiteral("-"));
  st().Command14.click();
  EXPECT_EQ(s.Picture(), avant);
}

TEST_F(CentreDessinTest, WindowSizeItemsAndPlacement) {
  SetScreenSizeTwips(19200, 14400);
  frmZEL& z = demarre();
  z.mnuWindowP.Press();
  ASSERT_TRUE(isLoaded<frmFry>());
  EXPECT_FALSE(fry().Visible());
  EXPECT_DOUBLE_EQ(fry().Width(), 5600);
  EXPECT_DOUBLE_EQ(fry().Height(), 5600);
  EXPECT_DOUBLE_EQ(fry().Left(), (19200 - 5600) * 2 / 3.0);
  unloadForm<frmFry>();
  z.mnuWindowG.Press();
  unloadForm<frmFry>();
  EXPECT_DOUBLE_EQ(fry().Width(), 12000);
  EXPECT_DOUBLE_EQ(fry().Left(), (19200 - 12000) * 2 / 3.0);
  EXPECT_DOUBLE_EQ(fry().Top(), (14400 - 12000) / 3.0);
  EXPECT_EQ(fry().Picture1.size(), fry().size());
}

TEST_F(CentreDessinTest, SavingThePictureAsTiffOrBmp) {
  prepareDeux();
  const QString dossier = TempDir();
  st().CmdB13.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Faire Centre-centre")), 1);
  EXPECT_EQ(dialogs.shown.size(), 1u);

  st().chkFry.setValue(1);
  st().CmdB7.click();
  const Arr2<int16_t> niveaux = BitmapFry;
  // TIFF by the real extension in any case: levels and palette only.
  for (const char* nom : {"x.tif", "y.TIFF"}) {
    const QString chemin = dossier + QLatin1Char('/') + QLatin1String(nom);
    dialogs.answerFile(chemin);
    dialogs.answerMsg(vbOK);
    st().CmdB13.click();
    EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("Image seule"));
    EXPECT_EQ(fry().Caption(), QLatin1String(nom));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == QByteArray("II\x2A\0", 4)) << nom;
  }
  const FileRequest& r = dialogs.shown[dialogs.shown.size() - 2].file;
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.flags, 2107394);
  EXPECT_EQ(r.title, QStringLiteral("Enregistrement de l'image"));
  EXPECT_EQ(r.filter, QStringLiteral("Bitmap (*.bmp)|*.bmp|Tout fichier (*.*)|*.*"));
  EXPECT_EQ(ExtImage, QStringLiteral("IFF"));

  const QString tif = dossier + QStringLiteral("/x.tif");
  if (const auto tiffinfo = Outil("tiffinfo"), tiffdump = Outil("tiffdump"); tiffinfo && tiffdump) {
    const QString info = Sortie(*tiffinfo, {tif});
    EXPECT_TRUE(info.contains(QStringLiteral("Image Width: %1 Image Length: %2")
                                  .arg(niveaux.hi1() + 1)
                                  .arg(niveaux.hi2() + 1)))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Bits/Sample: 8")));
    EXPECT_TRUE(info.contains(QStringLiteral("Photometric Interpretation: palette color")));
    EXPECT_TRUE(info.contains(QStringLiteral("Compression Scheme: None")));
    // The samples where libtiff finds them are the levels.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("StripOffsets \\(273\\) LONG \\(4\\) 1<(\\d+)>")).match(Sortie(*tiffdump, {tif}));
    ASSERT_TRUE(m.hasMatch());
    QFile f(tif);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const qsizetype debut = m.captured(1).toLongLong();
    int differents = 0;
    for (int y = 0; y <= niveaux.hi2(); ++y)
      for (int x = 0; x <= niveaux.hi1(); ++x)
        differents += uint8_t(b[debut + qsizetype(y) * (niveaux.hi1() + 1) + x]) != niveaux(x, y);
    EXPECT_EQ(differents, 0);
  }

  // BMP: the picture with its overlays.
  const QString bmp = dossier + QStringLiteral("/z.bmp");
  dialogs.answerFile(bmp);
  st().CmdB13.click();
  const QImage lue(bmp, "BMP");
  ASSERT_FALSE(lue.isNull());
  EXPECT_EQ(lue.convertToFormat(QImage::Format_RGB32), fry().surface().Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(fry().Caption(), QStringLiteral("z.bmp"));

  // Cancelled: nothing written, nothing said.
  const size_t montres = dialogs.shown.size();
  dialogs.answerFile(std::nullopt);
  st().CmdB13.click();
  EXPECT_EQ(dialogs.shown.size(), montres + 1);
  EXPECT_EQ(fry().Caption(), QStringLiteral("z.bmp"));
}

TEST_F(CentreDessinTest, MeanShapeEllipseAxesAndEnlargement) {
  prepareDeux();
  // Both objects: a = 20, b = 10, long axis horizontal (angle 90).
  for (int i = 1; i <= 2; ++i) {
    TabObjets(i, 15) = 100;
    TabObjets(i, 16) = 0;
    TabObjets(i, 17) = 25;
  }
  const int x = W2(), y = H2();
  const QRgb rouge = qRgb(255, 0, 0), magenta = qRgb(255, 0, 255), blanc = qRgb(255, 255, 255);
  st().CmdB4.click();
  ASSERT_EQ(st().Combo3.Text(), QStringLiteral("1"));
  EXPECT_EQ(pixel(x + 15, y), rouge);
  EXPECT_EQ(pixel(x - 15, y), rouge);
  EXPECT_EQ(pixel(x, y + 5), magenta);
  EXPECT_EQ(pixel(x, y - 10), magenta);
  EXPECT_EQ(pixel(x + 22, y), blanc);
  // Enlarged twice: the axes and the outline are twice as long.
  st().Combo3.setListIndex(1);
  st().CmdB12.click();
  EXPECT_EQ(pixel(x + 35, y), rouge);
  EXPECT_EQ(pixel(x, y + 15), magenta);
  EXPECT_EQ(pixel(x + 40, y), magenta);
  EXPECT_EQ(pixel(x + 42, y), blanc);
  // Neither ellipse nor ring: the picture as stored.
  st().chkFryElli.setValue(0);
  st().CmdB12.click();
  EXPECT_EQ(pixel(x + 35, y), blanc);
  EXPECT_TRUE(dialogs.shown.empty());
}
