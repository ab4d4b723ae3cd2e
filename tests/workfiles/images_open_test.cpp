// Opening images: the arrays, the lamps, the decoders and the failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageWriter>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "common/test_env.h"
#include "imaging/crop.h"
#include "imaging/dib.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/images_fixtures.h"
#include "platform/dialogs.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "workfiles/images.h"

using namespace zel;
using namespace zel::test;

namespace {

class ImageOpen : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    dossier = TempDir();
  }
  QString Fichier(const QString& nom, const QByteArray& contenu) {
    QString p = dossier + "/" + nom;
    EXPECT_TRUE(EcritFichier(p, contenu));
    return p;
  }
  // Opens through the dialog, the file being the dialog's answer.
  void Ouvre(const QString& path) {
    dialogs.answerFile(path);
    OuvrirImage(cdg);
  }
  bool Lampes(bool r, bool o, bool v, bool c) {
    return FeuAllume(FeuRouge) == r && FeuAllume(FeuOrange) == o && FeuAllume(FeuVert) == v && FeuAllume(FeuCyan) == c;
  }
  bool LampesFry(bool p, bool m, bool i) {
    return FeuAllume(FeuFryParam) == p && FeuAllume(FeuFryMasque) == m && FeuAllume(FeuFryImage) == i;
  }
  // No image at all and the red lamp: a read that failed once the arrays
  // were remade.
  void AttendSansImage() {
    EXPECT_EQ(Xmax, 0);
    EXPECT_EQ(Ymax, 0);
    EXPECT_TRUE(Bitmap_image.empty());
    EXPECT_TRUE(Image.empty());
    EXPECT_TRUE(Carte.empty());
    EXPECT_EQ(niobj, 0);
    EXPECT_TRUE(Lampes(true, false, false, false));
  }
  QString dossier;
  CommonDialog cdg;
};

struct Etat {
  int32_t xmax, ymax, xpad;
  Arr2<Pixel24> image, bitmap;
  Arr2<int32_t> carte;
  static Etat Pris() { return {Xmax, Ymax, Xpad, Image, Bitmap_image, Carte}; }
  bool operator==(const Etat&) const = default;
};

}  // namespace

TEST_F(ImageOpen, BmpLoadsIntoPaddedArraysAndLightsOrange) {
  struct Case {
    int w, h, xpad;
  };
  const Case cases[] = {{1, 3, 32}, {32, 3, 32}, {33, 3, 64}, {2, 5, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Results of a previous analysis, which the open drops.
    niobj = 12;
    nobjsel = 4;
    ObjetsOK = true;
    CSDLmax = 9;
    NInter(0, 0) = 3;
    FeuxPrincipaux(false, false, true, true);
    Ouvre(Fichier(QString("f%1x%2.bmp").arg(c.w).arg(c.h), Bmp24(c.w, c.h, Motif)));

    EXPECT_EQ(Xmax, c.w);
    EXPECT_EQ(Ymax, c.h);
    EXPECT_EQ(Xpad, c.xpad);
    ASSERT_EQ(Bitmap_image.hi1(), c.xpad - 1);
    ASSERT_EQ(Bitmap_image.hi2(), c.h - 1);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) EXPECT_EQ(Bitmap_image(x, y), Motif(x, y)) << x << "," << y;
      for (int x = c.w; x < c.xpad; ++x) ASSERT_EQ(Bitmap_image(x, y), kBlack) << x << "," << y;
    }
    EXPECT_TRUE(Image == Bitmap_image);
    ASSERT_EQ(Carte.hi1(), c.xpad - 1);
    ASSERT_EQ(Carte.hi2(), c.h - 1);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.xpad; ++x) ASSERT_EQ(Carte(x, y), 0);
    EXPECT_FALSE(ObjetsOK);
    EXPECT_EQ(niobj, 0);
    EXPECT_EQ(nobjsel, 0);
    EXPECT_EQ(CSDLmax, 0);
    EXPECT_EQ(NInter(0, 0), 0);
    EXPECT_TRUE(Lampes(false, true, false, false));
    EXPECT_TRUE(LampesFry(true, false, false));
    EXPECT_EQ(ExtImage, "bmp");
    EXPECT_TRUE(form<frmVImage>().Visible());
    EXPECT_FALSE(form<frmImage>().Visible());
    ProgressState st = ProgressWindowState();
    EXPECT_FALSE(st.visible);
    EXPECT_EQ(st.value, 0);
    EXPECT_EQ(st.caption, "-");
    EXPECT_EQ(dialogs.countMsg(""), 0);  // no " bits/pixel" notice, nothing at all
  }
}

TEST_F(ImageOpen, PalettePicturesAndJpegArriveAsTheirColours) {
  const std::vector<Pixel24> table = TableCouleurs();
  auto index = [](int x, int y) { return uint8_t((x * 7 + y * 19) & 0xFF); };
  auto couleur = [&](int x, int y) { return table[index(x, y)]; };

  // JPEG: uniform 16 x 16 blocks keep their colour through the transform
  // and the chroma subsampling, up to the rounding of the colour conversion,
  // away from their edges (where the decoder smooths the chroma).
  const Pixel24 blocs[] = {{40, 200, 90}, {250, 10, 10}, {128, 128, 128}, {0, 0, 0}, {255, 255, 255}, {17, 99, 181}};
  auto bloc = [&](int x, int y) { return blocs[(x / 16 + 2 * (y / 16)) % 6]; };
  QImage jpeg(48, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) jpeg.setPixel(x, y, EnRgb(bloc(x, y)));
  const QString cheminJpeg = dossier + "/blocs.jpg";
  QImageWriter ecrivain(cheminJpeg, "jpeg");
  ecrivain.setQuality(100);
  ASSERT_TRUE(ecrivain.write(jpeg));

  struct Case {
    QString chemin;
    int w, h;
    std::function<Pixel24(int, int)> attendu;
    int tolerance;
    int marge;  // pixels next to the edges of 16 x 16 blocks left out
  };
  const Case cases[] = {
      {Fichier("palette.bmp", Bmp8(37, 11, table, index)), 37, 11, couleur, 0, 0},
      {Fichier("palette.gif", Gif8(37, 11, table, index)), 37, 11, couleur, 0, 0},
      {cheminJpeg, 48, 32, bloc, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chemin.toStdString());
    ASSERT_TRUE(OuvertureImage(c.chemin));
    ASSERT_EQ(Xmax, c.w);
    ASSERT_EQ(Ymax, c.h);
    int ecartMax = 0, compares = 0;
    auto loinDuBord = [&](int v) { return v % 16 >= c.marge && v % 16 < 16 - c.marge; };
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (!loinDuBord(x) || !loinDuBord(y)) continue;
        ++compares;
        const Pixel24 a = c.attendu(x, y), p = Bitmap_image(x, y);
        ecartMax = std::max({ecartMax, std::abs(a.r - p.r), std::abs(a.g - p.g), std::abs(a.b - p.b)});
      }
    EXPECT_LE(ecartMax, c.tolerance);
    EXPECT_GE(compares, c.w * c.h / 2);
    EXPECT_TRUE(Image == Bitmap_image);
    EXPECT_EQ(dialogs.countMsg("bits/pixel"), 0);
  }
}

TEST_F(ImageOpen, AFileThatCannotBeReadKeepsTheImageInMemory) {
  Ouvre(Fichier("avant.bmp", Bmp24(5, 4, Motif)));
  const Etat avant = Etat::Pris();
  struct Case {
    QString nom;
    QByteArray contenu;
    bool anglais;
    const char* message;  // "" = some message
  };
  const Case cases[] = {
      {"abime.bmp", QByteArray("not a picture"), false, "Impossible de charger l'image : format non pris en charge"},
      {"abime.jpg", QByteArray("\xFF\xD8\xFF garbage"), true, "Cannot load image JPEG: damaged file"},
      {"image.tif", QByteArray("II*\0garbage", 11), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom.toStdString());
    SetAnglais(c.anglais);
    dialogs.shown.clear();
    Ouvre(Fichier(c.nom, c.contenu));
    EXPECT_TRUE(Etat::Pris() == avant);
    EXPECT_TRUE(Lampes(false, true, false, false));
    EXPECT_EQ(ExtImage, c.nom.right(3));
    EXPECT_GE(dialogs.countMsg(""), 1);
    if (*c.message) {
      EXPECT_EQ(dialogs.countMsg(c.message), 1);
    }
  }
}

TEST_F(ImageOpen, AFailedTransferLeavesNoImageRatherThanABlackOne) {
  Ouvre(Fichier("avant.bmp", Bmp24(5, 4, Motif)));
  niobj = 2;
  CSDLmax = 3;
  const QString suivante = Fichier("suivante.bmp", Bmp24(40, 7, [](int x, int y) { return Pixel24{uint8_t(x), uint8_t(y), 9}; }));
  for (int32_t erreur : {kErrDibLecture, kErrDibContexte}) {
    SCOPED_TRACE(erreur);
    InjecteErreurTransfert(erreur);
    EXPECT_FALSE(OuvertureImage(suivante));
    AttendSansImage();
    EXPECT_EQ(CSDLmax, 0);
    EXPECT_TRUE(LampesFry(true, false, false));
    ASSERT_NE(dialogs.lastMsg(), nullptr);
    EXPECT_TRUE(dialogs.lastMsg()->text.contains(QString::number(uint32_t(erreur), 16).toUpper()));
    EXPECT_FALSE(ProgressWindowState().visible);
  }
  EXPECT_TRUE(dialogs.lastMsg()->text.contains("Error creating compatible device context"));

  // The next open of the same file works.
  EXPECT_TRUE(OuvertureImage(suivante));
  EXPECT_EQ(Xmax, 40);
  EXPECT_EQ(Bitmap_image(39, 6), (Pixel24{39, 6, 9}));
  EXPECT_TRUE(Lampes(false, true, false, false));
}

TEST_F(ImageOpen, CancelLightsRedKeepsTheImageAndTheDialogStartsOnTheLastKind) {
  Ouvre(Fichier("avant.bmp", Bmp24(5, 4, Motif)));
  niobj = 3;
  const Etat avant = Etat::Pris();
  struct Case {
    const char* ext;
    int filtre;
  };
  // The last extension chosen, compared as typed.
  const Case cases[] = {{"bmp", 1}, {"tif", 2}, {"gif", 3}, {"jpg", 4}, {"png", 6}, {"TIF", 1}, {"peg", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    ExtImage = c.ext;
    FeuxPrincipaux(false, false, true, false);
    dialogs.answerFile(std::nullopt);
    OuvrirImage(cdg);
    ASSERT_EQ(dialogs.shown.back().kind, "open");
    EXPECT_EQ(dialogs.shown.back().file.filterIndex, c.filtre);
    EXPECT_EQ(dialogs.shown.back().file.title, "Ouvre et formate l'image");
    EXPECT_EQ(dialogs.shown.back().file.defaultExt, ".bmp");
    EXPECT_TRUE(Lampes(true, false, false, false));
    EXPECT_TRUE(LampesFry(true, false, false));
    EXPECT_TRUE(Etat::Pris() == avant);
    EXPECT_EQ(niobj, 3);  // the results stay usable
    EXPECT_EQ(ExtImage, c.ext);
  }
}

// The arrays of a large picture, made at its open and again at a crop,
// each lie in a block of its own asked in huge pages where the system gives
// them on request, and in the ordinary heap elsewhere, as before.
TEST_F(ImageOpen, TheArraysOfALargePictureLieInHugePageBlocks) {
  // 2048 x 1024: 6 MB of pixels an array and 8 MB of object map.
  Ouvre(Fichier("grande.bmp", Bmp24(2048, 1024, [](int x, int y) { return Pixel24{uint8_t(x), uint8_t(y), 7}; })));
  ASSERT_EQ(Xmax, 2048);
  const bool geantes = PagesGeantesSysteme();
  auto verifie = [geantes](const char* etape) {
    SCOPED_TRACE(etape);
    EXPECT_EQ(BlocEnPagesGeantes(Bitmap_image.data()), geantes);
    EXPECT_EQ(BlocEnPagesGeantes(Image.data()), geantes);
    EXPECT_EQ(BlocEnPagesGeantes(Carte.data()), geantes);
  };
  verifie("open");
  RecadreTableaux(0, 0, 32, 0, {});
  ASSERT_EQ(Xmax, 2016);
  verifie("crop");
  EXPECT_EQ(Bitmap_image(2015, 1023), (Pixel24{uint8_t(2015), uint8_t(1023), 7}));
}

// Memory short for the arrays of a picture is refused with its own message
// and leaves no image, as a read that fails once the arrays are remade, and
// the program goes on: in a child whose address space may grow by 128 MB at
// most, a JPEG of 8192 x 2048 pixels, decoded in 64 MB, whose arrays take
// 160 MB more.
TEST_F(ImageOpen, MemoryShortForTheArraysIsRefusedAsNotEnoughMemory) {
  if (!TableauxSousLimite()) GTEST_SKIP() << "the heap of AddressSanitizer ends the process when memory is short";
  constexpr char kEnfant[] = "ZEL_MEMOIRE_TABLEAUX";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    AttendReussite(RejoueAvecVariable(kEnfant));
    return;
  }

  // In the child.
  const QString petite = Fichier("petite.bmp", Bmp24(5, 4, Motif));
  Ouvre(petite);
  QImage grande(8192, 2048, QImage::Format_RGB32);
  grande.fill(qRgb(90, 140, 30));
  const QString chemin = Fichier("grande.jpg", Encode(grande, "jpeg"));
  grande = QImage();
  niobj = 3;
  SetAnglais(true);
  dialogs.shown.clear();
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  EXPECT_FALSE(OuvertureImage(chemin));
  EXPECT_EQ(dialogs.countMsg(""), 1);
  EXPECT_EQ(dialogs.countMsg("Not enough memory for this image"), 1);
  AttendSansImage();
  const ProgressState progres = ProgressWindowState();
  EXPECT_FALSE(progres.visible);
  EXPECT_EQ(progres.caption, "-");

  // A picture that fits opens as ever.
  EXPECT_TRUE(OuvertureImage(petite));
  EXPECT_EQ(Bitmap_image(4, 3), Motif(4, 3));
  EXPECT_TRUE(Lampes(false, true, false, false));
}
