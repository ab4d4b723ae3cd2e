/*
 * Builds result windows from a ModeleFenetreResultat, which sets the caption, the button layout
 * and which buttons each action hides. A window's buttons copy its hidden text, copy its picture
 * or save a metafile, then hide the buttons the model names; a right click toggles them back. The
 * window size comes from a reader the main window installs, or 8000 twips without one.
 * AppliqueTailleResultats resizes the four windows of this module, then every registered one.
 */
#include "fabric/result_windows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "imaging/helpers.h"
#include "imaging/metafile.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "shared/lang.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {

// Reader of the size menu; it is cleared on reset, so the 8000 default applies again.
std::function<double()> lecteurTaille;
ZEL_ON_RESET([] { lecteurTaille = nullptr; });

// The map is built on first use and lives until the program ends.
std::map<std::type_index, std::function<Form&()>>& fenetresInscrites() {
  static std::map<std::type_index, std::function<Form&()>> m;
  return m;
}

constexpr int32_t kJauneClair = 0x0080FFFF;
// All three button bits, that is 7.
constexpr int kTous = kBouton1 | kBouton2 | kBouton3;

// Members of the family: design caption, metafile button and mode, button
// column, and which buttons each handler hides.
const ModeleFenetreResultat kInertiaTAV{"Inertie TAV", true, 2, -120, 1695, 0, 1575, kTous, 3, 3, kTous};
const ModeleFenetreResultat kInertiaTAVa{"Inertie TAV", true, 1, -120, 1695, 0, 1575, kTous, kTous, kTous, kTous};
const ModeleFenetreResultat kDirectionTAV{"Direction TAV", true, 3, 720, 1695, 720, 1695, kTous, kTous, kTous, 0};
// Rf/Phi has no metafile button. Buttons 1 and 2 (bits 3) are hidden at load and after either
// copy.
const ModeleFenetreResultat kDirectionRfPhi{"Rf/Phi", false, 0, 720, 1695, 720, 1695, 3, 3, 3, 0};

}  // namespace

// The window keeps its own copy of the model in m_.
FenetreResultat::FenetreResultat(const ModeleFenetreResultat& m)
    : Command1(this, QString::fromUtf8("Copier le texte")),
      Command2(this, QString::fromUtf8("Copier l'image")),
      Command3(this, QString::fromUtf8("Métafichier")),
      Text1(this),
      m_(m) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QString::fromUtf8(m.caption));
  surface().BackColor = RGB(255, 255, 255);
  surface().Cls();

  Command1.Place(m.gaucheBoutons, 600, m.largeurBoutons, 375);
  Command2.Place(m.gaucheBoutons, 960, m.largeurBoutons, 375);
  Command3.Place(m.gaucheBouton3, 1320, m.largeurBouton3, 375);
  for (CommandButton* b : {&Command1, &Command2, &Command3}) b->setBackColor(kJauneClair);
  Text1.Place(0, 0, 7095, 1095);
  Text1.setVisible(false);
  if (!m.metafichier) Command3.setVisible(false);

  Command1.Click = [this] {
    ClipboardClear();
    ClipboardSetText(Text1.Text());
    // Hides the buttons the model names for this action; a right click shows them again.
    cache(m_.cachesTexte);
  };
  Command2.Click = [this] {
    CopieFenetre(*this);
    cache(m_.cachesImage);
  };
  Command3.Click = [this] {
    // The metafile is saved only on a yes answer, but the buttons are hidden either way.
    if (MsgBox(Lang("enregistrer?", "save?"), vbYesNo) == vbYes) EnregistreMetafichier(m_.modeMeta);
    cache(m_.cachesMeta);
  };
}

FenetreResultat::~FenetreResultat() = default;

void FenetreResultat::cache(int boutons) {
  if (boutons & kBouton1) Command1.setVisible(false);
  if (boutons & kBouton2) Command2.setVisible(false);
  if (boutons & kBouton3) Command3.setVisible(false);
}

void FenetreResultat::Form_Load() {
  cache(m_.cachesChargement);
  PlaceFenetreResultat(*this);
  Langue();
}

// Reacts to the right button (2) only. Every shown button takes the opposite of Command1's state;
// Command3 follows only when the window has a metafile button.
void FenetreResultat::Form_MouseDown(int button, int, double, double) {
  if (button != 2) return;
  const bool v = !Command1.Visible();
  Command1.setVisible(v);
  Command2.setVisible(v);
  if (m_.metafichier) Command3.setVisible(v);
}

frmInertiaTAV::frmInertiaTAV() : FenetreResultat(kInertiaTAV) {}
void frmInertiaTAV::Langue() { setCaption(Lang("TAV", "ZEL")); }

frmInertiaTAVa::frmInertiaTAVa() : FenetreResultat(kInertiaTAVa), chkMeta(this, QStringLiteral("pixels to wmf")) {
  ApplyBackColor(&chkMeta, RGB(255, 255, 255));
  Form_Resize();
}
// Keeps the box 1500 twips wide at the top right, clamped to the left edge in a narrower window.
void frmInertiaTAVa::Form_Resize() { chkMeta.Place(std::max(0.0, ClientWidthTwips() - 1500), 0, 1500, 255); }
void frmInertiaTAVa::Langue() { setCaption(Lang("TAV", "ZEL")); }

frmDirectionTAV::frmDirectionTAV() : FenetreResultat(kDirectionTAV) {}
void frmDirectionTAV::Langue() { setCaption(Lang("Direction TAV", "Direction ZEL")); }

frmDirectionRfPhi::frmDirectionRfPhi() : FenetreResultat(kDirectionRfPhi) {}

frmPage::frmPage() {
  setCaption(QStringLiteral("Page"));
  Surface& s = surface();
  s.BackColor = RGB(255, 255, 255);
  s.ForeColor = RGB(0, 0, 0);
  s.FillStyle = kFillSolid;
  s.FontName = QStringLiteral("Times New Roman");
  s.FontSize = 9;
  s.Cls();
}

void frmPage::Form_Load() {
  // The page always takes a fixed size of 10710 × 11115 twips at its current corner.
  Move(Left(), Top(), 10710, 11115);
  surface().Resize(width(), height());
}

void LangueInertiaTAV() { form<frmInertiaTAV>().Langue(); }
void LangueInertiaTAVa() { form<frmInertiaTAVa>().Langue(); }
void LangueDirectionTAV() { form<frmDirectionTAV>().Langue(); }

void SetLecteurTailleResultats(std::function<double()> lecteur) { lecteurTaille = std::move(lecteur); }

double TailleResultats() { return lecteurTaille ? lecteurTaille() : 8000; }

void PlaceFenetreResultat(Form& f) {
  // The window is square, with the height equal to the width truncated to whole twips. It is
  // placed one third of the way into the free screen space on each side.
  const double w = TailleResultats(), h = double(int32_t(w));
  f.Move((ScreenWidthTwips() - w) / 3, (ScreenHeightTwips() - h) / 3, w, h);
  // A hidden window gets its resize event only when shown: its drawing takes
  // the new size now, so that a figure drawn before showing it measures it.
  f.surface().Resize(f.width(), f.height());
  // Figures measure and draw on the window in pixels.
  f.surface().SetScaleMode(kScalePixels);
}

void AppliqueTailleResultats(double twips) {
  std::vector<Form*> fenetres{&form<frmDirectionRfPhi>(), &form<frmInertiaTAV>(), &form<frmInertiaTAVa>(),
                              &form<frmDirectionTAV>()};
  // Registered windows come after the four windows of this module.
  for (auto& [type, fenetre] : fenetresInscrites()) fenetres.push_back(&fenetre());
  for (Form* f : fenetres) {
    f->setWidth(twips);
    f->setHeight(twips);
    f->surface().Resize(f->width(), f->height());
  }
}

void InscritFenetreTaille(std::type_index type, std::function<Form&()> fenetre) {
  // Entries are keyed by type, so registering the same type again replaces its entry.
  fenetresInscrites()[type] = std::move(fenetre);
}

}  // namespace zel
