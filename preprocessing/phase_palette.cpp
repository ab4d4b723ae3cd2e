/*
 * Keeps one file-local copy of the main window's palette controls and wires their handlers to it.
 * The "<" buttons fill a phase slot with the picked colour or empty it, the colour buttons pass
 * their colour to the paint sample, and the colour dialog sets the picked colour.
 * InstallePalettePhases must run before any handler or reader can act; after OubliePalettePhases
 * every member is null, so the readers, writers and guarded handlers do nothing. The phase list is
 * read from the controls, compacted by the ReordonnePhases of phases.cpp and written back.
 */
#include "preprocessing/phase_palette.h"

#include <algorithm>

#include "shared/errors.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

// Every handler reads this copy when it runs, not when it is installed, so the handlers follow any
// later InstallePalettePhases or OubliePalettePhases.
PhasePaletteControls ctl;

// Button 1 gives slot i the picked colour held in CouleurChoisie(1..3) and ticks its box; button 2
// empties the slot to white and disables its box; any other button changes nothing.
void AssigneOuVidePhase(int i, int button) {
  auto& chk = (*ctl.chkPhase)(i);
  auto& face = (*ctl.cmdPhaseC)(i);
  if (button == 1) {
    const int r = CouleurChoisie(1), g = CouleurChoisie(2), b = CouleurChoisie(3);
    face.setBackColor(RGB(r, g, b));
    face.setToolTipText(TexteRVB(r, g, b));
    chk.setEnabled(true);
    chk.setValue(1);
    PalettePhases(i) = Pixel24{uint8_t(b), uint8_t(g), uint8_t(r)};
  } else if (button == 2) {
    face.setBackColor(RGB(255, 255, 255));
    face.setToolTipText(QString());
    chk.setEnabled(false);
    chk.setValue(0);
    PalettePhases(i) = kWhite;
  }
}

void DialogueCouleur() {
  const std::optional<int32_t> choisie = DemandeCouleurImage(*ctl.CDg1);
  if (!choisie) return;  // cancelled: nothing changes
  const int32_t c = *choisie;
  // With the paint tool chosen the colour goes to the paint sample, otherwise to the pen line;
  // either way it then becomes the picked colour.
  if (OutilPeindreChoisi()) {
    if (ctl.Shape8) ctl.Shape8->setFillColor(c);
  } else if (ctl.Line1) {
    ctl.Line1->setBorderColor(c);
  }
  FixeCouleurChoisie(c);
}

// The same reaction as ChoisitMasque, applied to the boxes: index 3 shows every box, then unticks
// and hides box 2. Index 0, or any index outside 1..kNbPhases, leaves every box visible.
void ChoixMasque() {
  const int k = ctl.Combo4->ListIndex();
  for (int i = 0; i < kNbPhases; ++i) (*ctl.chkPhase)(i).setVisible(true);
  if (k > 0 && k <= kNbPhases) {
    (*ctl.chkPhase)(k - 1).setValue(0);
    (*ctl.chkPhase)(k - 1).setVisible(false);
  }
}

// The reader and the writer need all six of these; with any of them null, the reader returns a
// default list and the writer does nothing.
bool PaletteComplete() { return ctl.chkPhase && ctl.cmdPhaseC && ctl.txtPhase && ctl.LabelMode && ctl.LabelObjets && ctl.Combo4; }

}  // namespace

// The handlers capture only a slot index and reach the controls through ctl, so ctl is stored
// before they are installed.
void InstallePalettePhases(const PhasePaletteControls& c) {
  ctl = c;
  if (ctl.cmdPhase && ctl.chkPhase && ctl.cmdPhaseC)
    for (int i = 0; i < kNbPhases; ++i)
      (*ctl.cmdPhase)(i).MouseDown = [i](int button, int, double, double) { AssigneOuVidePhase(i, button); };
  if (ctl.cmdPhaseC && ctl.Shape8)
    for (int i = 0; i < kNbPhases; ++i)
      (*ctl.cmdPhaseC)(i).Click = [i] {
        ctl.Shape8->setFillColor((*ctl.cmdPhaseC)(i).BackColor());
        ctl.Shape8->repaint();
      };
  if (ctl.Command11 && ctl.CDg1) ctl.Command11->Click = DialogueCouleur;
  if (ctl.Combo2 && ctl.Line1)
    ctl.Combo2->Click = [] { ctl.Line1->setBorderWidth(ctl.Combo2->ListIndex() + 1); };
  if (ctl.cmbLigne && ctl.Line2) ctl.cmbLigne->Click = [] { ctl.Line2->setBorderWidth(LargeurTraitFigures()); };
  if (ctl.Combo4 && ctl.chkPhase) ctl.Combo4->Click = ChoixMasque;
}

// With no window it always clears; with a window it clears only when the stored controls belong to
// that window, so freeing another form keeps them.
void OubliePalettePhases(Form* window) {
  if (window && ctl.window != window) return;
  ctl = PhasePaletteControls{};
}

const PhasePaletteControls& PalettePhasesControles() { return ctl; }

// CancelError makes a cancel raise RuntimeError, which is turned into an empty result here.
std::optional<int32_t> DemandeCouleurImage(CommonDialog& dlg) {
  dlg.CancelError = true;
  dlg.DialogTitle = Lang("Couleur image", "Color Image");
  try {
    dlg.ShowColor();
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  return dlg.Color;
}

PhaseList LitPhasesControles() {
  PhaseList list;
  if (!PaletteComplete()) return list;
  for (int k = 0; k < kNbPhases; ++k) {
    PhaseSlot& s = list.slot[size_t(k)];
    const CheckBox& b = (*ctl.chkPhase)(k);
    s.enabled = b.Enabled();
    s.visible = b.Visible();
    s.value = b.Value();
    s.name = (*ctl.txtPhase)(k).Text();
    s.mode = (*ctl.LabelMode)(k).Caption();
    s.objets = (*ctl.LabelObjets)(k).Caption();
  }
  list.mask = ctl.Combo4->ListIndex();
  return list;
}

// Each button's colour is taken from PalettePhases, not from the list, so PalettePhases must
// already hold the new order; ReordonnePhases writes it before this call.
void EcritPhasesControles(const PhaseList& list) {
  if (!PaletteComplete()) return;
  for (int k = 0; k < kNbPhases; ++k) {
    const PhaseSlot& s = list.slot[size_t(k)];
    CheckBox& b = (*ctl.chkPhase)(k);
    b.setEnabled(s.enabled);
    b.setVisible(s.visible);
    b.setValue(s.value);
    const Pixel24 c = PalettePhases(k);
    CommandButton& face = (*ctl.cmdPhaseC)(k);
    face.setBackColor(ColourValue(c));
    // An empty slot shows no colour in its tool tip.
    face.setToolTipText(s.enabled ? TexteRVB(c.r, c.g, c.b) : QString());
    (*ctl.txtPhase)(k).setText(s.name);
    (*ctl.LabelMode)(k).setCaption(s.mode);
    (*ctl.LabelObjets)(k).setCaption(s.objets);
  }
}

void ReordonnePhases() {
  if (!PaletteComplete()) return;
  PhaseList list = LitPhasesControles();
  // The mask index before compaction: the selector is set back only when a mask was chosen, since
  // ReordonnePhases leaves list.mask alone when it is 0.
  const int m = list.mask;
  const PhasesResult r = ReordonnePhases(list);
  // Without an image the controls are left as they were.
  if (r == PhasesResult::NoImage) return;
  EcritPhasesControles(list);
  if (m > 0) ctl.Combo4->setListIndex(list.mask);  // its reaction hides the masked box again
  if (ctl.window) ctl.window->Refresh();
  if (r == PhasesResult::NoneChecked)
    MsgBox(Lang("commencez par choisir une couleur", "please select a valid color"), vbCritical);
}

void LecturePixel(float x, float y) {
  // Without an image nothing is read; otherwise LitCouleurImage also sets CouleurChoisie and
  // CouleurCrayon.
  if (Xmax == 0 || Ymax == 0) return;
  const Pixel24 p = LitCouleurImage(x, y);
  if (ctl.lblIr) ctl.lblIr->setCaption(QString::number(p.r));
  if (ctl.lblIv) ctl.lblIv->setCaption(QString::number(p.g));
  if (ctl.lblIb) ctl.lblIb->setCaption(QString::number(p.b));
}

// False when the tool array is absent or has no button 0.
bool OutilPeindreChoisi() { return ctl.Option2 && ctl.Option2->has(0) && (*ctl.Option2)(0).Value(); }

// Text that is not a number gives 1; a number is rounded and clamped to 1..50, so "7.6" gives 8
// and "80" gives 50.
int LargeurTraitFigures() {
  if (!ctl.cmbLigne) return 1;
  const QString t = ctl.cmbLigne->Text();
  if (!IsNumeric(t)) return 1;
  return std::clamp(int(CRound(Val(t))), 1, 50);
}

}  // namespace zel
