#pragma once
// The help window: ten pages of operating instructions, five topics in
// French (pages 0..4) and the same in English (5..9), one shown at a time.
// The help command shows the page of the main window's current tab.
#include <cstdint>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

// Index 0..9 of the help page last chosen; lives as long as the program.
extern int16_t PageAide;

class frmAide : public Form {
 public:
  frmAide();
  void Form_Load() override;
  void Form_Resize() override;

  ControlArray<RichTextBox> RichTextBox1;  // (0..9)

  // Sizes box p to the window's client area; a minimised window or one too
  // small leaves it as it is.
  void AjustePage(int p);

 private:
  RichTextBox pages_[10];
};

// The help command: the page of the current tab (plus 5 in English) alone.
void AfficheAide();
// The tab control's part: the page follows the tab while the window shows.
void AideSuitOnglet();

}  // namespace zel
