/*
 * Builds a small titled tool window with one centred, wrapped label and the busy notice set; its
 * load centres it on the screen and repaints it at once.
 */
#include "imaging/frmPatienter.h"

#include "platform/twips.h"

namespace zel {

frmPatienter::frmPatienter() : Label1(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("frmPatienter"));
  setBusyNotice(true);
  setCaption(QStringLiteral("Zelvane"));
  Move(0, 0, 4230, 750);
  Label1.Place(120, 120, 3960, 420);
  Label1.setAlignment(Qt::AlignCenter);
  Label1.setWordWrap(true);
  // French in both languages.
  Label1.setCaption(QString::fromUtf8("Merci de patienter pendant la mise à jour de l'image"));
}

void frmPatienter::Form_Load() {
  // Centred in twips from the screen size.
  Move((ScreenWidthTwips() - Width()) / 2, (ScreenHeightTwips() - Height()) / 2);
  Refresh();
}

}  // namespace zel
