#pragma once
// The segmentation dialog: class count, criterion, thresholds and class
// colours, the object count of each class and the statistics of the counted
// objects; "Tester" stains the classes on the display, "OK" turns them into
// phases.
#include <array>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"
#include "shared/hooks.h"

namespace zel {

class frmSegmentation : public Form {
 public:
  frmSegmentation();
  void Form_Load() override;

  ComboBox Combo1;                    // "0".."8": class count
  Label Label5, Label6, Label1;       // "Classes", unit, "Objets"
  ControlArray<OptionButton> Option1;  // (0..2) diameter, shape ratio, angle
  ControlArray<TextBox> txtSeuil;      // (0..8) pixels, (9..17) user units
  ControlArray<TextBox> txtSeuilSR;    // (0..8)
  ControlArray<TextBox> txtSeuilAn;    // (0..8)
  ControlArray<CommandButton> cmdSeuilC;  // (0..7) class colours
  ControlArray<Label> lblObjets;       // (0..7) class counts
  CommandButton Command1, Command2;    // "Tester", "OK"
  Label Label2, Label4, Label3, Label7;  // min, mean, sigma, max
  ControlArray<Label> lblSeuil;        // (0..13) statistics
  ControlArray<LineCtl> Line1;         // (0..8)
  Shape Shape1;

  // The criterion of the selected option (0 diameter, 1 shape ratio, 2 angle).
  int Critere() const;
  // Enables the threshold boxes of the criterion for classes 0..n.
  void MetSeuils();

 private:
  std::vector<std::unique_ptr<QWidget>> owned_;
  template <class C>
  C* nouveau() {
    auto p = std::make_unique<C>(this);
    C* c = p.get();
    owned_.push_back(std::move(p));
    return c;
  }
};

// Statistics of the counted objects into the dialog; the class counts are emptied.
void StatSegmentation();
// Classes the objects by the dialog's settings and stains them on the
// display (mode 0) or turns the classes into phases (mode 1).
void ColoriageClasses(int16_t mode);
// The end of a segmentation in the work files' layer: the export window
// hidden and the result controls disabled, as an image open does; that layer
// fills the hook.
Hook<void()>& CrochetFinSegmentation();
// Captions of the dialog in the current language.
void LangueSegmentation();

}  // namespace zel
