/*
 * Turns the shared analysis state and the control values into the session file's fields, then
 * writes them. SauveSession reads the installed windows and forces a filter selection. It builds a
 * SessionData with SessionDataFromState and streams it through EncodeSession into a FichierSur.
 * Meanwhile WriterProgress moves one progress bar through the image and map rows, the object rows
 * and the intercept angles. EnregistreSessionCommande is the interactive entry point: it asks
 * about stale results, proposes a name, shows the save dialog and then calls SauveSession.
 */
#include "workfiles/session_writer.h"

#include <algorithm>

#include "imaging/helpers.h"
#include "intercepts/count_state.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {

// A typed number, or 0 ("not given") when the box holds none.
double BoxNumber(const QString& text) {
  QString t = ConvertitDecimale(text);
  return IsNumeric(t) ? Val(t) : 0.0;
}

// After CRound, fits the count into 32 bits: NaN or values below the int32 range give 0, and
// values above it are capped at 2147483647.
int32_t CountValue(double v) {
  double r = CRound(v);
  if (!(r >= -2147483648.0)) return 0;
  return r > 2147483647.0 ? 2147483647 : int32_t(r);
}

class WriterProgress : public SessionObserver {
 public:
  explicit WriterProgress(Progress& p) : p_(p) {}
  void imageRow(int y) override { p_.setValue(y); }
  // Map rows follow the image rows on the same bar, so with Ymax 500 map row 10 shows as 510; the
  // maximum of 2 * Ymax + 2 * niobj set in SauveSession covers both.
  void mapRow(int y) override { p_.setValue(Ymax + y); }
  void objectRows(int n) override {
    // Each later section re-ranges the bar: objects to n + 2 steps, the intercept tables to 180
    // steps.
    p_.setMax(n + 2);
    p_.caption("Enregistrement des tableaux", "Save tables ");
  }
  void objectRow(int i) override { p_.setValue(i); }
  void interceptTables() override {
    p_.setMax(180);
    p_.caption("Enregistrement des tableaux d'intercepts", "Save tables intercepts");
  }
  void interceptAngle(int k) override { p_.setValue(k); }

 private:
  Progress& p_;
};

}  // namespace

SessionData SessionDataFromState(const SessionSettings& s) {
  SessionData d;
  // The product is taken in 64 bits so a large Xmax * Ymax cannot overflow int; a zero dimension
  // means no image.
  d.hasImage = int64_t(Xmax) * Ymax > 0;
  d.unitCode = SessionUnitCode(s.unite);
  d.scaleText = s.TextEch;
  d.imageName = s.LabelNomImage;
  d.imagePath = s.LabelNomFichier;
  d.xmax = Xmax;
  d.ymax = Ymax;
  d.width = BoxNumber(s.TextColonnes);
  d.title = s.txtTitre;
  // Highest enabled phase slot, or -1 when none is enabled; it sets the intercept row count below
  // when no mask is used.
  int lastDefined = -1;
  for (int i = 0; i < 8; ++i) {
    if (s.chkPhaseEnabled[size_t(i)]) {
      d.phaseNames[size_t(i)] = s.txtPhase[size_t(i)];
      d.phaseColours[size_t(i)] = ColourValue(PalettePhases(i));
      lastDefined = i;
    } else {
      // Disabled slots are marked by kSessionNoPhase instead of a colour, and their name is not
      // set.
      d.phaseColours[size_t(i)] = kSessionNoPhase;
    }
  }
  // Only addresses are stored, so Image and Carte must stay unchanged until the encoding has
  // finished.
  d.imageSrc = &Image;
  d.carteSrc = &Carte;
  for (size_t i = 0; i < 4; ++i) d.margins[i] = BoxNumber(s.marges[i]);
  d.axisFlag = s.chkXY ? 1 : 0;
  d.axisAngle = BoxNumber(s.txtXo);
  d.axisY = s.cmbYo;

  d.hasObjects = niobj > 0;
  if (d.hasObjects) {
    d.niobj = niobj;
    d.facteurSurface = FacteurSurface;
    // The mask flag is set whenever the mask list has a selection above entry 0.
    d.codeMode = PackCodeMode(s.Combo4 > 0, NomaxPhase, s.Check3);
    d.boundaryFlag = s.Check4 ? 1 : 0;
    // Phase rows 0 to 8 and columns 1 to 5, with each column shifted down by one into its
    // zero-based slot.
    for (int i = 0; i <= 8; ++i)
      for (int c = 1; c <= 5; ++c) d.tabPhases[size_t(i)][size_t(c - 1)] = TabPhases(i, c);
    // Rows 1 to niobj + 2, each with columns 0 to 25: niobj 10 gives 12 * 26 = 312 values.
    d.objects.assign(size_t(niobj + 2) * 26, 0.0);
    for (int i = 1; i <= niobj + 2; ++i)
      for (int c = 0; c <= 25; ++c) d.object(i, c) = TabObjets(i, c);
    d.csdSampling = s.CSDsampling;
    d.csdHcm = s.CSDHcm;
    d.classMin = BoxNumber(s.txtClassMin);
    d.classMax = BoxNumber(s.txtClassMax);
  }

  d.hasIntercepts = CSDLmax > 0;
  if (d.hasIntercepts) {
    d.nomaxPhaseCount = std::clamp(NomaxPhase, -1, 8);
    for (int q = 0; q <= 8; ++q) d.npix[size_t(q)] = CountValue(NpixPhase(q));
    d.pasAngle = int16_t(std::clamp(PasAngle, 0, 180));
    // The spacing of the count that filled the tables.
    d.interligne = int16_t(std::clamp<int>(Interligne, 1, 10));
    d.npixCadre = CountValue(NpixCadre);
    d.filter = std::max(0, s.ComboC1);
    // The class-width text is twice the list index plus two, so text "4" gives 0 and "28" gives
    // 24.
    d.classWidth = CRound(BoxNumber(s.tabCsdPasCSD)) - 4;
    // The class count is capped at 128, so each histogram holds at most 129 classes (0..csdLmax).
    d.csdLmax = std::min(CSDLmax, 128);
    d.classMinI = BoxNumber(s.txtClassMinI);
    d.classMaxI = BoxNumber(s.txtClassMaxI);
    // The rows per angle are those the reader rebuilds from the phases written:
    // the mask's slot when the object section carries a mask, else the last
    // defined slot + 1. Rows beyond the counted ones are written empty.
    int rows = d.hasObjects && s.Combo4 > 0 ? NomaxPhase : lastDefined + 1;
    d.phaseRows = std::clamp(rows, 0, 9);
    d.tableClasses = d.csdLmax + 1;
    d.sizeInterceptTables();
    // Copies only rows that both the count filled and phaseRows writes; any others stay as
    // sizeInterceptTables left them.
    const int counted = std::min(NbmaxPhases + 1, d.phaseRows);
    for (int a = 0; a < d.angleCount(); ++a) {
      // Angle slot a reads the count at angle a * pasAngle, so a step of 5 reads angles 0, 5, 10
      // and so on.
      const int k = a * d.pasAngle;
      d.nbLignes[size_t(a)] = NbLignes(k);
      for (int q = 0; q < counted; ++q) {
        d.nInter[d.row(a, q)] = NInter(q, k);
        d.ecartInter[d.row(a, q)] = EcartInter(q, k);
        for (int c = 0; c <= d.csdLmax; ++c) d.hist(a, q, c) = HistoInter(q, k, c);
      }
    }
  }

  d.expDirection = ExpDirection;
  d.expPendage = ExpPendage;
  d.expGroupe = ExpGroupe;
  d.expFormat = ExpFormat;
  d.expSousPop = ExpSousPop;
  d.expMoyenne = ExpMoyenne;
  d.expPoids = ExpPoids;
  d.expLegende = ExpLegende;
  d.expXi = ExpXi;
  d.expYi = ExpYi;
  return d;
}

bool SauveSession(const QString& path) {
  // Checked before any window is read, so an empty session touches neither the windows nor the
  // file.
  if (niobj == 0 && CSDLmax == 0) {
    MsgBox(Lang("Il n'a pas de travail d'TAV a enregistrer", "There is no ZEL work to save"), vbInformation);
    return false;
  }
  SessionWindows& w = CurrentSessionWindows();
  SessionSettings s = w.read();
  // A negative ComboC1 means the list has no selection; the control is set to entry 0 as well, so
  // the file and the window agree.
  if (s.ComboC1 < 0) {
    w.selectDefaultFilter();
    s.ComboC1 = 0;
  }
  SessionData d = SessionDataFromState(s);

  QString error;
  bool ok = false;
  {
    Progress p(ProgressPlace::Centred);
    p.setMax(2 * Ymax + 2 * niobj);
    p.caption("Sauve une session ZEL", "Save ZEL work ");
    WriterProgress obs(p);
    FichierSur f(path);
    // Short-circuits: a failed open skips the encoding, and a failed write skips valide; whenever
    // ok is false the reason is taken from the file.
    ok = f.ouvre() && EncodeSession(d, [&](const char* b, qsizetype n) { return f.ecrit(b, n); }, &obs) && f.valide();
    if (!ok) error = f.raison();
    p.caption(QStringLiteral("-"));
  }
  if (!ok) {
    MsgBox(AvecRaison(Lang("La session ZEL n'a pas pu être enregistrée :\n", "The ZEL work could not be saved:\n") + path,
                      error),
           vbCritical);
    return false;
  }
  MsgBox(Lang("Fin de l'enregistrement du fichier ZEL", "End of ZEL file saving"), vbOKOnly);
  return true;
}

std::optional<QString> EnregistreSessionCommande() {
  // With no image loaded, the command ends without a message.
  if (Xmax == 0 || Ymax == 0) return std::nullopt;
  // A dark green lamp while objects exist, or a dark cyan lamp while intercept tables exist, asks
  // before saving; any answer other than OK ends the command.
  if (!FeuAllume(FeuVert) && niobj > 0) {
    int a = MsgBox(Lang("Enregistrer ce travail sans mis à jour des moments d'inertie ? ",
                        "Save this work without updating inertia tensor ? "),
                   vbOKCancel);
    if (a != vbOK) return std::nullopt;
  }
  if (!FeuAllume(FeuCyan) && CSDLmax > 0) {
    int a = MsgBox(Lang("Enregistrer ce travail sans mis à jour des intercepts ? ",
                        "Save this work without updating intercepts ? "),
                   vbOKCancel);
    if (a != vbOK) return std::nullopt;
  }
  SessionWindows& w = CurrentSessionWindows();
  SessionSettings s = w.read();
  QString proposed;
  // An earlier session name of two or more characters wins. Otherwise the last four characters of
  // the image path are replaced by .zel, so img.tif becomes img.zel.
  if (s.lblFichierZEL.size() >= 2) {
    proposed = s.lblFichierZEL;
  } else if (s.LabelNomFichier.size() > 4) {
    proposed = s.LabelNomFichier.left(s.LabelNomFichier.size() - 4) + QStringLiteral(".zel");
  } else {
    // A path too short to hold an extension: offer the name as it is.
    proposed = s.LabelNomFichier + QStringLiteral(".zel");
  }
  CommonDialog& cd = w.dialog();
  cd.CancelError = false;
  cd.FileName = proposed;
  cd.DialogTitle = Lang("Enregistrement du fichier ZEL", "Save ZEL");
  cd.Filter = Lang("ZEL (*.zel)|*.zel|Tout fichier (*.*)|*.*", "ZEL (*.zel)|*.zel|Any file (*.*)|*.*");
  cd.FilterIndex = 1;
  cd.Flags = 2107394;
  if (!cd.ShowSave()) return std::nullopt;
  QString path = cd.FileName;
  // A failed write returns no path, so the caller shows nothing.
  if (!SauveSession(path)) return std::nullopt;
  return path;
}

}  // namespace zel
