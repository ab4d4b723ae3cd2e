#pragma once
// The main window's phase palette and colour tools: the window hands its
// controls over once loaded, and the handlers here act on them.
#include <optional>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "preprocessing/phases.h"

namespace zel {

struct PhasePaletteControls {
  Form* window = nullptr;
  ControlArray<CheckBox>* chkPhase = nullptr;         // (0..7)
  ControlArray<CommandButton>* cmdPhaseC = nullptr;   // (0..7) colour buttons
  ControlArray<CommandButton>* cmdPhase = nullptr;    // (0..7) "<" buttons
  ControlArray<TextBox>* txtPhase = nullptr;          // (0..7)
  ControlArray<Label>* LabelMode = nullptr;           // (0..7)
  ControlArray<Label>* LabelObjets = nullptr;         // (0..7)
  ComboBox* Combo4 = nullptr;                         // mask: "no", "A".."H"
  CommandButton* Command11 = nullptr;                 // "Couleur"
  CommonDialog* CDg1 = nullptr;
  ControlArray<OptionButton>* Option2 = nullptr;      // tools; 0 = paint
  Shape* Shape8 = nullptr;                            // paint colour
  LineCtl* Line1 = nullptr;                           // pen colour and width
  ComboBox* Combo2 = nullptr;                         // pen width list
  ComboBox* cmbLigne = nullptr;                       // figure line width list
  LineCtl* Line2 = nullptr;                           // its sample
  Label *lblIr = nullptr, *lblIv = nullptr, *lblIb = nullptr;
};

// Keeps the controls and installs their handlers (the "<" presses, the
// colour buttons, the colour dialog, the pen and line widths, the mask list).
// A null member is left alone.
void InstallePalettePhases(const PhasePaletteControls& c);
// Forgets the controls (the window holding them is freed); with a window
// given, only when the controls are that window's.
void OubliePalettePhases(Form* window = nullptr);
const PhasePaletteControls& PalettePhasesControles();

// The common dialog's colour choice titled "Couleur image" / "Color Image":
// the colour chosen, nothing when it is cancelled.
std::optional<int32_t> DemandeCouleurImage(CommonDialog& dlg);

// Compacts the phase rows of the main window and rebuilds the phase table;
// says "please select a valid color" when no phase is ticked.
void ReordonnePhases();
// Shows the image colour at (x, y) in the main window and makes it the
// picked colour and the pen colour.
void LecturePixel(float x, float y);
// The tool "Peindre" is chosen on the main window.
bool OutilPeindreChoisi();
// Whole number of the figure line-width list (1 when not available).
int LargeurTraitFigures();

// The phase list as the controls hold it, and back.
PhaseList LitPhasesControles();
void EcritPhasesControles(const PhaseList& list);

}  // namespace zel
