#pragma once
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

// The progress window: a caption label over a progress bar.
class frmDécompte : public Form {
 public:
  frmDécompte();
  Label Label1;
  ProgressBar ProgressBar1;
};

// A second progress window of the same kind.
class frmDécompteB : public frmDécompte {
 public:
  frmDécompteB() { setObjectName(QString::fromUtf8("frmDécompteB")); }
};

}  // namespace zel
