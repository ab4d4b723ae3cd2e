#pragma once
// Geometry is given in twips: 15 twips to a pixel at 96 dots per inch.
#include <QRect>
#include <QWidget>

namespace zel {

constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
inline double PixelsToTwips(double px) { return px * kTwipsPerPixel; }

// Places a control inside its container; the twip values read back as set.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);
double LeftTwips(const QWidget* w);
double TopTwips(const QWidget* w);
double WidthTwips(const QWidget* w);
double HeightTwips(const QWidget* w);

// Screen size in twips (a test may set its own).
double ScreenWidthTwips();
double ScreenHeightTwips();
void SetScreenSizeTwips(double width, double height);  // 0, 0 = the real screen

}  // namespace zel
