#include "workfiles/images.h"

#include <QFileInfo>
#include <new>

#include "imaging/dib.h"
#include "imaging/image_file.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/tiff_images.h"
#include "imaging/pixels.h"
#include "imaging/tiff.h"
#include "imaging/image_view.h"
#include "imaging/progress.h"
#include "platform/dialogs.h"
#include "shared/errors.h"
#include "imaging/frmVide.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "spatial/frmFryStat.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"
#include "workfiles/work_windows.h"

namespace zel {

namespace {

LiensCommandesImage liens;
ZEL_ON_RESET([] { liens = LiensCommandesImage{}; });

template <class F, class... A>
void appelle(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// After a read that failed half-way: no image at all rather than an empty
// picture taken for a loaded one, nor the raw-image window still showing
// the refused one.
void SansImage() {
  // The arrays go first: memory may be short.
  Xmax = Ymax = Xpad = 0;
  Image = Arr2<Pixel24>();
  Bitmap_image = Arr2<Pixel24>();
  Carte = Arr2<int32_t>();
  unloadForm<frmImage>();
  ObjetsOK = false;
  niobj = 0;
  nobjsel = 0;
  EffaceIntercepts();
}

QString texteErreur(const RuntimeError& e) {
  return Lang("Erreur ", "Error ") + QString::number(uint32_t(e.number), 16).toUpper() + QStringLiteral(" (") +
         e.source + QStringLiteral(")\r\n") + e.description;
}

// TIFF files are read by the system's own reader: LectureFormatTIFF shows
// the dump and the reasons of a refusal and returns the channel count; only
// for 1 or 3 can ChargeImageTIFF fill the arrays. The sizes it reads from
// the tags are returned, the current ones left in place. False when the
// file is refused or cannot be opened.
bool LitFormatTIFF(const QString& path, int32_t& xmax, int32_t& ymax) {
  const int32_t x0 = Xmax, y0 = Ymax;
  int16_t statut = 0;
  try {
    statut = LectureFormatTIFF(path);
  } catch (const RuntimeError& e) {
    Xmax = x0;
    Ymax = y0;
    MsgBox(TexteImageRefusee(FormatImage::TIFF, RefusImage::Illisible, e.description), vbCritical);
    return false;
  } catch (const std::bad_alloc&) {
    // A directory's tables are read whole.
    Xmax = x0;
    Ymax = y0;
    MsgBox(TexteImageRefusee(FormatImage::TIFF, RefusImage::Memoire), vbCritical);
    return false;
  }
  xmax = Xmax;
  ymax = Ymax;
  Xmax = x0;
  Ymax = y0;
  if (statut == kTiffTropEntrees) {
    // The reader says nothing of a directory it does not read.
    MsgBox(Lang("Fichier TIFF non lu : plus de 100 entrées dans son répertoire",
                "TIFF file not read: more than 100 entries in its directory"),
           vbExclamation);
  }
  return statut == kTiffGris || statut == kTiffRVB;
}

// Any other picture is checked and decoded (JPEG by libjpeg, BMP, GIF and
// PNG by the platform); a file refused on the way is reported with its
// format and the reason.
PictureLue LitImageNonTIFF(const QString& path) {
  PictureLue lue = LitPicture(path);
  if (lue.image.isNull()) MsgBox(lue.message, vbCritical);
  return lue;
}

// TIFF files are written by the system's own writer (-1 for Bitmap_image,
// 10 for the object map), which reports its own failures.
bool EcritImageTIFF(int mode, const QString& path) { return EnregistreImageTIFF(int16_t(mode), path); }

// The end of every open, cancelled or not.
void finCommune() {
  frmVImage& v = form<frmVImage>();
  v.DisqueMesure.hide();
  v.CadreFenetre.hide();
  v.CadreObjet.hide();
  v.CadreObjetW.hide();
  appelle(liens.finOuverture);
}

QString derniersCaracteres(const QString& nom) { return nom.right(3); }

// A name the TIFF writer takes: one ending in "tif", or with the extension
// "tiff", in any case (ExtImage keeps the last three characters, "iff" for
// such a name, which would otherwise write BMP data under it).
bool NomTIFF(const QString& nom) {
  return derniersCaracteres(nom).toLower() == QLatin1String("tif") ||
         QFileInfo(nom).suffix().compare(QLatin1String("tiff"), Qt::CaseInsensitive) == 0;
}

}  // namespace

LiensCommandesImage& LiensImage() { return liens; }

void OuvrirImage(CommonDialog& cdg) {
  // The object rectangles of the view are hidden at the end of an open or a
  // cancel (finCommune), not before: a refused file leaves the view as it was.
  cdg.CancelError = true;
  cdg.DialogTitle = Lang("Ouvre et formate l'image", "Open and format image");
  // PNG comes last, so that the other entries keep their numbers.
  // Both spellings of the TIFF and JPEG extensions.
  cdg.Filter = Lang("Bitmap (*.bmp)|*.bmp|TIFF (*.tif;*.tiff)|*.tif;*.tiff|GIF (*.gif)|*.gif|Jpeg (*.jpg;*.jpeg)|*.jpg;*.jpeg"
                    "|Tout fichier (*.*)|*.*|PNG (*.png)|*.png",
                    "Bitmap (*.bmp)|*.bmp|TIFF (*.tif;*.tiff)|*.tif;*.tiff|GIF (*.gif)|*.gif|Jpeg (*.jpg;*.jpeg)|*.jpg;*.jpeg"
                    "|Any file (*.*)|*.*|PNG (*.png)|*.png");
  if (ExtImage == QLatin1String("tif")) cdg.FilterIndex = 2;
  else if (ExtImage == QLatin1String("gif")) cdg.FilterIndex = 3;
  else if (ExtImage == QLatin1String("jpg")) cdg.FilterIndex = 4;
  else if (ExtImage == QLatin1String("png")) cdg.FilterIndex = 6;
  else cdg.FilterIndex = 1;
  cdg.Flags = cdlOFNLongNames | cdlOFNFileMustExist | cdlOFNPathMustExist;
  cdg.DefaultExt = QStringLiteral(".bmp");
  // The name box starts empty: the dialog is shared, and the name the last
  // command chose (a session, a saved picture) would be taken for a picture
  // to open, a typed path added to it. The dialog still opens in that
  // name's folder; the other commands keep their own starting folder.
  const QString nomPrecedent = cdg.FileName;
  struct DossierRendu {
    CommonDialog& cdg;
    QString dossier;
    ~DossierRendu() { cdg.InitDir = dossier; }
  } rendu{cdg, cdg.InitDir};
  if (QFileInfo(nomPrecedent).isAbsolute()) cdg.InitDir = QFileInfo(nomPrecedent).absolutePath();
  cdg.FileName.clear();
  try {
    cdg.ShowOpen();
  } catch (const RuntimeError& e) {
    if (e.number != kErrCancel) throw;
    cdg.FileName = nomPrecedent;
    appelle(liens.decocheRecents);
    FeuxAucunResultat();
    finCommune();
    return;
  }
  OuvertureImage(cdg.FileName);
}

bool OuvertureImage(const QString& path) {
  const BusyCommand occupe;
  ExtImage = derniersCaracteres(path);
  // The file is read first: one that cannot be read leaves the current
  // image, its view, its windows, its labels, its results and the recent
  // entries' check marks as they were. Its content, not its name, says
  // which reader takes it.
  const bool tiff = FormatFichierImage(path) == FormatImage::TIFF;
  int32_t xmax = 0, ymax = 0;
  QImage picture;
  QString avertissement;
  if (tiff) {
    if (!LitFormatTIFF(path, xmax, ymax)) return false;
  } else {
    PictureLue lue = LitImageNonTIFF(path);
    if (lue.image.isNull()) return false;
    picture = std::move(lue.image);
    avertissement = std::move(lue.avertissement);
  }

  // From here the previous work goes. Memory short at any step, its windows
  // closed, the arrays remade or the view built, leaves no image and the
  // red lamp, as a read that fails once the arrays are remade does.
  try {
    appelle(liens.decocheRecents);
    appelle(liens.videLibelles);
    DechargeFenetresTravail();
    unloadForm<frmFryStat>();
    unloadForm<frmImage>();
    unloadForm<frmVImage>();

    // A read that fails once the arrays are reallocated leaves no image and
    // the red lamp.
    try {
      if (tiff) {
        Xmax = xmax;
        Ymax = ymax;
        ChargeImageTIFF(path);
      } else {
        frmImage& brute = form<frmImage>();
        brute.Show();
        brute.PoseImage(std::move(picture));
        Surface& surface = brute.Picture2.surface();
        Xmax = int32_t(CRound(surface.ScaleWidth()));
        Ymax = int32_t(CRound(surface.ScaleHeight()));
        ChargeFormateImage();
      }
    } catch (const RuntimeError& e) {
      SansImage();
      FeuxAucunResultat();
      MsgBox(texteErreur(e), vbCritical);
      return false;
    }

    appelle(liens.nommeImage, path, QFileInfo(path).fileName());
    appelle(liens.activeCommandesImage);
    niobj = 0;
    nobjsel = 0;
    appelle(liens.desactiveResultats);
    // A new image has no intercept counts: their tables and their class
    // count go together, so that a later session save writes no stale counts.
    NpixPhase.fill(0);
    EffaceIntercepts();

    appelle(liens.montrePrincipale);
    unloadForm<frmVImage>();
    resumeNext(InitialiseVImage);
    resumeNext(RecadrageVImage);
    appelle(liens.initialiseCentreCentre);
    {
      frmVImage& v = form<frmVImage>();
      v.Show();
      v.Refresh();
    }

    FeuxImageEditee();
    finCommune();
  } catch (const std::bad_alloc&) {
    picture = QImage();
    SansImage();
    FeuxAucunResultat();
    MsgBox(Lang("Mémoire insuffisante pour cette image", "Not enough memory for this image"), vbCritical);
    return false;
  }
  // What the decoder reported of a picture it read whole, once the picture
  // is there to be looked at.
  if (!avertissement.isEmpty()) MsgBox(avertissement, vbExclamation);
  return true;
}

namespace {
// The image save dialog (it asks before replacing a file); the chosen path,
// or "" when cancelled. Either way ExtImage takes its last three characters.
// A name typed without extension takes the chosen filter's (tif, bmp), or
// `defaut` under "any file"; a session file is never written over.
QString DialogueEnregistrementImage(CommonDialog& cdg, const QString& filtre, const QString& defaut) {
  cdg.FileName.clear();
  cdg.CancelError = true;
  cdg.DialogTitle = Lang("Enregistrement de l'image", "Save image");
  cdg.Filter = filtre;
  cdg.FilterIndex = 1;
  cdg.Flags = cdlOFNLongNames | cdlOFNCreatePrompt | cdlOFNPathMustExist | cdlOFNOverwritePrompt;
  cdg.DefaultExt = defaut;
  QString nom;
  try {
    cdg.ShowSave();
    nom = cdg.FileName;
  } catch (const RuntimeError& e) {
    if (e.number != kErrCancel) throw;
  }
  ExtImage = derniersCaracteres(nom);
  if (QFileInfo(nom).suffix().compare(QLatin1String("zel"), Qt::CaseInsensitive) == 0) {
    MsgBox(Lang("Un fichier ZEL n'est pas une image : choisissez un autre nom",
                "A ZEL file is not an image: choose another name"),
           vbExclamation);
    return QString();
  }
  return nom;
}
}  // namespace

void EnregistrerImage(CommonDialog& cdg) {
  const QString nom = DialogueEnregistrementImage(
      cdg, Lang("TIFF (*.tif;*.tiff)|*.tif;*.tiff|Bitmap (*.bmp)|*.bmp|Tout fichier (*.*)|*.*",
                "TIFF (*.tif;*.tiff)|*.tif;*.tiff|Bitmap (*.bmp)|*.bmp|Any file (*.*)|*.*"),
      QString());
  if (nom.isEmpty()) return;
  if (NomTIFF(nom)) {
    EcritImageTIFF(-1, nom);
    return;
  }
  EnregistreImageBMP(nom);
}

bool EnregistreImageBMP(const QString& path) {
  if (!ImageEnMemoire()) return false;
  bool reussi = false;
  QString raison;
  try {
    frmImage& f = form<frmImage>();
    f.setWindowState(f.windowState() & ~Qt::WindowMinimized);
    f.surface().SetScaleMode(kScalePixels);
    f.Picture2.surface().SetScaleMode(kScalePixels);
    f.Picture2.AutoRedraw = true;
    f.Picture2.move(0, 0);
    f.Picture2.setPixelSize(Xmax, Ymax);
    const double cadre = HauteurCadreFenetre();
    double hauteur = f.Height(), largeur = f.Width();
    if (Ymax * double(kTwipsPerPixel) + cadre < ScreenHeightTwips() - cadre) hauteur = Ymax * double(kTwipsPerPixel) + cadre;
    if (Xmax * double(kTwipsPerPixel) + 120 < ScreenWidthTwips() - 120) largeur = Xmax * double(kTwipsPerPixel) + 120;
    f.Move(f.Left(), f.Top(), largeur, hauteur);
    f.Picture2.surface().Line(0, 0, Xmax, Ymax, RGB(250, 55, 55), true, true);
    // A picture whose transfer failed would be the bare box: nothing is written then.
    const bool transfere =
        resumeNext([&] { SetDIBPixels24Bit(f.Picture2.surface(), Bitmap_info, Bitmap_image); });
    f.Refresh();
    if (!transfere)
      raison = Lang("L'image n'a pas pu être transférée dans le dessin", "The image could not be transferred to the picture");
    reussi = transfere && EnregistrePictureBMP(f.Picture2.surface(), path, &raison);
    if (reussi) {
      f.Picture2.AutoRedraw = false;
      f.Hide();
    }
  } catch (const std::bad_alloc&) {
    reussi = false;
    raison = Lang("Mémoire insuffisante", "Not enough memory");
  }
  if (!reussi) SignaleEchecBMP(path, raison);
  return reussi;
}

void EnregistrerImagePalette(CommonDialog& cdg) {
  if (LegendeOK == kFalse) {
    MsgBox(Lang("Sélectionnez d'abord dans [Phases] une teinte d'objet )", "Select first in [Phases] a "));
    return;
  }
  const QString nom = DialogueEnregistrementImage(
      cdg, Lang("TIFF (*.tif;*.tiff)|*.tif;*.tiff|Tout fichier (*.*)|*.*", "TIFF (*.tif;*.tiff)|*.tif;*.tiff|Any file (*.*)|*.*"),
      QStringLiteral(".tif"));
  if (nom.isEmpty() || !NomTIFF(nom)) return;
  if (EcritImageTIFF(10, nom)) appelle(liens.fichierPalette, nom);
}

ZEL_INSTALL_HOOK(CrochetFinSegmentation(), [] {
  if (isLoaded<frmExportTriaxelid>()) form<frmExportTriaxelid>().Hide();
  appelle(LiensImage().desactiveResultats);
});

}  // namespace zel
