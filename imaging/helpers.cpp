/*
 * Shared helpers for pixel coordinates, the loaded-image check, decimal separators, ticked phase
 * rows and window copies to the clipboard. The phase queries read the main window's boxes through
 * the reader installed by SetPhaseBoxReader, and they find no ticked box until one is set.
 */
#include "imaging/helpers.h"

#include <QPainter>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

// Clamps before rounding. With n = 5, v = 7.2 becomes 4 and v = -3 becomes 0. With n = 0 the clamp
// gives -1, which the final min keeps.
int32_t CoordonneePixel(double v, int32_t n) {
  if (v >= n) v = n - 1;
  else if (v < 0) v = 0;
  // A value just below the last column can round past it.
  return std::min(int32_t(CRound(v)), n - 1);
}

bool ImageEnMemoire() {
  if (Xmax > 0 && Ymax > 0) return true;
  MsgBox(Lang("Pas d'image en mémoire", "No image in memory"), vbInformation);
  return false;
}

QString ConvertitDecimale(const QString& text) {
  QString out = text;
  if (DécimaleF.isEmpty()) return out;
  // Only the first character of each separator counts, and '.' stands in when the locale's is
  // empty.
  QChar foreign = DécimaleF[0], local = DécimaleV.isEmpty() ? QChar('.') : DécimaleV[0];
  for (auto& c : out)
    if (c == foreign) c = local;
  return out;
}

QString PhasesCochees(const std::function<bool(int)>& qualifies) {
  QString s;
  // At most nine rows, lettered A to I, so row 2 with a qualifying slot adds 'C'.
  for (int i = 0; i <= NbmaxPhases && i <= 8; ++i) {
    int slot = TabPhases(i, 1);
    if (slot >= 0 && slot <= 7 && qualifies(slot)) s += QChar(65 + i);
  }
  return s;
}

namespace {
std::function<bool(int)> phaseBoxReader;
}

void SetPhaseBoxReader(std::function<bool(int)> reader) { phaseBoxReader = std::move(reader); }

bool PhaseCochee(int slot) { return slot >= 0 && slot <= 7 && phaseBoxReader && phaseBoxReader(slot); }

QString PhasesCochees() {
  if (!phaseBoxReader) return QString();
  return PhasesCochees(phaseBoxReader);
}

namespace {
// The hidden scratch window through which pictures reach the clipboard.
class frmClip : public Form {
 public:
  frmClip() : Picture1(this) {
    setCaption(QStringLiteral("Form1"));
    setWindowFlags(Qt::Tool);
    Move(0, 0, 9585, 8505);
    Picture1.Place(0, 0, 9255, 8175);
  }
  PictureBox Picture1;
};
}  // namespace

void CopieFenetre(Form& window) {
  int w = TwipsToPixels(window.Width()), h = TwipsToPixels(window.Height());
  frmClip& clip = form<frmClip>();
  clip.Picture1.Cls();
  // Sized before drawing, so the crop to w by h below holds the whole window.
  clip.Picture1.setPixelSize(w, h);
  Surface& s = clip.Picture1.surface();
  s.Cls();
  if (window.hasSurface()) s.DrawImage(0, 0, window.surface().Picture());
  else s.DrawImage(0, 0, window.grab().toImage());
  ClipboardClear();
  ClipboardSetImage(s.Picture().copy(0, 0, w, h));
}

}  // namespace zel
