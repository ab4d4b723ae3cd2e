#pragma once
// The pictures of the eight example sessions, drawn from fixed seeds so that
// every build writes the same files.
#include <QImage>

namespace zel::exemples {

// Picture of example n (1..8):
// 1 two ellipses and a rectangle, grey on a light ground;
// 2 four clusters of 24 shapes of shape ratio 1 (disc, square, diamond,
//   hexagon) at 24 orientations, black on white;
// 3 the same 96 shapes with shape ratio 2, spread at random (no fabric);
// 4 layers of fine and coarse ellipses lying in the bedding;
// 5 a sheared grain aggregate (grey grains, white boundaries);
// 6 oolites of a wide range of sizes in a pale cement;
// 7 a cumulate of two mineral phases inside a masked section edge, in
//   exact phase colours;
// 8 red laths on a regular grid (an anticlustered field) on a green ground.
QImage DessinExemple(int n);

// Exact colours of example 7: orthopyroxene, plagioclase, outside the section.
constexpr QRgb kCouleurOpx = 0xFF785A28;
constexpr QRgb kCouleurPlagio = 0xFFBEBEC8;
constexpr QRgb kCouleurHorsLame = 0xFF0000FF;

}  // namespace zel::exemples
