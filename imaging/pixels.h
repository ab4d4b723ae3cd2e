#pragma once
// The pixel arrays Image, Bitmap_image and Carte and their filling from a
// decoded picture.

namespace zel {

// Sets Xpad from Xmax and allocates Bitmap_image, Image and Carte in that
// order, (0..Xpad-1, 0..Ymax-1) each, all zero (the padding columns black).
// The previous contents are discarded.
void AlloueTableauxImage();

// Turns the picture decoded into the raw-image window (frmImage.Picture2,
// Xmax x Ymax pixels) into the three arrays: Bitmap_image and Image hold
// the picture, Carte is zero, ObjetsOK is false and niobj 0. A failure of
// the transfer is a numbered error that reaches the caller, with the
// arrays allocated but not filled.
void ChargeFormateImage();

}  // namespace zel
