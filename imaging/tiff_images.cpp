/*
 * Reads a TIFF file in two steps and writes one. LectureFormatTIFF parses the directory through
 * AnalyseFormatTIFF and keeps the result in `derniere`. It puts the dump into the frmFormat window
 * and copies size, samples, offset and colour map into the globals. ChargeImageTIFF then refuses
 * unless that state describes an accepted file, and reads rows strip by strip into Bitmap_image
 * and Carte. EnregistreImageTIFF writes the header and then each row through FichierSur, checking
 * the total length at the end. TiffLigne is the row buffer shared by both directions and is shrunk
 * to one byte after each use.
 */
#include "imaging/tiff_images.h"

#include <QFile>
#include <algorithm>
#include <limits>

#include "imaging/image_file.h"
#include "imaging/frmFormat.h"
#include "imaging/lut.h"
#include "imaging/pixels.h"
#include "imaging/tiff.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "shared/errors.h"
#include "imaging/frmDecompte.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

// These globals carry the parse between LectureFormatTIFF and ChargeImageTIFF, and the reset
// clears them all; a TiffCanaux of 0 makes ChargeImageTIFF refuse.
int32_t TiffCanaux = 0;
uint32_t TiffOffset = 0;
int16_t TiffAPalette = 0;
Arr1<int32_t> TiffColorMap(0, 768);
std::vector<uint8_t> TiffLigne(1);

namespace {

// The directory of the last file read, for its pixel rows.
TiffFormat derniere;
// Stays null until SetLienFryVisible is called, and EnregistreImageTIFF treats null as a window
// that is not shown.
std::function<bool()> fryVisible;

ZEL_ON_RESET([] {
  TiffCanaux = 0;
  TiffOffset = 0;
  TiffAPalette = 0;
  TiffColorMap.fill(0);
  TiffLigne.assign(1, 0);
  derniere = TiffFormat{};
  fryVisible = nullptr;
});

constexpr int32_t kErrFichierIntrouvable = 53;
constexpr int32_t kErrAccesFichier = 75;
constexpr int32_t kErrFinFichier = 62;

// The progress window ends with its caption "-".
struct Tiret {
  // Runs when the enclosing block ends, including when a RuntimeError leaves it, so the caption is
  // reset on failure too.
  ~Tiret() { form<frmDécompte>().Label1.setCaption(QStringLiteral("-")); }
};

// A failed open is reported as 53 when the file does not exist and as 75 otherwise, each with its
// file name.
void ouvre(QFile& f, const char* source) {
  if (f.open(QIODevice::ReadOnly)) return;
  const bool absent = !f.exists();
  throw RuntimeError(absent ? kErrFichierIntrouvable : kErrAccesFichier, QString::fromLatin1(source),
                     (absent ? Lang("Fichier introuvable : ", "File not found: ")
                             : Lang("Accès au fichier impossible : ", "Path/File access error: ")) +
                         f.fileName());
}

// Clamps a size to the int32 range of Xmax and Ymax, so 3000000000 becomes 2147483647.
int32_t enInt32(uint32_t v) { return int32_t(std::min<uint32_t>(v, uint32_t(std::numeric_limits<int32_t>::max()))); }

}  // namespace

void SetLienFryVisible(std::function<bool()> visible) { fryVisible = std::move(visible); }

int16_t LectureFormatTIFF(const QString& path) {
  frmFormat& fenetre = form<frmFormat>();
  fenetre.RTB.setText_(QString());
  QFile f(path);
  ouvre(f, "LectureFormatTIFF");
  // Cleared before parsing so that a file not shown leaves zero sizes and no offset behind.
  Xmax = Ymax = 0;
  TiffOffset = 0;
  fenetre.setCaption(QStringLiteral("Format TIFF"));

  derniere = AnalyseFormatTIFF(f, path);
  f.close();
  const TiffFormat& t = derniere;
  fenetre.RTB.setText_(t.vidage);
  // With no dump window to show, the messages are not displayed and TiffCanaux is set to 0, which
  // makes a later ChargeImageTIFF refuse.
  if (!t.montre) {
    TiffCanaux = 0;
    return t.statut;
  }

  Xmax = enInt32(t.largeur);
  Ymax = enInt32(t.hauteur);
  // -1 stands for true in this flag.
  TiffAPalette = t.aPalette ? int16_t(-1) : int16_t(0);
  if (t.aPalette)
    for (int i = 0; i < 768; ++i) TiffColorMap(i) = t.colorMap[size_t(i)];
  for (const TiffMessage& m : t.messages) MsgBox(m.texte, m.style);
  TiffCanaux = t.canaux;
  TiffOffset = t.offset;
  fenetre.Show();
  fenetre.Refresh();
  return t.statut;
}

void ChargeImageTIFF(const QString& path) {
  // After a reset, `derniere` has status 0, so loading without a fresh accepted parse fails here.
  if (derniere.statut <= 0 || TiffCanaux != derniere.canaux)
    throw RuntimeError(kErrAccesFichier, QStringLiteral("ChargeImageTIFF"),
                       Lang("Aucun fichier TIFF accepté", "No accepted TIFF file"));
  {
    Progress progres(ProgressPlace::UnderMain, true);
    Tiret tiret;
    progres.setMax(Ymax);
    progres.caption(QStringLiteral("initialisation"));
    AlloueTableauxImage();
    ObjetsOK = false;
    niobj = 0;
    TiffLigne.assign(size_t(TiffCanaux) * size_t(Xmax), 0);
    progres.caption("Charge et formate l'image TIFF", "Load and format TIFF image");

    QFile f(path);
    ouvre(f, "ChargeImageTIFF");
    // The red, green and blue thirds of the map go into the Pixel24 fields in reverse order,
    // starting with the blue third at i + 512.
    if (TiffCanaux == 1 && TiffAPalette) {
      for (int i = 0; i <= 255; ++i)
        PaletteLegende(i) = Pixel24{uint8_t(TiffColorMap(i + 512)), uint8_t(TiffColorMap(i + 256)), uint8_t(TiffColorMap(i))};
      CalculPalette(kPaletteLegende);
    }
    // A file without a colour map holds grey levels: they are read as such,
    // whatever colours the legend palette holds from the last staining.
    Pixel24 palette[256];
    for (int i = 0; i <= 255; ++i)
      palette[i] = TiffCanaux == 1 && !TiffAPalette ? Pixel24{uint8_t(i), uint8_t(i), uint8_t(i)} : PaletteLegende(i);
    for (int32_t y = 0; y < Ymax; ++y) {
      progres.setValue(y);
      // The directory said every row is in the file: one missing now means
      // the file changed since, and no row is made up for it.
      if (!LitLigneTIFF(f, derniere, uint32_t(y), TiffLigne.data())) {
        // The buffer is shrunk before throwing, as it is on success.
        TiffLigne.assign(1, 0);
        throw RuntimeError(kErrFinFichier, QStringLiteral("ChargeImageTIFF"),
                           TexteImageRefusee(FormatImage::TIFF, RefusImage::Incomplet,
                                             Lang("ligne %1 absente", "row %1 missing").arg(y)));
      }
      ConvertitLigneTIFF(TiffLigne.data(), TiffCanaux, Xmax, palette, Bitmap_image.row(y), Carte.row(y));
    }
    progres.setValue(Ymax);
    f.close();
    TiffLigne.assign(1, 0);
    // Image is copied from Bitmap_image only after every row has been read.
    Image = Bitmap_image;
    form<frmFormat>().Hide();
  }
}

bool EnregistreImageTIFF(int16_t kind, const QString& path) {
  // Kind 0..3 selects the centre-to-centre picture, above 3 the object map, and below 0 RGB.
  const bool fry = kind >= 0 && kind <= 3, carte = kind > 3;
  if (fry && !(fryVisible && fryVisible())) {
    MsgBox(Lang("Faire Centre-centre", "Calculate Center-center"), vbCritical);
    return false;
  }
  // The centre-to-centre size comes from its array bounds, so lo1 = 0 and hi1 = 99 give 100
  // columns.
  const int64_t largeur = fry ? int64_t(BitmapFry.hi1()) - BitmapFry.lo1() + 1 : Xmax;
  const int64_t hauteur = fry ? int64_t(BitmapFry.hi2()) - BitmapFry.lo2() + 1 : Ymax;
  const int echantillons = kind < 0 ? 3 : 1;
  if (largeur <= 0 || hauteur <= 0 || (!fry && (Bitmap_image.empty() || Carte.empty()))) {
    MsgBox(Lang("Pas d'image en mémoire", "No image in memory"), vbInformation);
    return false;
  }
  Pixel24 palette[256];
  if (fry) {
    // LUT values are clamped to a byte, and column 2 fills the first Pixel24 field.
    auto octet = [](int16_t v) { return uint8_t(std::clamp<int>(v, 0, 255)); };
    for (int i = 0; i <= 255; ++i) palette[i] = Pixel24{octet(TabLUT(i, 2)), octet(TabLUT(i, 1)), octet(TabLUT(i, 0))};
  } else if (carte) {
    for (int i = 0; i <= 255; ++i) palette[i] = PaletteLegende(i);
  }

  bool reussi = false;
  QString raison;
  {
    Progress progres(ProgressPlace::Centred, true);
    Tiret tiret;
    // Row indexes run from 0 to hauteur - 1, so the maximum is that last index.
    progres.setMax(int(std::min<int64_t>(hauteur - 1, std::numeric_limits<int>::max())));
    progres.caption("Enregistrement de l'image", "Save image ");
    // The file replaces the old one only once it is complete.
    FichierSur f(path);
    const uint64_t octets = uint64_t(largeur) * uint64_t(hauteur) * uint64_t(echantillons);
    // The larger header bound is used for both kinds, so every offset fits in 32 bits; for
    // example, 40000 × 40000 × 3 bytes is refused.
    if (octets > std::numeric_limits<uint32_t>::max() - kTiffDebutPalette) {
      raison = Lang("Image trop grande pour un fichier TIFF", "Image too large for a TIFF file");
    } else if (f.ouvre()) {
      TiffLigne.assign(size_t(largeur) * size_t(echantillons), 0);
      const QByteArray entete =
          EnteteTIFF(uint32_t(largeur), uint32_t(hauteur), echantillons, kind < 0 ? nullptr : palette);
      reussi = f.ecrit(entete);
      const auto n = qint64(TiffLigne.size());
      const auto* ligne = reinterpret_cast<const char*>(TiffLigne.data());
      // The loop stops at the first failed write.
      for (int32_t y = 0; reussi && y < hauteur; ++y) {
        progres.setValue(y);
        if (kind < 0)
          LigneRVB(Bitmap_image.row(y), int32_t(largeur), TiffLigne.data());
        else if (carte)
          LigneCarte(Carte.row(y), int32_t(largeur), niobj, TabPalette, TiffLigne.data());
        else
          LigneFry(BitmapFry.row(BitmapFry.lo2() + y), int32_t(largeur), TiffLigne.data());
        reussi = f.ecrit(ligne, n);
      }
      // The written length must equal the header plus all pixel bytes; RGB at 100 × 50 gives 164 +
      // 15000.
      reussi = reussi && f.valide(entete.size() + qint64(octets));
    }
    // The size refusal keeps its own reason, and only otherwise is the file's reason used.
    if (!reussi && raison.isEmpty()) raison = f.raison();
    TiffLigne.assign(1, 0);
  }
  if (!reussi)
    MsgBox(AvecRaison(Lang("Impossible d'enregistrer l'image .TIF", "Cannot save image .TIF") + QStringLiteral("\r\n") + path,
                      raison),
           vbCritical);
  return reussi;
}

}  // namespace zel
