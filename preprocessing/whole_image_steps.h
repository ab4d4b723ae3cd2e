#pragma once
// Whole-image steps on the working image: each rewrites every pixel of Image
// by a fixed rule in one pass with the progress window, then copies Image into
// the displayed copy and redraws the view. With no image they do nothing.
#include <cstdint>

namespace zel {

// The displayed copy only becomes white (Image keeps its content).
void PageBlanche();
// Pixels of exactly the picked colour become white background.
void FondBlanc();
// Each byte v becomes 255 - v.
void InversionImage();
// Grey image from one channel or a pair mean (code 0..6), or a channel's
// excess over the darkest channel (code -1..-6).
void ConversionGris(int32_t code);

// Phase A where red (1), green (2) or blue (3) is strong (> 200) and the
// other two weak (< 100), or where two channels are strong and the third weak
// (4 red and green, 5 green and blue, 6 red and blue); white elsewhere.
void SeuillageCouleur(int32_t mode);
// Phase A for grey levels below t (t >= 0), or at least -t (t < 0); white elsewhere.
void SeuillageNB(int32_t t);

// Weighted majority over a 3x3 (t = 1) or 5x5 (t = 2) window of the
// non-white pixels: phase A above half the weight, white below, unchanged on
// a tie. Another t is reported and taken as 1 (below) or 2 (above).
void DensiteLocale(int16_t t);

}  // namespace zel
