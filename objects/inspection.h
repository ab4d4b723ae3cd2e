#pragma once
// Inspection of the image with the mouse: the readout of the pixel under the
// pointer (colour, phase, object and its axes), the scale bar, the click on
// an object and the window rectangle dragged on the view.
#include <cstdint>

namespace zel {

// Shows the colour, phase and object of image pixel (x, y) on the main
// window and, with the staining by direction, the object's axes on the view.
void InfoPixel(float x, float y);
// Scale bar of TextEch user units with its label at the top left of the view.
void DessineEchelle();

// A press on the image on the objects tab: the point into CadreSel(0..1),
// and the object card when an object lies under it.
void ClicObjet(float x, float y);
// The press point that anchors the dragged rectangle for the whole drag.
void AncreCadreFenetre(int32_t x, int32_t y);
// The rectangle between the anchor and (x, y) into CadreSel(0..3), shown as
// CadreFenetre (placed only when show is nonzero).
void TraceCadreFenetre(float x, float y, int16_t show);
// The released rectangle becomes the four margins of the main window's
// image frame (the caller then builds the counting frame from them).
void FixeCadreFenetre();

}  // namespace zel
