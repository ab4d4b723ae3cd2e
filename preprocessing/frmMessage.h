#pragma once
// The small modeless window that shows the pixel count of a selected region.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmMessage : public Form {
 public:
  frmMessage();
  void Form_Load() override;

  Label Label1;
  CommandButton Command1;
};

// Caption of frmMessage in the current language.
void LangueMessage();
// Hides frmMessage when it is loaded (a press on an image window does it).
void CacheMessage();

}  // namespace zel
