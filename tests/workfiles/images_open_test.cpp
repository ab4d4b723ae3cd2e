// Opening images: the arrays, the lamps, the decoders and the failures.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImageWriter>
#include <QSet>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "common/test_env.h"
#include "common/threads.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/crop.h"
#include "imaging/dib.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/image_file.h"
#include "imaging/images_fixtures.h"
#include "platform/dialogs.h"
#include "platform/thread_pool.h"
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
    // Nor a window still showing the refused picture.
    EXPECT_FALSE(isLoaded<frmImage>() && form<frmImage>().isVisible());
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

// The work an open short of memory keeps or drops: a small picture with
// results (niobj 3, the green lamp), the language English, no message
// shown yet. Its arrays.
Etat TravailPrecedent(CommonDialog& cdg, ScriptedDialogs& dialogs, const QString& petite) {
  dialogs.answerFile(petite);
  OuvrirImage(cdg);
  niobj = 3;
  FeuxPrincipaux(false, false, true, false);
  SetAnglais(true);
  dialogs.shown.clear();
  return Etat::Pris();
}

// That work kept whole.
void AttendTravailGarde(const Etat& avant) {
  EXPECT_TRUE(Etat::Pris() == avant);
  EXPECT_EQ(niobj, 3);
  EXPECT_TRUE(FeuAllume(FeuVert) && !FeuAllume(FeuRouge) && !FeuAllume(FeuOrange) && !FeuAllume(FeuCyan));
}

// After a refusal the program goes on: no progress shown, and a picture
// that fits opens.
void AttendSuite(const QString& petite) {
  EXPECT_FALSE(ProgressWindowState().visible);
  EXPECT_TRUE(OuvertureImage(petite));
  EXPECT_EQ(Bitmap_image(4, 3), Motif(4, 3));
}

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
    // Closing the previous work builds no window that was not there.
    EXPECT_FALSE(isLoaded<frmTabCSD>());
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
// in the user's language and leaves no image, as a read that fails once the
// arrays are remade, and the program goes on: in a child whose address
// space may grow by 128 MB at most, a JPEG of 8192 x 2048 pixels, decoded in
// 64 MB, whose arrays take 160 MB more.
TEST_F(ImageOpen, MemoryShortForTheArraysIsRefusedAsNotEnoughMemory) {
  if (!TableauxSousLimite()) GTEST_SKIP() << "the heap of AddressSanitizer ends the process when memory is short";
  constexpr char kEnfant[] = "ZEL_MEMOIRE_TABLEAUX";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    // A child a language.
    for (const char* langue : {"fr", "en"}) {
      SCOPED_TRACE(langue);
      AttendReussite(RejoueAvecVariable(kEnfant, QString::fromLatin1(langue)));
    }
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
  const bool anglais = qEnvironmentVariable(kEnfant) == "en";
  SetAnglais(anglais);
  dialogs.shown.clear();
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  EXPECT_FALSE(OuvertureImage(chemin));
  EXPECT_EQ(dialogs.countMsg(""), 1);
  ASSERT_NE(dialogs.lastMsg(), nullptr);
  EXPECT_EQ(dialogs.lastMsg()->text,
            anglais ? "Not enough memory for this image" : QString::fromUtf8("Mémoire insuffisante pour cette image"));
  AttendSansImage();
  const ProgressState progres = ProgressWindowState();
  EXPECT_FALSE(progres.visible);
  EXPECT_EQ(progres.caption, "-");

  // A picture that fits opens as ever.
  EXPECT_TRUE(OuvertureImage(petite));
  EXPECT_EQ(Bitmap_image(4, 3), Motif(4, 3));
  EXPECT_TRUE(Lampes(false, true, false, false));
}

namespace {

// The arrays' bytes, padding included, as one digest.
QByteArray EmpreinteTableaux() {
  QCryptographicHash h(QCryptographicHash::Md5);
  h.addData(QByteArrayView(reinterpret_cast<const char*>(Bitmap_image.data()), qsizetype(Bitmap_image.size() * 3)));
  h.addData(QByteArrayView(reinterpret_cast<const char*>(Image.data()), qsizetype(Image.size() * 3)));
  h.addData(QByteArrayView(reinterpret_cast<const char*>(Carte.data()), qsizetype(Carte.size() * 4)));
  return h.result().toHex();
}

}  // namespace

// A picture opens where memory holds one set of arrays besides its
// decoding: the old arrays go as the new ones are made, not after. In a
// child, over the 80 MB arrays of a 4096 x 2048 picture, the address space
// may grow by 64 MB at most: enough for the next picture, 4096 x 2100
// (33 MB decoded), and its arrays made in place of the old ones, not for
// a second set of 82 MB beside them.
TEST_F(ImageOpen, APictureOpensWhereMemoryHoldsOneSetOfArrays) {
  if (!TableauxSousLimite()) GTEST_SKIP() << "the heap of AddressSanitizer ends the process when memory is short";
  constexpr char kEnfant[] = "ZEL_MEMOIRE_UN_JEU";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    // A small allocation refused near the limit answers as in the program.
    AttendReussite(RejoueAvecVariables(
        {{QString::fromLatin1(kEnfant), QStringLiteral("1")}, OptionsAsan(QStringLiteral("allocator_may_return_null=1"))}));
    return;
  }

  // In the child.
  auto jpeg = [this](const char* nom, int h, QRgb couleur) {
    QImage img(4096, h, QImage::Format_RGB32);
    img.fill(couleur);
    return Fichier(nom, Encode(img, "jpeg"));
  };
  const QString premiere = jpeg("premiere.jpg", 2048, qRgb(90, 140, 30));
  const QString seconde = jpeg("seconde.jpg", 2100, qRgb(200, 20, 120));
  Ouvre(premiere);
  ASSERT_EQ(Ymax, 2048);
  ASSERT_TRUE(LimiteEspaceAdresses(64 << 20));
  dialogs.shown.clear();
  EXPECT_TRUE(OuvertureImage(seconde));
  EXPECT_EQ(dialogs.countMsg(""), 0) << (dialogs.lastMsg() ? dialogs.lastMsg()->text.toStdString() : "");
  ASSERT_EQ(Ymax, 2100);
  EXPECT_NEAR(Bitmap_image(4095, 2099).r, 200, 2);
  EXPECT_TRUE(Lampes(false, true, false, false));
}

// The pixels an RLE BMP leaves unset (a line or the picture ended early,
// a move over pixels) take palette index 0, whatever the memory held: each
// file opens with the same arrays, those its codes make, in children whose
// fresh memory is filled with 0, 85 and 170. So does the reproducer of
// the fuzzing that codes 98 rows of 2097152.
TEST_F(ImageOpen, ThePixelsAnRleBmpLeavesUnsetTakeIndexZero) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_REMPLIE";
  // Index 0 is neither black nor a fill byte's grey.
  std::vector<Pixel24> table(16);
  for (int i = 0; i < 16; ++i) table[size_t(i)] = Pixel24{uint8_t(20 + 13 * i), uint8_t(200 - 11 * i), uint8_t(90 + 7 * i)};
  auto lignesCourtes = [](bool rle4, bool basEnHaut = false) {
    BmpRle b(64, 32, rle4, basEnHaut);
    for (int y = 0; y < 32; ++y) b.suite(10, uint8_t(1 + y % 7), uint8_t(8 + y % 5)).finLigne();
    return b.finImage();
  };
  auto quatreLignes = [](bool rle4, bool basEnHaut = false) {
    BmpRle b(64, 32, rle4, basEnHaut);
    for (int y = 0; y < 4; ++y) b.suite(64, uint8_t(2 + y), 9).finLigne();
    return b.finImage();
  };
  auto entiere = [] {
    BmpRle b(64, 32, false);
    for (int y = 0; y < 32; ++y) b.suite(40, uint8_t(y % 16)).suite(24, uint8_t(15 - y % 16)).finLigne();
    return b.finImage();
  };
  struct Cas {
    const char* nom;
    BmpRle bmp;
    int entete = 40;  // bytes of its information header
  };
  const std::vector<Cas> cas = {
      {"RLE8 move of 10 columns and 5 rows", BmpRle(64, 32, false).suite(10, 3).saut(10, 5).suite(4, 5).finImage()},
      {"RLE8 rows ended after 10 pixels", lignesCourtes(false)},
      {"RLE8 four rows, then the end", quatreLignes(false)},
      {"RLE8 five pixels one by one, then the end of their row",
       BmpRle(64, 32, false).absolu({1, 2, 3, 4, 5}).finLigne().suite(64, 6).finImage()},
      {"RLE4 move of 10 columns and 5 rows", BmpRle(64, 32, true).suite(10, 3, 4).saut(10, 5).suite(4, 5, 6).finImage()},
      {"RLE4 rows ended after 10 pixels", lignesCourtes(true)},
      {"RLE4 four rows, then the end", quatreLignes(true)},
      {"RLE4 five pixels one by one, then the end of their row",
       BmpRle(64, 32, true).absolu({1, 2, 3, 4, 5}).finLigne().suite(64, 6, 7).finImage()},
      {"RLE8 every pixel coded", entiere()},
      // The headers of later versions, and rows stored top-down.
      {"RLE8 rows ended after 10 pixels, 108-byte header", lignesCourtes(false), 108},
      {"RLE4 move of 10 columns and 5 rows, 124-byte header",
       BmpRle(64, 32, true).suite(10, 3, 4).saut(10, 5).suite(4, 5, 6).finImage(), 124},
      {"RLE8 four rows from the top, then the end", quatreLignes(false, true)},
      {"RLE4 rows ended after 10 pixels from the top", lignesCourtes(true, true)},
  };
  const QString reproducteur =
      QStringLiteral(ZEL_TESTS_DIR "/fuzz/crashes/tiff_open/rle8_bmp_declares_32x2097152_in_1474_bytes.bmp");

  if (qEnvironmentVariableIsSet(kEnfant)) {
    AfficheMemoireFraiche();
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      Ouvre(Fichier("rle.bmp", c.bmp.octets(table, c.entete)));
      ASSERT_EQ(Xmax, 64);
      ASSERT_EQ(Ymax, 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(Bitmap_image(x, y), table[c.bmp.index(x, y)]) << x << "," << y;
      EXPECT_TRUE(Image == Bitmap_image);
      std::printf("ZEL pixels %s %s\n", c.nom, EmpreinteTableaux().constData());
    }
    // Every row above the 98 it codes is its colour 0.
    const QByteArray octets = Fixture("fuzz/crashes/tiff_open/rle8_bmp_declares_32x2097152_in_1474_bytes.bmp");
    ASSERT_GE(octets.size(), 58);
    const QRgb zero = qRgb(uint8_t(octets[56]), uint8_t(octets[55]), uint8_t(octets[54]));
    const PictureLue lue = LitPicture(reproducteur);
    ASSERT_EQ(lue.image.size(), QSize(32, 2097152));
    ASSERT_EQ(lue.image.format(), QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Md5);
    int64_t autres = 0;
    for (int y = 0; y < lue.image.height(); ++y) {
      const auto* ligne = reinterpret_cast<const QRgb*>(lue.image.constScanLine(y));
      if (y < lue.image.height() - 98)
        for (int x = 0; x < 32; ++x) autres += (ligne[x] & 0xFFFFFF) != (zero & 0xFFFFFF);
      h.addData(QByteArrayView(reinterpret_cast<const char*>(ligne), 32 * 4));
    }
    EXPECT_EQ(autres, 0);
    std::printf("ZEL pixels reproducer %s\n", h.result().toHex().constData());
    return;
  }

  EXPECT_EQ(RejoueSousMemoiresRemplies(kEnfant, "ZEL pixels ").size(), qsizetype(cas.size() + 1));
}

// Memory short while a picture is read (its file, its decoding, the
// conversion of its palette) refuses it as memory short, in the user's
// language, with the previous picture and work kept; short once its arrays
// are made, it leaves no image and no window showing the refused picture.
// Each case in a child whose address space may grow by a margin at most,
// which the steps before the failing one fit, for pictures of 4096 x 2048
// pixels: a BMP takes 24 MB of file, then 32 MB of picture; coded in runs,
// 8 MB of palette picture; of 8 bits a pixel, 8 MB of file, 8 MB of palette
// picture, then 32 MB of colours; a flat JPEG 32 MB of picture, then, if
// progressive, 24 MB of the decoder's coefficients; their arrays 80 MB. A
// TIFF of 32 x 2000000 pixels in strips of one row takes 16 MB for its
// table of strips.
TEST_F(ImageOpen, MemoryShortAtEachStepOfAnOpenIsNamedAsMemory) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_ETAPE";
  // Where memory short may end the process instead: AddressSanitizer's
  // heap for `operator new` (the arrays without huge pages, a vector).
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kNewSansFin = true;
#else
  constexpr bool kNewSansFin = false;
#endif
  auto jpeg = [](bool progressif) {
    QImage grande(4096, 2048, QImage::Format_RGB32);
    grande.fill(qRgb(90, 140, 30));
    return Encode(grande, "jpeg", progressif);
  };
  auto rle = [] {
    BmpRle b(4096, 2048, false);
    for (int y = 0; y < 2048; ++y) {
      for (int x = 0; x < 4096; x += 256) b.suite(255, uint8_t(1 + y % 200)).suite(1, 7);
      b.finLigne();
    }
    return b.finImage().octets(TableCouleurs());
  };
  auto tiff = [] {
    // A directory of 9 entries, the offsets and byte counts of 2000000
    // strips declared past the end of the file.
    QByteArray t("II*\0", 4);
    Le32(t, 8);
    Le16(t, 9);
    const int64_t entrees[9][4] = {{256, 3, 1, 32}, {257, 4, 1, 2000000}, {258, 3, 1, 8},
                                   {259, 3, 1, 1},  {262, 3, 1, 1},       {273, 4, 2000000, 200},
                                   {277, 3, 1, 1},  {278, 4, 1, 1},       {279, 4, 2000000, 200}};
    for (const auto& e : entrees) {
      Le16(t, int(e[0]));
      Le16(t, int(e[1]));
      Le32(t, e[2]);
      Le32(t, e[3]);
    }
    Le32(t, 0);
    t.append(QByteArray(210 - t.size(), '\0'));
    return t;
  };
  struct Cas {
    const char* nom;
    const char* fichier;
    std::function<QByteArray()> contenu;
    int megaOctets;
    const char* message;
    bool gardee;  // the previous picture and work kept
    // The allocation that fails is `operator new`'s, which only a build
    // without sanitizers answers as the program does.
    bool parNew;
  };
  const Cas cas[] = {
      {"BMP file", "grande.bmp", [] { return Bmp24(4096, 2048, Motif); }, 12,
       "Cannot load image BMP: not enough memory (file of 25165878 bytes)", true, false},
      {"BMP picture", "grande.bmp", [] { return Bmp24(4096, 2048, Motif); }, 40,
       "Cannot load image BMP: not enough memory (4096 x 2048)", true, false},
      {"RLE BMP picture", "runs.bmp", rle, 4, "Cannot load image BMP: not enough memory (4096 x 2048)", true, false},
      {"palette BMP colours", "palette.bmp",
       [] { return Bmp8(4096, 2048, TableCouleurs(), [](int x, int y) { return uint8_t(x ^ y); }); }, 36,
       "Cannot load image BMP: not enough memory (4096 x 2048)", true, false},
      {"JPEG picture", "grande.jpg", [&] { return jpeg(false); }, 12,
       "Cannot load image JPEG: not enough memory (4096 x 2048)", true, false},
      {"JPEG decoder", "progressive.jpg", [&] { return jpeg(true); }, 44,
       "Cannot load image JPEG: not enough memory (4096 x 2048)", true, false},
      {"JPEG arrays", "grande.jpg", [&] { return jpeg(false); }, 48, "Not enough memory for this image", false,
       !TableauxSousLimite()},
      {"TIFF strip table", "bandes.tif", tiff, 4, "Cannot load image TIFF: not enough memory", true, kNewSansFin},
  };
  const QString choisi = qEnvironmentVariable(kEnfant);
  if (choisi.isEmpty()) {
    int sansSanitizers = 0;
    for (size_t i = 0; i < std::size(cas); ++i) {
      SCOPED_TRACE(cas[i].nom);
      const std::pair<QString, QString> enfant{QString::fromLatin1(kEnfant), QString::number(i)};
      if (cas[i].parNew) {
        AttendReussite(RejoueSansSanitizers({enfant}));
        ++sansSanitizers;
      } else {
        // The heap answers a failed allocation as the program's does: no
        // memory, and the caller goes on.
        AttendReussite(RejoueAvecVariables({enfant, OptionsAsan(QStringLiteral("allocator_may_return_null=1"))}));
      }
    }
    // The TIFF case runs in the build without sanitizers where this one has them.
    EXPECT_EQ(sansSanitizers > 0, kNewSansFin);
    return;
  }

  // In the child.
  const Cas& c = cas[choisi.toInt()];
  const QString petite = Fichier("petite.bmp", Bmp24(5, 4, Motif));
  const QString chemin = Fichier(c.fichier, c.contenu());
  const Etat avant = TravailPrecedent(cdg, dialogs, petite);
  ASSERT_TRUE(LimiteEspaceAdresses(size_t(c.megaOctets) << 20));
  EXPECT_FALSE(OuvertureImage(chemin));
  EXPECT_EQ(dialogs.countMsg(""), 1);
  EXPECT_EQ(dialogs.countMsg(c.message), 1) << (dialogs.lastMsg() ? dialogs.lastMsg()->text.toStdString() : "");
  if (c.gardee) AttendTravailGarde(avant);
  else AttendSansImage();
  AttendSuite(petite);
}
// Memory short anywhere in the open of a GIF or a PNG (the file, its
// checks, its decoding, the closing of the previous work, the arrays, the
// view) ends in a memory refusal in the user's language, never in an
// abort, a wait without end or a damaged file: the reader's, with the
// previous picture and work kept, or the arrays', with no image. In
// children of the build without sanitizers, started as the program starts,
// whose address space may grow by a margin that runs in steps of 256 KB
// from none to more than the whole open of a picture of 1200 x 900 pixels
// takes: the last children open it.
TEST_F(ImageOpen, MemoryShortAnywhereInAnOpenEndsInAMemoryRefusal) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_BALAYAGE", kFichier[] = "ZEL_MEMOIRE_FICHIER";
  constexpr int kPasKo = 256, kPas = 128;

  const QString marge = qEnvironmentVariable(kEnfant);
  if (marge.isEmpty()) {
    auto couleur = [](int x, int y) { return uint8_t((x / 7 + y / 5) % 256); };
    const std::vector<Pixel24> table = TableCouleurs();
    QImage png(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < 900; ++y)
      for (int x = 0; x < 1200; ++x) png.setPixel(x, y, EnRgb(table[couleur(x, y)]));
    for (const QString& chemin : {Fichier("grande.gif", Gif8(1200, 900, table, couleur)), Fichier("grande.png", Encode(png, "png"))}) {
      SCOPED_TRACE(chemin.toStdString());
      std::vector<Variables> jeux;
      for (int pas = 0; pas <= kPas; ++pas)
        jeux.push_back({{QString::fromLatin1(kEnfant), QString::number(pas * kPasKo)}, {QString::fromLatin1(kFichier), chemin}});
      QSet<QByteArray> issues;
      // A child opens in well under a second: one still running after a
      // minute waits without end.
      for (const FinEnfant& fin : RejoueEnParallele(jeux, ProgrammeSansSanitizers(), 60)) {
        AttendReussite(fin);
        for (const QByteArray& l : LignesEnfant(fin.sortie, "ZEL issue ")) issues.insert(l.mid(10));
      }
      // The margins spanned the whole open.
      EXPECT_EQ(issues, (QSet<QByteArray>{"lecture", "tableaux", "ouverte"}));
    }
    return;
  }

  // In the child, the platform's threads kept as the program's start-up
  // keeps them, and running before the limit, however slowly the loaded
  // machine starts them.
  GardeFilsPlateforme();
  ASSERT_TRUE(AttendFils("Thread (pooled)", QThreadPool::globalInstance()->maxThreadCount()));
  const QString chemin = qEnvironmentVariable(kFichier);
  const QString format = chemin.right(3).toUpper();
  const QString petite = Fichier("petite.bmp", Bmp24(5, 4, Motif));
  const Etat avant = TravailPrecedent(cdg, dialogs, petite);
  ASSERT_TRUE(LimiteEspaceAdresses(size_t(marge.toLongLong()) << 10));
  bool ouverte = false;
  try {
    ouverte = OuvertureImage(chemin);
  } catch (const std::exception& e) {
    FAIL() << "thrown: " << e.what();
  }
  const std::string message = dialogs.lastMsg() ? dialogs.lastMsg()->text.toStdString() : std::string();
  if (ouverte) {
    EXPECT_EQ(dialogs.countMsg(""), 0) << message;
    EXPECT_EQ(Xmax, 1200);
    EXPECT_EQ(Ymax, 900);
    std::printf("ZEL issue ouverte\n");
    return;
  }
  EXPECT_EQ(dialogs.countMsg(""), 1);
  if (QString::fromStdString(message).startsWith(QStringLiteral("Cannot load image %1: not enough memory").arg(format))) {
    AttendTravailGarde(avant);
    std::printf("ZEL issue lecture\n");
  } else {
    EXPECT_EQ(message, "Not enough memory for this image");
    AttendSansImage();
    std::printf("ZEL issue tableaux\n");
  }
  AttendSuite(petite);
}
