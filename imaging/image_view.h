#pragma once
// The image view: geometry and drawing of frmVImage (module Traitements).
// Every routine does nothing while there is no image.
#include <QString>
#include <cstdint>

class QWidget;

namespace zel {

// First show after an image or a session is opened: window size and place,
// view origin, first drawing, overlays collapsed and Cadres zeroed.
void InitialiseVImage();
// The visible part and the scroll bars after a change of window size, zoom
// or image size; ends by drawing. Callers that have just changed the zoom
// or the image size call it twice (the second call centres the picture).
void RecadrageVImage();
// Draws the visible part of Bitmap_image at the current zoom and places the
// overlay shapes from Cadres.
void AfficheImage();
// Places an overlay shape of the view from its Cadres row k (0 measuring
// rectangle, 1 analysis window, 2 object frame, 3 measuring disk).
void PlaceSurcouche(QWidget& forme, int k);
// Copies Image into Bitmap_image and redisplays; mode 1 shows the progress
// window centred on the screen meanwhile.
void ReaffichageImage(int16_t mode);
// Fits the window to the image where the screen allows (CmdRien, "Auto").
void AjusteFenetreVImage();

// The zoom list of the main window: Zoom := 0.25, 0.5, 1, 2 or 4 by the list
// index, then, with an image, the view is drawn and refitted.
void ChoixZoom(int index);
// The main window's "Image" button with the analysis title: "PL" or "pl"
// also shows the raw-image window; then the view is hidden when visible,
// otherwise drawn and shown; without an image a notice says so. The title
// "web" belongs to another tool and does nothing here.
void BoutonImage(const QString& titre);
// The main window's "detail" button: shows the magnifier, or hides it.
void BasculeDetail();

// Mouse position in the view's picture (screen pixels) to image column and
// row, as the view's mouse handlers take it; also writes the position labels.
struct PixelVue {
  int32_t c, r;
};
PixelVue PositionVersPixel(double& X, double& Y);

// The previous point of a pen stroke, in image pixels (written by the
// raw-image window's and the view's mouse moves).
extern int32_t xprec, yprec;

}  // namespace zel
