#include "app/window_commands.h"

#include <algorithm>

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

void CopieImageVue() {
  if (Xmax <= 0) return;
  frmVImage& v = form<frmVImage>();
  if (!v.Visible()) return;
  const QString question = Lang("copier l'image x ", "copy image x ") + FormatGeneral(Zoom) + QStringLiteral(" ?");
  if (MsgBox(question, vbOKCancel) != vbOK) return;
  // What the picture box shows: its own size, from the top-left corner.
  const QImage& vue = v.Picture2.surface().Picture();
  ClipboardClear();
  ClipboardSetImage(vue.copy(0, 0, std::min(vue.width(), v.Picture2.width()), std::min(vue.height(), v.Picture2.height())));
}

void BrancheCommandesFenetre(frmZEL& z) {
  z.Command9.Click = [] { CopieImageVue(); };
  // The figures read the check mark when they fill their text row.
  z.mnuTexteLégendé.Click = [&z] { z.mnuTexteLégendé.setChecked_(!z.mnuTexteLégendé.Checked()); };
}

}  // namespace zel
