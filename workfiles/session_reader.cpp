/*
 * Loads a session file into the program's shared state and windows. ChargeSession maps the file
 * into memory, or reads it whole when mapping fails. DecodeSession then checks every field in
 * Check mode, while ReaderProgress turns its row callbacks into progress captions. Only on an Ok
 * status does AppliqueSession copy the fields into the globals and window settings, in this order:
 * image, object tables, intercept tables, export options. The file bytes must stay valid until
 * AppliqueSession returns, because the image rows are decoded from them there.
 */
#include "workfiles/session_reader.h"

#include <QFile>

#include "imaging/helpers.h"
#include "intercepts/count_state.h"
#include "platform/dialogs.h"
#include "shared/image_limit.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {

// Holds d by reference, so the intercept caption shows d.version as it stands when interceptTables
// is called, not when the observer is built.
class ReaderProgress : public SessionObserver {
 public:
  ReaderProgress(Progress& p, const SessionData& d) : p_(p), d_(d) {}
  void imageRows(int ymax) override {
    p_.caption("Alloc. mem. ", "Alloc. mem.");
    p_.setMax(ymax);
    p_.caption("Charge et formate l'image", "Load and format image ");
  }
  void imageRow(int y) override { p_.setValue(y); }
  void mapRows(int ymax) override {
    p_.caption("Charge la carte des objets", "Load object map ");
    p_.setMax(ymax);
  }
  void mapRow(int y) override { p_.setValue(y); }
  void objectRows(int n) override {
    p_.setMax(2 * n + 4);
    p_.caption("Chargement des tableaux", "Load tables ");
  }
  void objectRow(int i) override { p_.setValue(i); }
  void interceptTables() override {
    // The stored angles k run from 0 to 179, so 180 steps cover every interceptAngle value.
    p_.setMax(180);
    p_.caption(Lang("Lecture des tableaux d'intercepts ", "Load tables intercepts ") + QString::number(d_.version));
  }
  void interceptAngle(int k) override { p_.setValue(k); }

 private:
  Progress& p_;
  const SessionData& d_;
};

// Share of a count in per cent, one decimal (halves to even), locale form.
QString Percent(double count, double area) {
  // The negated test also rejects NaN, and a zero or negative area gives an empty label. Example:
  // count 250 and area 1000 give 100·250/1000 = 25.0, which is then formatted with a percent sign.
  if (!(area > 0)) return QString();
  return FormatGeneral(CRoundN(100.0 * count / area, 1)) + QStringLiteral("%");
}

void LoadProblem() {
  MsgBox(Lang("Un probleme est apparu lors du chargement de TAV", "A problem occures while loading ZEL"),
         vbInformation);
}

}  // namespace

// Expects d from a DecodeSession that returned Ok. d.image and d.carte are moved out. file and
// fileSize are used only when the rows were checked but not decoded.
void AppliqueSession(SessionData& d, Progress* progress, const char* file, size_t fileSize) {
  SessionWindows& w = CurrentSessionWindows();
  const int V = d.version;

  // Objects and counts are reset and the windows closed first, so a file without an Inertie
  // section leaves no objects from the previous session.
  niobj = 0;
  nobjsel = 0;
  CSDLmax = 0;
  FacteurSurface = 1.0;
  ObjetsOK = false;
  w.closeWindows();
  FeuxImageEditee();

  if (d.hasImage) {
    w.selectUnit(d.unitIndex);
    SessionSettings s = w.read();
    QString scale = ConvertitDecimale(d.scaleText);
    if (IsNumeric(scale) && Val(scale) > 0) s.TextEch = FormatGeneral(Val(scale));
    s.LabelNomImage = d.imageName;
    s.LabelNomFichier = d.imagePath;
    if (!d.imagePath.isEmpty()) ExtImage = d.imagePath.right(3);
    Xmax = d.xmax;
    Ymax = d.ymax;
    Xpad = PaddedWidth(Xmax);
    s.LabelColonnes = QString::number(Xmax);
    s.LabelLignes = QString::number(Ymax);
    double width = d.width > 0 ? d.width : 0.0;
    s.TextColonnes = width > 0 ? FormatGeneral(width) : QString();
    // Example: a width of 5.12 over 512 columns gives 0.01 per pixel and a pixel area of 0.0001. A
    // width that is not given makes the scale 0.
    Echelle = width / Xmax;
    s.lblEchelle = Format(Echelle, QStringLiteral("0.000000"));
    SurfPixel = Echelle * Echelle;
    s.txtTitre = d.title;
    // Tracks the highest defined slot, gaps included. Slots 0, 1 and 3 defined give 3, and no
    // defined slot gives -1.
    int last = -1;
    for (int i = 0; i < 8; ++i) {
      const int32_t c = d.phaseColours[size_t(i)];
      s.txtPhase[size_t(i)] = d.phaseNames[size_t(i)];
      const bool defined = c != kSessionNoPhase;
      s.chkPhaseEnabled[size_t(i)] = s.chkPhaseChecked[size_t(i)] = defined;
      Pixel24 p = defined ? SessionColourPixel(c) : kWhite;
      PalettePhases(i) = p;
      s.cmdPhaseCColour[size_t(i)] = ColourValue(p);
      s.cmdPhaseCTip[size_t(i)] =
          defined ? QStringLiteral("%1 %2 %3").arg(p.r).arg(p.g).arg(p.b) : s.cmdPhaseCTip[size_t(i)];
      if (defined) last = i;
    }
    NbmaxPhases = NomaxPhase = last;

    // Empty after a Check-mode reading such as ChargeSession's.
    if (d.image.empty()) {
      // Rows checked but not kept: decoded straight into the shared arrays,
      // whose memory is reused when the size allows.
      DecodeSessionRows(file, fileSize, d, Image, Carte);
    } else {
      Image = std::move(d.image);
      Carte = std::move(d.carte);
    }
    // The run coding never stores the last column; after a labelling it is
    // the map's border, so it is put back.
    if (d.hasObjects && Xmax >= 1)
      for (int y = 0; y < Ymax; ++y) Carte(Xmax - 1, y) = kCarteFond;
    if (progress) {
      progress->caption("Affiche image", "Display image");
      progress->setMax(Ymax);
    }
    Bitmap_image = Image;
    // From version 4 on, margins are reset to zero. Older files carry them in the intercept
    // section (see the V <= 3 branch below).
    if (V >= 4) s.marges.fill(QStringLiteral("0"));
    s.chkXY = d.axisFlag == 1;
    s.txtXo = FormatGeneral(d.axisAngle);
    s.cmbYo = d.axisY >= 1 ? 1 : 0;
    w.applyImage(s);
    w.showImage();
  }

  if (d.hasObjects) {
    SessionSettings s = w.read();
    niobj = d.niobj;
    if (V >= 5) {
      FacteurSurface = d.facteurSurface;
      // A masked slot m selects box entry m+1 and makes m the last phase row, with the counted
      // phases below it. Example: m = 3 gives Combo4 4, NomaxPhase 3 and NbmaxPhases 2.
      CodeModeValue cm = UnpackCodeMode(d.codeMode);
      s.Check3 = cm.grainMoy;
      s.Combo4 = cm.maskSlot >= 0 ? cm.maskSlot + 1 : 0;
      if (cm.maskSlot >= 0) {
        NomaxPhase = cm.maskSlot;
        NbmaxPhases = cm.maskSlot - 1;
      }
      s.Check4 = d.boundaryFlag == 1;
    } else {
      // Files before the mask existed have none.
      s.Combo4 = 0;
    }
    // Column 5 is copied only when the file holds it. Otherwise the current value of that column
    // is kept.
    for (int i = 0; i <= 8; ++i)
      for (int c = 1; c <= (d.tabPhasesCol5 ? 5 : 4); ++c) TabPhases(i, c) = d.tabPhases[size_t(i)][size_t(c - 1)];

    s.LabelMode.fill(QString());
    s.LabelObjets.fill(QString());
    s.LabelModeI.fill(QString());
    const double pixels = double(Xmax) * double(Ymax);
    // With a mask, the mask phase's share is taken over all pixels, and the analysed area then
    // excludes it. Example: 1,000,000 pixels with 200,000 masked give 20% and an area of 800,000.
    if (s.Combo4 != 0) {
      SurfAnalyse(0) = pixels;
      int k = TabPhases(NomaxPhase, 1);
      if (k >= 0) s.LabelMode[size_t(k)] = Percent(TabPhases(NomaxPhase, 3), SurfAnalyse(0));
      SurfAnalyse(0) = pixels - TabPhases(NomaxPhase, 3);
    } else {
      SurfAnalyse(0) = pixels * FacteurSurface;
    }
    // Column 1 is the label slot of the row, and a negative slot is skipped. When Check4 is set,
    // column 5 is added to the column 3 count.
    for (int i = 0; i <= NbmaxPhases; ++i) {
      int k = TabPhases(i, 1);
      if (k < 0) continue;
      double b = s.Check4 ? TabPhases(i, 5) : 0;
      s.LabelMode[size_t(k)] = Percent(TabPhases(i, 3) + b, SurfAnalyse(0));
      s.LabelObjets[size_t(k)] = QString::number(TabPhases(i, 4));
    }
    if (V == 7) {
      s.CSDsampling = d.csdSampling;
      s.CSDHcm = d.csdHcm;
      s.txtClassMin = FormatGeneral(d.classMin);
      s.txtClassMax = FormatGeneral(d.classMax);
    }
    w.applyObjects(s);

    // Capacity is ensured before filling. Rows 1 to niobj+2 are copied, with 26 columns each.
    AssureCapaciteObjets(niobj);
    TabObjets.fill(0.0);
    for (int i = 1; i <= niobj + 2; ++i)
      for (int c = 0; c <= 25; ++c) TabObjets(i, c) = d.object(i, c);
    ObjetsOK = true;
    w.objectsLoaded();
    AllumeFeu(FeuVert, true);
    AllumeFeu(FeuOrange, false);
  }

  // Intercept results are cleared first, whatever the file holds.
  CSDLmax = 0;
  AllumeFeu(FeuCyan, false);
  NpixPhase.fill(0.0);
  NInter.fill(0.0);
  EcartInter.fill(0.0);
  HistoInter.fill(0);
  w.clearIntercepts();

  // From version 2 on, the file's phase count replaces the one derived from the colours or the
  // mask.
  if (d.hasIntercepts) {
    SessionSettings s = w.read();
    AllumeFeu(FeuCyan, true);
    s.interceptButtons = true;
    for (int q = 0; q <= 8; ++q) NpixPhase(q) = d.npix[size_t(q)];
    if (V >= 2) NomaxPhase = d.nomaxPhaseCount;
    PasAngle = d.pasAngle;
    s.txtPasAngulaire = QString::number(PasAngle);
    Interligne = d.interligne;
    s.ComboC3 = d.interligne - 1;
    NpixCadre = d.npixCadre;
    // A zero frame count skips every percentage. chkTrame is set when the counted frame is not the
    // whole image.
    if (NpixCadre > 0) {
      s.chkTrame = NpixCadre != double(Xmax) * double(Ymax);
      if (s.Combo4 != 0 && NomaxPhase >= 0) {
        s.LabelModeI[size_t(NomaxPhase)] = Percent(NpixPhase(NomaxPhase), NpixCadre);
        SurfAnalyse(1) = NpixCadre - NpixPhase(NomaxPhase);
      } else {
        SurfAnalyse(1) = NpixCadre * FacteurSurface;
      }
      double total = 0;
      for (int i = 0; i <= NbmaxPhases; ++i) {
        double b = s.Check4 && niobj > 0 ? TabPhases(i, 5) : 0;
        s.LabelModeI[size_t(i)] = Percent(NpixPhase(i) + b, SurfAnalyse(1));
        total += NpixPhase(i);
      }
      // Slot 8 gets the sum of the counted phases 0 to NbmaxPhases.
      NpixPhase(8) = total;
      for (int i = NomaxPhase + 1; i <= 7; ++i) s.LabelModeI[size_t(i)].clear();
    }
    if (V <= 3)
      for (size_t i = 0; i < 4; ++i) s.marges[i] = FormatGeneral(d.margins[i]);
    s.ComboC1 = int(CRound(d.filter));
    // Example: a class width of 2 gives (2+4)/2−1 = 2, and a width of 4 gives 3.
    s.ComboPasCSD = int(CRound((d.classWidth + 4) / 2 - 1));
    if (V == 7) {
      s.txtClassMinI = FormatGeneral(d.classMinI);
      s.txtClassMaxI = FormatGeneral(d.classMaxI);
    }
    w.applyIntercepts(s);

    // Stored angle a lands at k = a·step. A step of 5 fills k = 0, 5 … 175, and version 1 fills
    // every k from 0 to 179.
    for (int a = 0; a < d.angleCount(); ++a) {
      const int k = a * d.angleStep();
      NbLignes(k) = d.nbLignes[size_t(a)];
      for (int q = 0; q < d.phaseRows; ++q) {
        NInter(q, k) = d.nInter[d.row(a, q)];
        EcartInter(q, k) = d.ecartInter[d.row(a, q)];
        for (int c = 0; c < d.tableClasses; ++c) HistoInter(q, k, c) = d.hist(a, q, c);
      }
    }
    CSDLmax = d.csdLmax;
    // The cyan lamp stays lit only when the loaded tables hold at least one class length.
    if (CSDLmax < 1) {
      AllumeFeu(FeuCyan, false);
    } else {
      AllumeFeu(FeuCyan, true);
      AllumeFeu(FeuOrange, false);
    }
    w.interceptsLoaded(s);
  }

  if (!d.hasFin) LoadProblem();

  ExpDirection = d.expDirection;
  ExpPendage = d.expPendage;
  // An option outside its list leaves the current one.
  if (!(d.expHorsListe & 1)) ExpGroupe = d.expGroupe;
  if (!(d.expHorsListe & 2)) ExpFormat = d.expFormat;
  if (!(d.expHorsListe & 4)) ExpSousPop = d.expSousPop;
  if (!(d.expHorsListe & 8)) ExpMoyenne = d.expMoyenne;
  if (!(d.expHorsListe & 16)) ExpPoids = d.expPoids;
  ExpLegende = d.expLegende;
  ExpXi = d.expXi;
  ExpYi = d.expYi;

  Nbfaces = 0;
  SessionSettings s = w.read();
  s.Label33 = QString::number(V);
  // The flag is true for files whose object table has 24 columns per row.
  w.complete(s, d.columns == 24);
}

// Shows a message and returns false when the file cannot be opened or is not Ok. It returns true
// once the session is applied.
bool ChargeSession(const QString& path) {
  Progress p(ProgressPlace::Centred);
  p.setMax(100);
  p.caption("Charger une session ZEL", "Load ZEL work ");
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    p.end();
    MsgBox(Lang("Le fichier ZEL ne peut pas être ouvert :\n", "The ZEL file cannot be opened:\n") + path +
               QStringLiteral("\n") + f.errorString(),
           vbCritical);
    return false;
  }
  // Large files are read in place; the whole file is checked before use.
  QByteArray whole;
  // An empty file is passed as zero bytes at a valid pointer, never as a null pointer.
  const char* data = "";
  size_t size = 0;
  if (f.size() > 0) {
    // The mapping stays valid only while f is open. That is why f is closed after AppliqueSession,
    // which decodes the rows from these bytes. In the fallback, whole keeps the bytes alive.
    if (uchar* m = f.map(0, f.size())) {
      data = reinterpret_cast<const char*>(m);
      size = size_t(f.size());
    } else {
      whole = f.readAll();
      data = whole.constData();
      size = size_t(whole.size());
    }
  }
  SessionData d;
  ReaderProgress obs(p, d);
  // In Check mode no image arrays are filled until the whole file has proved sound. The rows are
  // decoded later into Image and Carte, reusing their memory.
  SessionReadResult res = DecodeSession(data, size, d, {}, &obs, SessionRows::Check);
  if (res.status != SessionStatus::Ok) {
    p.caption(QStringLiteral("-"));
    p.end();
    if (res.status == SessionStatus::NotSession)
      MsgBox(Lang("Ceci n'est pas un fichier ZEL", "This is not a ZEL file"), vbCritical);
    else if (res.status == SessionStatus::TooLarge)
      MsgBox(TexteImageTropGrande(d.xmax, d.ymax), vbCritical);
    else
      LoadProblem();
    return false;
  }
  AppliqueSession(d, &p, data, size);
  f.close();
  p.caption(QStringLiteral("-"));
  return true;
}

}  // namespace zel
