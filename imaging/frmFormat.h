#pragma once
// The TIFF tag window: the readable dump of the last TIFF file read, one
// line per directory entry.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmFormat : public Form {
 public:
  frmFormat();
  void Form_Load() override;
  void Form_Resize() override;
  RichTextBox RTB;
};

// Caption of the TIFF tag window in the current language.
void LangueFormat();

}  // namespace zel
