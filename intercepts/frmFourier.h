#pragma once
// The spectrum window of the intercept counts: the spectrum drawn on the
// window, the red marker of the cut-off, and the controls of the roses of
// intercepts (cut-off "<", ">", its box and "OK", the kind of rose and the
// secondary directions).
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmFourier : public Form {
 public:
  frmFourier();
  void Form_Load() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;

  CommandButton Command1;  // "<": cut-off − 2
  CommandButton Command2;  // ">": cut-off + 2
  TextBox txtKT;           // the cut-off kmax
  CommandButton Command3;  // "OK"
  CheckBox Check1;         // "Sub-directions"
  ControlArray<OptionButton> Option1;  // (0..3) intercepts, traverses, directions, characteristic shape
  LineCtl Line1;           // marker of the cut-off on the spectrum

  // The first selected kind of rose, -1 when none is.
  int TypeRose() const;

 private:
  OptionButton option_[4];
};

// Caption and option captions in the current language.
void LangueFourier();

}  // namespace zel
