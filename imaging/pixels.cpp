/*
 * Sizes the three pixel arrays from Xmax and Ymax and fills two of them from the raw-image
 * window's DIB, under a progress display.
 */
#include "imaging/pixels.h"

#include "imaging/dib.h"
#include "imaging/frmImage.h"
#include "platform/dialogs.h"
#include "imaging/frmDecompte.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

void AlloueTableauxImage() {
  // All three arrays share this padded width.
  Xpad = PaddedWidth(Xmax);
  Bitmap_image.redim(0, Xpad - 1, 0, Ymax - 1);
  Image.redim(0, Xpad - 1, 0, Ymax - 1);
  Carte.redim(0, Xpad - 1, 0, Ymax - 1);
}

void ChargeFormateImage() {
  Progress progres(ProgressPlace::UnderMain, true);
  // The window ends with its caption "-", whether the load ends or fails.
  struct Tiret {
    ~Tiret() { form<frmDécompte>().Label1.setCaption(QStringLiteral("-")); }
  } tiret;
  progres.setMax(Ymax);
  progres.caption(QStringLiteral("Alloc. mem. image"));
  // Objects from the previous image are invalidated before the arrays are replaced.
  ObjetsOK = false;
  niobj = 0;
  AlloueTableauxImage();
  progres.caption("Charge et formate une image", "Load and format image");
  GetDIBPixels24Bit(form<frmImage>().Picture2.surface(), Bitmap_info, Bitmap_image);
  // Any other depth is only reported, and the copy still goes ahead.
  if (Bitmap_info.biBitCount != 24) MsgBox(QString::number(Bitmap_info.biBitCount) + QStringLiteral(" bits/pixel"));
  Image = Bitmap_image;
}

}  // namespace zel
