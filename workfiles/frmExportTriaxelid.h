#pragma once
// The export window for the companion program: plane orientation, group and
// legend of the rows, sub-population mode with its divisions, mean type, data
// format and weight; its buttons lay out the table, compute the rows, copy
// them, draw their ellipses on the image and save them as a metafile.
#include <cstdint>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmZEL;

class frmExportTriaxelid : public Form {
 public:
  frmExportTriaxelid();
  void Form_Load() override;
  void Form_Unload() override;

  Frame Frame1, Frame5, Frame3, Frame4, Frame2;
  // The members of the control arrays belong to their frames.
  ControlArray<OptionButton> OptionD;  // (0..3) data format
  ControlArray<OptionButton> Option3;  // (0..1) weight "1", "N"
  ControlArray<OptionButton> Option2;  // (0..7) mean type
  ControlArray<OptionButton> Option1;  // (0..2) odd/even, sectors (phases), sections
  ControlArray<TextBox> txtEuler;      // (0) strike, (1) dip, (2) X direction
  ControlArray<ComboBox> Combo3;       // (0) X divisions, (1) Y divisions: "1".."30"
  Label Label3, Label4, Label5, Label6, Label2, Label7, Label9, Label8, Label1;
  ComboBox Combo2;  // group codes, editable
  CommandButton Command1, Command2, Command5, Command6, Command3, Command4;
  CheckBox Check1;
  TextBox Text1;
  LineCtl Line1;

};

// Data-format code of the export window's options: 1 long and short axis,
// 2 "+surface", 3 "+densité", 4 shape ratio.
int16_t CodeFormatExport();
// Captures the window's settings into the export settings, counts the rows
// of the mode and lays out and shows the empty table. Returns the row count,
// or -1 when strike or dip is not a number (reported; nothing captured).
int32_t FormatageDonnees(int16_t format);
// Computes the rows into TabFaces (Nbfaces) and the table's cells.
void Transfert();
// "Tab" and "Transfert" as their buttons run them.
void CommandeTab();
void CommandeTransfert();
// The seven-column table read from the table's cells, and the 24-column
// detail table read from TabFaces, on the clipboard.
void CopieTableauExport();
void CopieDetailExport();

// Captions in the current language.
void LangueExportTriaxelid();
// Start-up: the group list's default entry.
void DemarrageExportTriaxelid();
// Wires the main window's ">> Triaxelid" button and the figures' reading of
// the window.
void InstalleExportTriaxelid(frmZEL& f);

// Places the image view's section rectangle SelImagette on the window of the
// export table's current row (window 1 while the table is not shown), with n
// and m the export window's division boxes plus 2. Its visibility is left as
// it is; a row without a window leaves it where it was.
void MontreImagette();

}  // namespace zel
