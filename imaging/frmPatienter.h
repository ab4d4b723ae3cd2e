#pragma once
// The wait notice shown while the image view is rebuilt.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmPatienter : public Form {
 public:
  frmPatienter();
  void Form_Load() override;
  Label Label1;
};

}  // namespace zel
