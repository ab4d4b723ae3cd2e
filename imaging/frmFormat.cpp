#include "imaging/frmFormat.h"

#include "shared/lang.h"

namespace zel {

frmFormat::frmFormat() : RTB(this) {
  // A sizable tool window: no minimise or maximise button, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Move(0, 0, 6135, 6165);
  RTB.Place(0, 0, 6135, 6135);
  RTB.setReadOnly(true);
  RTB.setLineWrapMode(QTextEdit::NoWrap);
}

void frmFormat::Form_Load() { LangueFormat(); }

// The dump fills the window whatever its size.
void frmFormat::Form_Resize() { RTB.Place(0, 0, ClientWidthTwips(), ClientHeightTwips()); }

void LangueFormat() { form<frmFormat>().setCaption(Lang("Format TIFF", "TIFF Format")); }

}  // namespace zel
