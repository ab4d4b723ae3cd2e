// Shapes drawn on the image: the fitted shapes of the objects ("--> image",
// "wmf" of the main window) and the mean shapes of the export rows ("--> Image",
// "wmf" of the export window), stamped into the display copy and recorded
// in saved list 5.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/blank_image.h"
#include "common/test_env.h"
#include "ellipse_rows.h"
#include "fabric/fixtures.h"
#include "imaging/metafile.h"
#include "imaging/vectors.h"
#include "preprocessing/phase_palette.h"
#include "objects/commands.h"
#include "objects/fitted_shapes.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"
#include "workfiles/export_fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

class FittedShapes : public ExportTest {
 protected:
  // W × H white image, one phase, scale 0.5 units per pixel, bar of 10 units.
  frmZEL& image(int W, int H, int langueId = 1036) {
    frmZEL& z = ouvre(langueId);
    phases(1);
    ImageVierge(W, H, 0);
    Echelle = 0.5;
    z.TextEch.setText(QStringLiteral("10"));
    z.cmbLigne.setListIndex(0);
    z.CmdB10.setEnabled(true);  // as "Calcul" leaves them
    z.cmdB100.setEnabled(true);
    return z;
  }
  static void coche(frmZEL& z, bool tout) {
    for (CheckBox* c : {&z.chkBox, &z.chkCircle, &z.chkEllipse, &z.chkTensor, &z.chkTensorDir(0), &z.chkTensorDir(1)})
      c->setValue(tout ? 1 : 0);
  }
  // Counts (MetaStyle) and pen colours of the figure and path starts of list 5.
  static std::vector<std::pair<int, int32_t>> debuts() {
    std::vector<std::pair<int, int32_t>> d;
    const ListeMeta& l = ListesMeta(kListeFormesImage);
    for (int i = 1; i <= l.Longueur(); ++i)
      if (l(i).MetaCouleur >= 0) d.emplace_back(l(i).MetaStyle, l(i).MetaCouleur);
    return d;
  }
  static QPointF point(int i) {
    const EntreeMeta& e = ListesMeta(kListeFormesImage)(i);
    return {e.MetaX / 48.0, e.MetaY / 48.0};
  }
  static int pixels(int32_t couleur) {
    int n = 0;
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x) n += ColourValue(Bitmap_image(x, y)) == couleur;
    return n;
  }
};

constexpr int32_t kNoir = RGB(0, 0, 0), kBlanc = RGB(255, 255, 255);

// Unticked boxes record only the frame and the scale bar and stamp nothing;
// every box ticked records, per object, box, circle, equal-area ellipse,
// inertia ellipse, b axis and a axis, in that order, and stamps them.
TEST_F(FittedShapes, RecordFollowsTheShapeBoxes) {
  frmZEL& z = image(100, 80);
  metsObjets({{10, 5, 30, 0, 50, 40}});
  TabObjets(1, 7) = 8;  // an inertia ellipse apart from the equal-area one
  TabObjets(1, 8) = 3;
  coche(z, false);
  dialogs.answerMsg(vbNo);
  z.cmdB100.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("enregistrer wmf?")), 1);
  EXPECT_EQ(pixels(kBlanc), 100 * 80);
  const ListeMeta& l = ListesMeta(kListeFormesImage);
  ASSERT_EQ(l.Longueur(), 11);
  EXPECT_EQ(debuts(), (std::vector<std::pair<int, int32_t>>{{5, kNoir}, {5, kNoir}}));
  EXPECT_EQ(l(1).MetaRemplissage, kBlanc);
  EXPECT_EQ(l(6).MetaRemplissage, kBlanc);
  const QPointF cadre[5] = {{0, 0}, {99, 0}, {99, 79}, {0, 79}, {0, 0}};
  const QPointF barre[5] = {{8, 8}, {8, 16}, {28, 16}, {28, 8}, {8, 8}};  // 10 / 0.5 + 8
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(point(1 + k), cadre[k]) << k;
    EXPECT_EQ(point(6 + k), barre[k]) << k;
  }
  EXPECT_EQ(point(11), QPointF(44, 8));
  EXPECT_EQ(l.MetaTextes, (std::vector<QString>{QStringLiteral("10 ") + z.unité.Text()}));
  EXPECT_EQ(TailleFenetres(0, kListeFormesImage), 100);
  EXPECT_EQ(TailleFenetres(1, kListeFormesImage), 80);

  // No bar without a positive length and a scale.
  for (const auto& [texte, echelle] : {std::pair{"abc", 0.5}, std::pair{"-3", 0.5}, std::pair{"10", 0.0}}) {
    z.TextEch.setText(QString::fromLatin1(texte));
    Echelle = echelle;
    dialogs.answerMsg(vbNo);
    z.cmdB100.Press();
    EXPECT_EQ(ListesMeta(kListeFormesImage).Longueur(), 5) << texte;
  }
  z.TextEch.setText(QStringLiteral("10"));
  Echelle = 0.5;

  // "--> image" stains, then draws nothing more.
  ColoriageObjets(ModeCouleur);
  const Arr2<Pixel24> teinte = Bitmap_image;
  z.CmdB10.Press();
  EXPECT_TRUE(Bitmap_image == teinte);

  coche(z, true);
  z.CmdB10.Press();
  EXPECT_EQ(debuts(), (std::vector<std::pair<int, int32_t>>{{5, kNoir},
                                                            {6, RGB(100, 200, 150)},
                                                            {92, RGB(0, 200, 0)},
                                                            {182, RGB(0, 150, 200)},
                                                            {182, RGB(0, 0, 255)},
                                                            {-1, RGB(255, 0, 255)},
                                                            {-1, RGB(255, 0, 0)},
                                                            {5, kNoir}}));
  EXPECT_EQ(ListesMeta(kListeFormesImage).Longueur(), 5 + 6 + 92 + 182 + 182 + 2 + 2 + 5 + 1);
  for (int32_t c : {RGB(100, 200, 150), RGB(0, 200, 0), RGB(0, 150, 200), RGB(0, 0, 255), RGB(255, 0, 255),
                    RGB(255, 0, 0)})
    EXPECT_GT(pixels(c), 0) << c;
  EXPECT_TRUE(Image == Arr2<Pixel24>(0, Xpad - 1, 0, 79, kWhite));

  // An object of an unticked phase leaves no trace; no object, no drawing.
  z.chkPhase(0).setValueSilently(0);
  z.CmdB10.Press();
  EXPECT_EQ(debuts().size(), 2u);
  niobj = 0;
  z.CmdB10.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("No_Objet=0")), 1);
  EXPECT_EQ(debuts().size(), 2u);
}

// The slider lengthens the a axis on each side and leaves the inertia
// ellipse; shapes beyond the border are recorded whole and stamped clipped.
TEST_F(FittedShapes, SliderAndShapesAcrossTheBorder) {
  frmZEL& z = image(40, 30);
  metsObjets({{6, 3, 30, 0, 2, 15}});
  coche(z, false);
  z.chkTensor.setValue(1);
  z.chkTensorDir(0).setValue(1);
  QTest::keyClick(&z.Slider1, Qt::Key_Right);
  QTest::keyClick(&z.Slider1, Qt::Key_Right);
  ASSERT_EQ(z.Slider1.Value(), 3);
  EXPECT_EQ(z.Label4.Caption(), QString::fromUtf8("× 3"));
  z.CmdB10.Press();
  const double a1 = (30.0 + 90) * kPi / 180;
  const QPointF C(2, 15), u1(std::cos(a1), std::sin(a1));
  // Frame 5, ellipse 182 from entry 6, axis from entry 188.
  const QPointF e0 = point(6), p = point(188), q = point(189);
  EXPECT_NEAR(e0.x(), (C + 6 * u1).x(), 1e-3);
  EXPECT_NEAR(e0.y(), (C + 6 * u1).y(), 1e-3);
  EXPECT_NEAR(p.x(), (C - 18 * u1).x(), 1e-3);
  EXPECT_NEAR(q.x(), (C + 18 * u1).x(), 1e-3);
  EXPECT_NEAR(q.y(), (C + 18 * u1).y(), 1e-3);
  EXPECT_LT(q.x(), 0);  // recorded beyond the left edge

  // Stamped: the axis pixels inside the image, each within half a pixel of
  // the line, both ends clipped; the ellipse crossing the left edge too.
  int axe = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      if (ColourValue(Bitmap_image(x, y)) != RGB(255, 0, 0)) continue;
      ++axe;
      const QPointF d = QPointF(x, y) - C;
      EXPECT_LE(std::fabs(d.x() * u1.y() - d.y() * u1.x()), 1.0) << x << " " << y;
    }
  EXPECT_GT(axe, 20);
  int bord = 0;
  for (int y = 0; y < 30; ++y) bord += ColourValue(Bitmap_image(0, y)) == RGB(0, 0, 255);
  EXPECT_GT(bord, 0);
}

// The export rows on a 2400 × 1000 image: the record is scaled by 0.5, the
// ellipses are stamped at full size, and the legend names the method.
TEST_F(FittedShapes, ExportEllipsesOnALargeImage) {
  frmZEL& z = image(2400, 1000, 1033);
  Echelle = 1;
  z.TextEch.setText(QStringLiteral("100"));
  metsObjets({{40, 20, 0, 0, 600, 300}, {40, 20, 0, 0, 1800, 300}, {40, 20, 0, 0, 600, 700}, {40, 20, 0, 0, 1800, 700}});
  coche(z, false);
  z.chkTensor.setValue(1);
  frmExportTriaxelid& e = exportation();
  e.Combo3(0).setListIndex(1);
  e.Combo3(1).setListIndex(1);
  e.Option2(3).setValue(true);  // cosinus: a and b times d
  e.Command5.Press();
  ASSERT_EQ(Nbfaces, 4);
  EXPECT_EQ(EchelleEllipses(2400, 1000), 0.5f);
  EXPECT_EQ(TailleFenetres(0, kListeFormesImage), 1200);
  EXPECT_EQ(TailleFenetres(1, kListeFormesImage), 500);
  EXPECT_EQ(point(2), QPointF(1199.5, 0));
  EXPECT_EQ(point(3), QPointF(1199.5, 499.5));
  const ListeMeta& l = ListesMeta(kListeFormesImage);
  ASSERT_EQ(l.MetaTextes.size(), 1u);
  EXPECT_TRUE(l.MetaTextes[0].endsWith(QStringLiteral(" [ a*d ; b*d ] Cosine directions"))) << l.MetaTextes[0].toStdString();
  // The ellipse of row 1 at full size around its window centre.
  const double xc = TabFaces(1, 19), A = TabFaces(1, 5) * TabFaces(1, 2);
  EXPECT_GT(A, 10);
  EXPECT_NEAR(point(6).x(), 0.5 * (xc + A * std::cos((TabFaces(1, 3) + 90) * kPi / 180)), 1e-2);
  EXPECT_GT(pixels(RGB(0, 0, 255)), 4 * 2 * A);

  // Labels and their plural.
  const struct {
    int chx;
    bool pluriel, anglais;
    const char* texte;
  } cas[] = {{0, true, true, "Inertia tensors"},      {0, true, false, "Moments d'inertie"},
             {1, false, false, "Moment d'inertie / A"}, {3, true, true, "Cosine directions"},
             {6, true, false, "L a Boîtes Rf"},          {6, false, true, "L a box"},
             {7, true, false, "Rf Boîtes"},              {9, true, true, ""}};
  for (const auto& c : cas)
    EXPECT_EQ(LibelleMethodeEllipses(c.chx, c.pluriel, c.anglais), QString::fromUtf8(c.texte)) << c.chx;

  // Sectors with no enabled phase: the transfer finds no row, nothing is drawn.
  const ListeMeta avant = ListesMeta(kListeFormesImage);
  Nbfaces = 0;
  z.chkPhase(0).setEnabled(false);
  z.chkPhase(1).setEnabled(false);
  e.Option1(1).setValue(true);
  e.Command5.Press();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Nbfaces=0")), 1);
  EXPECT_EQ(ListesMeta(kListeFormesImage), avant);
}

// "wmf" of the export window: the saved list converts with wmf2svg into one
// polyline per ellipse and the outline; the stamped pixels lie within one
// pixel of the ellipse.
TEST_F(FittedShapes, ExportEllipsesMetafileAndPixels) {
  frmZEL& z = image(300, 200);
  z.TextEch.setText(QString());
  metsObjets({{30, 12, 30, 0, 100, 60}, {30, 12, 30, 0, 200, 60}, {30, 12, 30, 0, 100, 140}, {30, 12, 30, 0, 200, 140}});
  coche(z, false);
  z.chkTensor.setValue(1);
  frmExportTriaxelid& e = exportation();
  e.Combo3(0).setListIndex(1);
  e.Combo3(1).setListIndex(1);
  const QString chemin = TempDir() + QStringLiteral("/ellipses.wmf");
  dialogs.answerMsg(vbYes);
  dialogs.answerFile(chemin);
  e.Command6.Press();
  ASSERT_EQ(Nbfaces, 4);
  ASSERT_TRUE(QFile::exists(chemin));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("enregistrer wmf?")), 1);

  // Every stamped pixel near the analytic ellipse of its row.
  int n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      if (ColourValue(Bitmap_image(x, y)) != RGB(0, 0, 255)) continue;
      ++n;
      double best = 1e9;
      for (int j = 1; j <= 4; ++j) {
        const double al = (TabFaces(j, 3) + 90) * kPi / 180, A = TabFaces(j, 5), B = TabFaces(j, 6);
        for (int k = 0; k < 3600; ++k) {
          const double t = k * kPi / 1800;
          const double px = float(TabFaces(j, 19)) + A * std::cos(t) * std::cos(al) - B * std::sin(t) * std::sin(al);
          const double py = float(TabFaces(j, 20)) + A * std::cos(t) * std::sin(al) + B * std::sin(t) * std::cos(al);
          best = std::min(best, std::hypot(px - x, py - y));
        }
      }
      EXPECT_LE(best, 1.0) << x << " " << y;
    }
  EXPECT_GT(n, 100);

  if (!Wmf2svgPresent()) GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed";
  QProcess p;
  p.start(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), chemin + QStringLiteral(".svg"), chemin});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  QFile svg(chemin + QStringLiteral(".svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray b = svg.readAll();
  EXPECT_EQ(int(b.count("<polyline ")), 4);
  EXPECT_EQ(int(b.count("<polygon ")), 1);
}

// The record, the stamped picture and the metafile of a fixed field of a few
// thousand shapes, every box ticked, taken as SHA-256 digests: any change to
// a bit of a recorded coordinate, to the order of the entries, to a stamped
// pixel or to a metafile byte shows. The field holds shapes across the
// border, flat boxes, degenerate and huge objects, an unticked phase and a
// phase row out of the table; the export rows use every averaging method on
// an image large enough to scale the record.
class FittedShapesDigests : public AppTest {
 protected:
  // Deterministic numbers in [0, 1) that owe nothing to the library.
  uint64_t graine = 0x9E3779B97F4A7C15ull;
  double hasard() {
    graine = graine * 6364136223846793005ull + 1442695040888963407ull;
    return double(graine >> 11) / 9007199254740992.0;
  }
  static std::string empreinte(const QByteArray& b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString();
  }
  template <class T>
  static void ajoute(QByteArray& b, T v) {
    char o[sizeof v];
    std::memcpy(o, &v, sizeof v);
    b.append(o, qsizetype(sizeof v));
  }
  // Every field of every entry of list 5 in order, then its texts.
  static std::string enregistrement() {
    QByteArray b;
    const ListeMeta& l = ListesMeta(kListeFormesImage);
    ajoute(b, l.Longueur());
    for (int i = 1; i <= l.Longueur(); ++i) {
      const EntreeMeta e = l(i);
      ajoute(b, e.MetaX);
      ajoute(b, e.MetaY);
      ajoute(b, e.MetaCouleur);
      ajoute(b, e.MetaRemplissage);
      ajoute(b, e.MetaStyle);
    }
    for (const QString& t : l.MetaTextes) {
      ajoute(b, int32_t(t.size()));
      b.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    }
    ajoute(b, TailleFenetres(0, kListeFormesImage));
    ajoute(b, TailleFenetres(1, kListeFormesImage));
    return empreinte(b);
  }
  static std::string image() {
    QByteArray b;
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x) {
        const Pixel24 p = Bitmap_image(x, y);
        b.append(char(p.b)).append(char(p.g)).append(char(p.r));
      }
    return empreinte(b);
  }
  static std::string metafichier() {
    return empreinte(ConstruitMetafichier(ListesMeta(kListeFormesImage), TailleFenetres(0, kListeFormesImage),
                                          TailleFenetres(1, kListeFormesImage)));
  }
};

TEST_F(FittedShapesDigests, RecordPictureAndMetafileStayTheSame) {
  ImageVierge(1300, 500, 0);
  for (int k = 0; k < 3; ++k) TabPhases(k, 1) = k;
  Echelle = 0.5;
  ComboBox largeur;
  for (const char* t : {"1", "2", "3", "4", "5"}) largeur.AddItem(QString::fromLatin1(t));
  largeur.setListIndex(1);
  PhasePaletteControls palette;
  palette.cmbLigne = &largeur;
  InstallePalettePhases(palette);

  std::vector<Objet> objets;
  for (int i = 0; i < 700; ++i) {
    const double a = 1 + 39 * hasard() * hasard(), b = a * (0.15 + 0.85 * hasard());
    objets.push_back({a, b, 180 * hasard() - 90, int(3 * hasard()), 1340 * hasard() - 20, 540 * hasard() - 20});
  }
  metsObjets(objets);
  for (int i = 5; i <= 11; ++i) TabObjets(i, 23) = i % 2;
  TabObjets(5, 21) = TabObjets(5, 20);        // a flat box
  TabObjets(6, 8) = 0;                        // no short axis: no inertia ellipse
  TabObjets(7, 3) = 0;                        // no area: no equal-area ellipse
  TabObjets(8, 5) = std::nan("");             // no angle: the circle only
  TabObjets(9, 7) = 3e6;                      // far beyond any image: recorded, not stamped
  TabObjets(10, 23) = 40;                     // a phase row out of the table
  TabObjets(11, 1) = TabObjets(11, 2) = 0.5;  // centre on a half pixel
  ChoixFormes c;
  c.boite = c.cercle = c.ellipse = c.tenseur = c.axeA = c.axeB = true;
  c.facteurA = 3;
  c.echelle = QStringLiteral("10");
  c.unite = QStringLiteral("mm");
  TraceFormesObjets(c, [](int slot) { return slot != 2; });
  EXPECT_EQ(ListesMeta(kListeFormesImage).Longueur(), 224817);
  EXPECT_EQ(enregistrement(), "e5cb4340df7c310350738e8961a65f1ee2a13d4f11a23c64203d6a78076a52b8");
  EXPECT_EQ(image(), "a0777c3bc435e158cc279ecc281b1ea7dac48a50e1fcb7d5b440232f1e7d4b25");
  EXPECT_EQ(metafichier(), "319a199588b7e45ed360ce3c9bb6346bf358b7fa9b8deb6efe99c007763f10d6");

  // The export rows: 60 regions, methods 0 to 7 and one unknown, some empty.
  Bitmap_image.redim(0, Xpad - 1, 0, Ymax - 1, kWhite);
  largeur.setListIndex(0);
  const int n = 60;
  Arr2<double> faces(1, n, 0, 25, 0.0);
  for (int j = 1; j <= n; ++j) {
    const double a = 3 + 60 * hasard(), b = a * (0.2 + 0.8 * hasard());
    faces(j, 0) = j % 7 == 0 ? 0 : 1 + int(20 * hasard());
    faces(j, 1) = kPi * a * b;
    faces(j, 2) = 2 * std::sqrt(a * b);
    faces(j, 3) = 180 * hasard() - 90;
    faces(j, 4) = a / b;
    faces(j, 5) = j % 9 == 3 ? a / faces(j, 2) : a;
    faces(j, 6) = j % 9 == 3 ? b / faces(j, 2) : b;
    faces(j, 7) = (j - 1) % 9;
    faces(j, 19) = 1300 * hasard();
    faces(j, 20) = 500 * hasard();
  }
  c.boite = false;
  c.facteurA = 2;
  TraceEllipsesExport(c, faces, n);
  EXPECT_EQ(enregistrement(), "cdbb7c67301b9cc833e9695a4a9a4a615c56da0b4ee528f7a45c1751be8a0a1d");
  EXPECT_EQ(image(), "a2e8c204786e75452cd0029584a7fa25e91e5d66dd19f1a252e3382f3439e5c8");
  EXPECT_EQ(metafichier(), "f3ab60cdb81887f1c7436797422b9eb18d43b0f8f045aa4d0b3c758e5d6d971d");
  OubliePalettePhases();
}

}  // namespace
