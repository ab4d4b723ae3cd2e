// The image commands from the main window: menus, buttons, zoom list and the
// labels they fill.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "app/app_fixture.h"
#include "imaging/frmPatienter.h"
#include "fabric/result_windows.h"
#include "imaging/frmDetail.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/image_file.h"
#include "imaging/images_fixtures.h"
#include "imaging/tiff_fixtures.h"
#include "preprocessing/frmHisto.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

using ImageCommands = MainWindowTest;

TEST_F(ImageCommands, OpenZoomMagnifierAndSaveFromTheMainWindow) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  const QString dossier = TempDir();
  const QString chemin = dossier + "/lame.bmp";
  ASSERT_TRUE(EcritFichier(chemin, Bmp24(33, 5, Motif)));
  f.LabelMode(2).setCaption("12.5");
  f.mnuF(0).setChecked_(true);
  EXPECT_FALSE(f.Command5.isEnabled());

  form<frmHisto>().Show();
  form<frmInertiaTAV>().Show();
  dialogs.answerFile(chemin);
  f.mnuOuvrir.Press();
  EXPECT_EQ(Xmax, 33);
  EXPECT_FALSE(isLoaded<frmHisto>());  // the windows of the last image go
  EXPECT_FALSE(isLoaded<frmInertiaTAV>());
  EXPECT_EQ(f.LabelNomFichier.Caption(), chemin);
  EXPECT_EQ(f.LabelNomImage.Caption(), "lame.bmp");
  EXPECT_EQ(f.LabelColonnes.Caption(), "33");
  EXPECT_EQ(f.LabelLignes.Caption(), "5");
  EXPECT_EQ(f.LabelMode(2).Caption(), "");
  EXPECT_FALSE(f.mnuF(0).Checked());
  EXPECT_TRUE(f.Command5.isEnabled());
  EXPECT_TRUE(f.Command6.isEnabled());
  EXPECT_TRUE(f.mnuPrétraitement.isEnabled());
  EXPECT_FALSE(f.CmdB1.isEnabled());
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_EQ(f.lblXw.Caption(), "0");
  frmVImage& v = form<frmVImage>();
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(v.Caption(), "lame.bmp");

  // The zoom list: x2.
  f.Combo1.setListIndex(3);
  EXPECT_EQ(Zoom, 2.0);
  EXPECT_TRUE(form<frmVImage>().Visible());
  EXPECT_FALSE(form<frmPatienter>().Visible());
  const QImage vue = form<frmVImage>().Picture2.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(PixelsDifferents(vue, ImageZoomee(Bitmap_image, VIxo, VIyo, VIxm, VIym, 2)), 0);

  // "Image" hides the view, then shows it again; "PL" also shows the raw picture.
  f.Command4.Press();
  EXPECT_FALSE(form<frmVImage>().Visible());
  f.txtTitre.setText("PL");
  f.Command4.Press();
  EXPECT_TRUE(form<frmVImage>().Visible());
  EXPECT_TRUE(form<frmImage>().Visible());

  // "détail" shows the magnifier, which reads and rewrites the half size.
  f.Command5.Press();
  ASSERT_TRUE(form<frmDetail>().Visible());
  EXPECT_EQ(form<frmDetail>().Caption(), QString::fromUtf8("Détail"));
  f.txtDétail.setText("0");
  AfficheDetail(3, 2);
  EXPECT_EQ(dialogs.countMsg("trop petit - too small: 0"), 1);
  EXPECT_EQ(f.txtDétail.Text(), "1");
  f.Command5.Press();
  EXPECT_FALSE(form<frmDetail>().Visible());

  // Save as BMP from the menu.
  const QString sortie = dossier + "/copie.bmp";
  dialogs.answerFile(sortie);
  f.mnuEnregistrer.Press();
  QFile lu(sortie);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  QImage attendue(33, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 33; ++x) attendue.setPixel(x, y, EnRgb(Motif(x, y)));
  EXPECT_EQ(PixelsDifferents(LitBmpDirect(lu.readAll()), attendue), 0);

  // "Nouvelle image" opens like the menu; cancelling lights red.
  dialogs.answerFile(std::nullopt);
  f.Command7.Press();
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuOrange));
  EXPECT_EQ(Xmax, 33);
}

// A file that cannot be read, or whose decoding would make up pixels, is
// refused with its format (from its content) and the reason; the image, its
// view, its windows, its labels, its results, the lamps and the recent
// entries' check marks stay exactly as they were.
TEST_F(ImageCommands, AFailedOpenLeavesTheWorkAsItWas) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  const QString dossier = TempDir();
  const QString chemin = dossier + "/disques.bmp";
  ASSERT_EQ(compteDeuxDisques(f, chemin), 2);
  ASSERT_TRUE(FeuAllume(FeuVert));
  form<frmInertiaTAV>().Show();
  frmVImage& v = form<frmVImage>();
  // An object's rectangle on the view, which a refused file leaves there.
  v.CadreObjet.show();
  const QImage vue = v.Picture2.grab().toImage();
  const Arr2<Pixel24> image = Image, affichee = Bitmap_image;
  const Arr2<int32_t> carte = Carte;
  const QString objets = f.LabelObjets(0).Caption();
  const QString nomImage = f.LabelNomImage.Caption();
  f.mnuF(0).setChecked_(true);

  Image8 lzw;
  lzw.w = 4;
  lzw.h = 2;
  lzw.compression = 5;
  const Image8 rvb = Image8Rvb(5, 3);
  Image8 palette;
  palette.w = 5;
  palette.h = 3;
  palette.photometrique = 3;
  palette.colorMap = std::vector<uint32_t>(127, 0xFFFF);
  auto encode = [](const char* format) {
    QImage img(48, 32, QImage::Format_RGB32);
    img.fill(qRgb(20, 140, 220));
    QByteArray b;
    QBuffer tampon(&b);
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&tampon, format).write(img));
    return b;
  };
  auto remplace = [](QByteArray b, qsizetype pos, QByteArray octets) { return b.replace(pos, octets.size(), octets); };
  const QByteArray bmp = Bmp24(40, 30, Motif);
  const QByteArray gif = Gif8(40, 30, TableCouleurs(), [](int x, int y) { return uint8_t(x + y); });
  struct Case {
    QString nom;
    QByteArray contenu;
    QString message;
    bool anglais = false;
  };
  std::vector<Case> cases = {
      {"lzw.tif", TiffImage(lzw, QByteArray(8, '\1')),
       "Compression LZW ... : fichier non lu, seuls les fichiers non compressés sont lus"},
      // Files cut short: their decoders would fill the rest.
      {"coupe.bmp", bmp.left(2000),
       "Impossible de charger l'image BMP : fichier incomplet (40 x 30 pixels annoncés, il manque 1654 octets de pixels)"},
      {"coupe.jpg", encode("jpeg").chopped(2),
       "Cannot load image JPEG: incomplete file (48 x 32 pixels declared, the decoder reports: premature end of JPEG file)",
       true},
      {"coupe.png", encode("png").chopped(6),
       "Impossible de charger l'image PNG : fichier incomplet (48 x 32 pixels annoncés, pas de bloc IEND)"},
      {"coupe.tif", TiffImage(rvb, QByteArray(45, '\7'), 0, false, true).chopped(1),
       "Cannot load image TIFF: incomplete file (5 x 3 pixels declared, the strips run past the end of the file)", true},
      {"coupe.gif", gif.left(1200),
       "Impossible de charger l'image GIF : fichier incomplet (40 x 30 pixels annoncés, le fichier s'arrête avant la fin de l'image)"},
      // The content names the format, not the name.
      {"abime.bmp", remplace(gif, 800, QByteArray(60, char(0xFF))),
       "Cannot load image GIF: damaged file (LZW codes not valid)", true},
      // Whole files whose decoding would make pixels up.
      {"abime.jpg", Fixture("imaging/fixtures/jpeg_bad_huffman.jpg"),
       "Impossible de charger l'image JPEG : fichier endommagé (le décodeur signale : code de Huffman non valide)"},
      {"haute.jpg", Fixture("imaging/fixtures/jpeg_height_32768.jpg"),
       "Cannot load image JPEG: incomplete file (160 x 32768 pixels declared, the decoder reports: premature end of a "
       "data segment)",
       true},
      {"cadre0.gif", remplace(gif, 781 + 5, QByteArray(2, '\0')),
       "Impossible de charger l'image GIF : taille non valide (image de 0 x 30 dans un écran de 40 x 30)"},
      {"texte.bmp", "Ceci est un texte, pas une image.",
       "Impossible de charger l'image : format non pris en charge (BMP, TIFF, GIF, JPEG ou PNG attendu)"},
      {"vide.bmp", "", "Impossible de charger l'image : fichier vide"},
      {"vide.tif", "", "Cannot load image: empty file", true},
      {"largeur0.bmp", remplace(bmp, 18, QByteArray(4, '\0')),
       "Impossible de charger l'image BMP : taille non valide (0 x 30)"},
      {"largeur-40.bmp", remplace(bmp, 18, QByteArray("\xD8\xFF\xFF\xFF")),
       "Cannot load image BMP: size not valid (-40 x 30)", true},
      {"entete.bmp", remplace(bmp, 14, QByteArray("\xFF\xFF\xFF\x7F")),
       "Impossible de charger l'image BMP : format non pris en charge (en-tête de 2147483647 octets)"},
      // A few hundred bytes declaring a huge image: refused before anything
      // is allocated, beyond the pixel limit or with strips past the end.
      {"huge_grey_126.tif", Fixture("imaging/fixtures/huge_grey_126.tif"),
       "Impossible de charger l'image TIFF : image trop grande (32768 x 4096 pixels, au plus 67108864 pixels)"},
      {"limit_grey_273.tif", Fixture("imaging/fixtures/limit_grey_273.tif"),
       "Impossible de charger l'image TIFF : fichier incomplet (8192 x 8192 pixels annoncés, les bandes dépassent la fin du fichier)"},
      // Files from libtiff's tiffcp and from tifffile the reader does not take.
      {"bigtiff.tif", Fixture("imaging/fixtures/bigtiff.tif"), "Fichier BigTIFF : ce format n'est pas lu"},
      {"tiled.tif", Fixture("imaging/fixtures/tiled.tif"), "Image en tuiles : seules les images en bandes sont lues"},
      {"packbits.tif", Fixture("imaging/fixtures/packbits.tif"),
       "PackBits compression: file not read, only uncompressed files are supported", true},
      {"fill_lsb.tif", Fixture("imaging/fixtures/fill_lsb.tif"), "FillOrder=2 (bits inversés dans chaque octet) : fichier non lu"},
      {"signed.tif", Fixture("imaging/fixtures/signed.tif"), "Échantillons signés : seuls les entiers non signés sont lus"},
      {"float.tif", Fixture("imaging/fixtures/float.tif"), "Échantillons en virgule flottante : seuls les entiers non signés sont lus"},
      {"grey16.tif", Fixture("imaging/fixtures/grey16.tif"), "Échantillons sur 16 bits : seuls les échantillons de 8 bits sont lus"},
      {"bilevel.tif", Fixture("imaging/fixtures/bilevel.tif"), "Échantillons sur 1 bit : seuls les échantillons de 8 bits sont lus"},
      // A colour map too short for its samples would show them black.
      {"palette.tif", TiffImage(palette, QByteArray(15, '\1')),
       "Cannot load image TIFF: damaged file (ColorMap of 127 values, 768 expected)", true},
      // Not damaged, but of a kind the decoder does not take.
      {"douze.jpg", Fixture("imaging/fixtures/jpeg_precision_12.jpg"),
       "Cannot load image JPEG: format not supported (12-bit samples)", true},
  };
  // Damage behind a harmless quirk, in both languages.
  for (const bool anglais : {false, true}) {
    SetAnglais(anglais);
    for (const JpegEndommage& j : kJpegEndommages)
      cases.push_back({j.fichier, Fixture((std::string("imaging/fixtures/") + j.fichier).c_str()),
                       TexteImageRefusee(FormatImage::JPEG, j.incomplet ? RefusImage::Incomplet : RefusImage::Endommage,
                                         QString::fromUtf8(anglais ? j.detailEn : j.detail)),
                       anglais});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom.toStdString());
    ASSERT_TRUE(EcritFichier(dossier + "/" + c.nom, c.contenu));
    SetAnglais(c.anglais);
    dialogs.shown.clear();
    dialogs.answerFile(dossier + "/" + c.nom);
    f.mnuOuvrir.Press();
    EXPECT_EQ(dialogs.countMsg(c.message), 1);
    EXPECT_EQ(dialogs.shown.size(), 2u);  // the file dialog and the one message
    EXPECT_EQ(Xmax, 48);
    EXPECT_EQ(Ymax, 24);
    EXPECT_EQ(Xpad, 64);
    EXPECT_TRUE(Image == image);
    EXPECT_TRUE(Bitmap_image == affichee);
    EXPECT_TRUE(Carte == carte);
    EXPECT_EQ(niobj, 2);
    EXPECT_TRUE(ObjetsOK);
    EXPECT_TRUE(FeuAllume(FeuVert));
    EXPECT_FALSE(FeuAllume(FeuOrange) || FeuAllume(FeuRouge));
    EXPECT_EQ(f.LabelNomFichier.Caption(), chemin);
    EXPECT_EQ(f.LabelNomImage.Caption(), nomImage);
    EXPECT_EQ(f.LabelObjets(0).Caption(), objets);
    EXPECT_TRUE(f.mnuF(0).Checked());
    EXPECT_TRUE(f.CmdB1.isEnabled());
    EXPECT_TRUE(isLoaded<frmInertiaTAV>());
    ASSERT_TRUE(isLoaded<frmVImage>());
    EXPECT_EQ(&form<frmVImage>(), &v);
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.Picture2.grab().toImage(), vue);
    EXPECT_EQ(v.Caption(), nomImage);
    EXPECT_FALSE(v.CadreObjet.isHidden());
  }
}

namespace {
// Notes whether the image view showed the picture named `image` when each
// message box came up.
struct DialoguesVueNotee : ScriptedDialogs {
  QString image;
  std::vector<bool> vueMontree;
  int msgBox(const QString& texte, int style, const QString& titre) override {
    vueMontree.push_back(isLoaded<frmVImage>() && form<frmVImage>().Visible() && form<frmVImage>().Caption() == image &&
                         FeuAllume(FeuOrange));
    return ScriptedDialogs::msgBox(texte, style, titre);
  }
};
}  // namespace

// A JPEG whose decoder reported something but made nothing up opens as any
// picture; once it is on the screen the user is told what the decoder said.
// One whose bytes the standard allows opens without a word.
TEST_F(ImageCommands, AJpegWithADecoderReportOpensThenSaysIt) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  DialoguesVueNotee d;
  d.onUnexpected = dialogs.onUnexpected;
  SetDialogBackend(&d);
  const QString dossier = QStringLiteral(ZEL_TESTS_DIR "/imaging/fixtures/");
  d.answerFile(dossier + "jpeg_baseline.jpg");
  f.mnuOuvrir.Press();
  ASSERT_EQ(Xmax, 160);
  EXPECT_EQ(d.shown.size(), 1u);  // the file dialog alone
  const Arr2<Pixel24> intacte = Image;

  // Fill bytes before the restart markers are no quirk: nothing to report.
  d.shown.clear();
  d.answerFile(dossier + "jpeg_restart_fill_bytes.jpg");
  f.mnuOuvrir.Press();
  EXPECT_EQ(f.LabelNomImage.Caption(), "jpeg_restart_fill_bytes.jpg");
  EXPECT_TRUE(Image == intacte);
  EXPECT_EQ(d.shown.size(), 1u);

  bool anglais = false;
  for (const JpegAvecRapport& c : kJpegIntactsAvecRapport) {
    SCOPED_TRACE(c.fichier);
    SetAnglais(anglais = !anglais);
    d.image = QString::fromUtf8(c.fichier);
    d.shown.clear();
    d.vueMontree.clear();
    d.answerFile(dossier + c.fichier);
    f.mnuOuvrir.Press();
    EXPECT_EQ(Xmax, 160);
    EXPECT_EQ(Ymax, 48);
    EXPECT_TRUE(Image == intacte);
    EXPECT_EQ(f.LabelNomImage.Caption(), c.fichier);
    EXPECT_TRUE(FeuAllume(FeuOrange));
    ASSERT_EQ(d.shown.size(), 2u);  // the file dialog, then the decoder's report
    EXPECT_EQ(d.shown[1].text, TexteImageDouteuse(FormatImage::JPEG, QString::fromUtf8(anglais ? c.en : c.fr).split('\n')));
    EXPECT_EQ(d.shown[1].style, vbExclamation);
    EXPECT_EQ(d.vueMontree, std::vector<bool>{true});
  }
  SetDialogBackend(&dialogs);
}

// The open dialog is shared with every file command of the main window: it
// starts with no name, in the folder of the last file chosen, so that the
// name of a session is never offered as a picture nor a typed path added
// to it; the session dialogs keep their own start.
TEST_F(ImageCommands, TheOpenDialogStartsWithNoNameInTheLastFolder) {
  frmZEL& f = demarre();
  const QString dossier = TempDir();
  const QString image = dossier + "/disques.bmp";
  ASSERT_EQ(compteDeuxDisques(f, image), 2);
  ASSERT_TRUE(QDir().mkpath(dossier + "/travail"));
  const QString session = dossier + "/travail/gravel.zel";
  dialogs.answerFile(session);
  f.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFileInfo::exists(session));

  // Cancelled, then answered: both times no name, in the session's folder.
  for (bool annule : {true, false}) {
    SCOPED_TRACE(annule);
    dialogs.shown.clear();
    dialogs.answerFile(annule ? std::nullopt : std::optional<QString>(image));
    f.mnuOuvrir.Press();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.front().kind, "open");
    EXPECT_EQ(dialogs.shown.front().file.fileName, "");
    EXPECT_EQ(dialogs.shown.front().file.initDir, dossier + "/travail");
  }
  EXPECT_EQ(f.LabelNomFichier.Caption(), image);

  dialogs.shown.clear();
  dialogs.answerFile(std::nullopt);
  f.mnuOuvrirZEL.Press();
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.front().file.initDir, "");
}
