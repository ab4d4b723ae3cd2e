#pragma once
// The mouse tools of the image view: a press, the moves and the release on
// the view's picture are turned into image pixels and dispatched by the tool
// chosen on the main window (paint, draw, erase, calibration line) and by
// its current tab, to the colour pick, the object selection and bucket, the
// object click, the rectangle drags, the pen and eraser and the calibration
// of the scale and of the image orientation.
#include <cstdint>

namespace zel {

enum OutilVue { OutilPeindre = 0, OutilDessiner = 1, OutilEffacer = 2, OutilCalibration = 3 };

// Handlers of the view's picture: button 1 left, 2 right (held buttons for a
// move), X and Y in the picture's pixels.
void SourisVueAppui(int button, int shift, double X, double Y);
void SourisVueDeplacement(int button, int shift, double X, double Y);
void SourisVueRelache(int button, int shift, double X, double Y);

// A tool chosen on the main window: the view's pointer follows it, and the
// calibration line says how it is used.
void ChoixOutilVue(int outil);

// The calibration line of dx, dy image pixels (rows downwards): its
// direction in degrees clockwise from the top of the image, in [0, 360),
// and its length rounded to 2 decimals.
struct LigneCalibration {
  double angle;
  double longueur;
};
LigneCalibration MesureLigneCalibration(int32_t dx, int32_t dy);
// The image width W from the calibration, rounded to the decimals its size
// calls for (3 above 0.1, 4, 5, 6 down to 0.0001, unrounded below).
double ArrondiLargeurCalibree(double W);

}  // namespace zel
