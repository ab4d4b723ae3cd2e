#pragma once
// The colour look-up table TabLUT and the legend palette PaletteLegende, and
// the palette strip of the main window that shows the current TabLUT.
#include <cstdint>
#include <functional>

namespace zel {

class PictureBox;

// Palettes of CalculLUT.
enum : int16_t { kLUTGrisCarre = 0, kLUTCinqCouleurs = 3 };
// Palettes of CalculPalette.
enum : int16_t { kPaletteGris = 0, kPaletteLegende = 15 };

// Fills TabLUT with palette 0 (grey, (i / 255)² × 255 rounded) or 3 (five
// colour stops joined over 4 × 64 entries), then paints the strip and
// refreshes it. Another palette number leaves TabLUT as it is.
void CalculLUT(int16_t palette, PictureBox* strip);
// Fills TabLUT with palette 0 (grey, i) or 15 (PaletteLegende), paints the
// strip without refreshing it, then copies TabLUT into PaletteLegende.
void CalculPalette(int16_t palette, PictureBox* strip);

// The main window installs its palette strip (Picture1) and the reader of its
// palette box (chkPal ticked); the forms below use them.
void SetBandePalette(PictureBox* strip);
void SetLecteurPalette(std::function<bool()> chkPalTicked);
// True when the palette box is ticked (ticked when no reader is installed, as
// the box starts).
bool PaletteCochee();
void CalculLUT(int16_t palette);
void CalculPalette(int16_t palette);
// CalculLUT with 3 when the palette box is ticked, 0 otherwise.
void ChoixLUT();

}  // namespace zel
