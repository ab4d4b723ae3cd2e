#pragma once
// The grain-size table window: the settings of the whole grain-size
// distribution (class step and minimum, size measure, conversion, smoothing,
// graph axis and options), its results (areas, mean sizes, regressions) and
// the class grid. Every routine of the subsystem reads these controls when it
// runs. Positions are in twips of the client area.
#include "grainsize/counting.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace zel {

class frmTabCSD : public Form {
 public:
  frmTabCSD();
  ~frmTabCSD() override;
  void Form_Load() override;
  void Form_Unload() override;

  // Containers first: they outlive their controls.
  Frame Frame3, Frame4, Frame1, Frame2;

  // Class step, axis and commands.
  ComboBox ComboPasCSD;
  TextBox txtMin;
  Label lblMinCm, lblPasCm, Label2, Label1, LabelD3, LabelD4;
  Label lblCmPxl, Label5, LabelD9;
  ComboBox unité;
  TextBox txtLmax, txtLpas;
  Label LabelD11, LabelD12;
  CheckBox Check1;
  ControlArray<OptionButton> Option1;  // (0..3) Nl, Na, Nv, N brut
  Label Label6;
  LineCtl Line1;
  CommandButton CmdD3, Command2, Command1, CmdD2, CmdD1, CmdD4;

  // Areas.
  Label lblAPhases, LabelD1, LabelD7;
  Label lblSurface, LabelD2, LabelD8;
  Label lblSurfaceCm, LabelD10;
  Label lblMask;
  Label lblMode, LabelD5, Label8;
  Label Label9;

  // Frame1, objects.
  ComboBox ComboB3, ComboB1;
  CheckBox chkCourbeO, chkMinO;
  Label lblNtot, LabelD6, lblTaille;
  CheckBox chkNoLog;
  Label lblNo, lblPente, LabelD13, LabelD14;
  TextBox txtClassMin, txtClassMax;
  Label LabelD15, LabelD16;
  CheckBox chkPenteO;
  Label lblHinertiecm, lblHinertie, Label3, Label10, Label7;

  // Frame2, intercepts.
  CheckBox chkCourbeI, CheckD4;
  Label lblModeA;
  ComboBox ComboD2;
  Label LabelD17;
  Label lblNoI, lblPenteI, LabelD21, LabelD20;
  TextBox txtClassMinI, txtClassMaxI;
  Label LabelD19, LabelD18;
  CheckBox chkPenteI;
  Label lblHinterceptscm, lblHintercepts, Label4, Label13, Label11;

  // Graph options.
  Label Label12;
  ComboBox ComboD1;
  CheckBox chkHisto, CheckD1, CheckD21, CheckD2;
  ControlArray<TextBox> txtFiltre;  // (0..2) smoothing weights
  CheckBox chkHcm, chk4surPI;
  Label lblHinter4pi;

  // Grid and hidden box.
  FlexGrid tabCSD;
  RichTextBox RichTextBox1;

 private:
  OptionButton option_[4];
  TextBox filtre_[3];
};

// The settings of the computation as the windows show them now.
ReglagesCSD LitReglagesCSD();
// The computation with the table window as its display; the grid is filled
// once, when the computation ends or stops.
bool LanceComptageCSD();
// Opens or refreshes the table window: class step, grid layout, labels, the
// computation, then the axis fit and the graph when a density exists.
void Granulometrie();
// The graph window's view, "CSD" or "Data" as the view list shows.
void RedessineVueCSD();
// Puts the grain-size report on the clipboard (nothing without objects).
void CopieTableauCSD();
// Fits the graph's size axis into txtLmax and txtLpas.
void AjusterCSD();
// Captions of the window in the current language.
void LangueTabCSD();
// The table's five lists with their defaults, each filled once.
void RemplitListesTabCSD(frmTabCSD& f);
// Table window short (frame + 3520 twips) and hidden, as opening a file leaves
// it; one that is not loaded stays so.
void TabCSDCourteCachee();
// The windows as opening an image or a session leaves them: the table short
// and hidden, the graph unloaded; the reset only hides both.
void FermeFenetresCSD();
void CacheFenetresCSD();

}  // namespace zel
