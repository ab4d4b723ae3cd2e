#include "preprocessing/frmMessage.h"

#include "platform/twips.h"
#include "shared/lang.h"

namespace zel {

frmMessage::frmMessage() : Label1(this), Command1(this, QStringLiteral("OK")) {
  // A fixed dialog border without minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QString::fromUtf8("Sélection"));
  Move(0, 0, 2715, 525);
  setFixedSize(size());
  Label1.Place(120, 120, 1815, 255);
  Command1.Place(2160, 47, 525, 400);
  Command1.Click = [this] { Unload(); };
}

void frmMessage::Form_Load() {
  Move((ScreenWidthTwips() - Width()) / 2, 50);
  LangueMessage();
}

void LangueMessage() { form<frmMessage>().setCaption(Lang("Sélection", "Selection")); }

void CacheMessage() {
  if (isLoaded<frmMessage>()) form<frmMessage>().Hide();
}

}  // namespace zel
