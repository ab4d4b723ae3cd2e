#pragma once
// The morphology window: the measure, the classes and the smoothing filter,
// the axis of the plot, the count and statistics, the class table as text and
// the histogram. Every control runs the count again; the text boxes take
// effect at the next run.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmMorpho : public Form {
 public:
  frmMorpho();
  void Form_Load() override;

  Label lblTitre;
  ComboBox Combo1;  // "r", "r'", "Ed", "Rd"; editable
  Label Label2, Label3;
  TextBox txtMin, txtPas;
  CommandButton Command2;  // "OK"
  CheckBox Check1;         // "auto" axis
  Label Label1, Label4, Label5;
  TextBox txtLmin, txtLmax, txtLpas;
  CheckBox CheckD2;                // smoothing
  ControlArray<TextBox> txtFiltre;  // (0..2) weights below, at, above
  Label LabelD6, lblNtot, Label6, lblMax, Label7, lblMoy, Label8, lblMin;
  CheckBox CheckD1;        // "log"
  CommandButton Command1;  // copy the table
  RichTextBox RichTextBox1;
  PictureBox Picture1;

 private:
  std::array<std::unique_ptr<TextBox>, 3> filtre_;
};

// Counts the chosen measure of the objects of the ticked phases into the
// window and draws the histogram; nothing while there is no object.
void ComptageMorphologie();
// Draws the histogram of the last count in the window's picture.
void DessinHistogrammeMorpho();
// Captions of the window in the current language; the class width goes back to 0.1.
void LangueMorpho();

}  // namespace zel
