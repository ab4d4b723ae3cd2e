/*
 * Builds the colour table TabLUT, 256 entries of three channels, from a numbered palette and
 * paints it on the palette strip. The main window installs the strip and the tick-box reader
 * through the setters. The reset hook drops both, and the strip pointer also clears itself when
 * the strip's window is destroyed. The one-argument forms use the installed strip, and ChoixLUT
 * picks the palette from the tick box.
 */
#include "imaging/lut.h"

#include <QPointer>

#include "platform/controls.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

// Cleared by itself when the window holding the strip goes.
QPointer<PictureBox> bande;
std::function<bool()> lecteurPalette;

ZEL_ON_RESET([] {
  bande.clear();
  lecteurPalette = nullptr;
});

struct Couleur {
  int r, g, b;
};
// Four segments of 64 entries join these five stops: stop j starts entry 64·j, and entry 255 (j =
// 3, l = 63) lands exactly on the last stop, white, because its weight is 63/63.
constexpr Couleur kArrets[5] = {{0, 64, 0}, {64, 210, 64}, {255, 255, 128}, {210, 92, 0}, {255, 255, 255}};

// One box per entry over a 256 × 1 scale; `large` draws each box one unit wide.
void peintBande(PictureBox* strip, bool large) {
  if (!strip) return;
  Surface& s = strip->surface();
  s.Scale(0, 0, 256, 1);
  for (int i = 0; i <= 255; ++i) {
    int32_t c = RGB(TabLUT(i, 0), TabLUT(i, 1), TabLUT(i, 2));
    s.Line(i, 0, large ? i + 1 : i, 1, c, true, true);
  }
}

}  // namespace

void CalculLUT(int16_t palette, PictureBox* strip) {
  if (palette == kLUTGrisCarre) {
    for (int i = 0; i <= 255; ++i) {
      double v = i / 255.0;
      // Squares the normalised index: i = 128 gives 0.502² × 255 ≈ 64.25, rounded to 64.
      auto g = int16_t(CRound(v * v * 255));
      TabLUT(i, 0) = TabLUT(i, 1) = TabLUT(i, 2) = g;
    }
  } else if (palette == kLUTCinqCouleurs) {
    for (int j = 0; j <= 3; ++j) {
      const Couleur a = kArrets[j], b = kArrets[j + 1];
      for (int l = 0; l <= 63; ++l) {
        int i = 64 * j + l;
        if (l == 0) {
          TabLUT(i, 0) = int16_t(a.r);
          TabLUT(i, 1) = int16_t(a.g);
          TabLUT(i, 2) = int16_t(a.b);
        } else {
          // Linear blend from stop a to stop b. For entry 32 (j = 0, l = 32), green is (64·31 +
          // 210·32)/63 ≈ 138.2, rounded to 138.
          TabLUT(i, 0) = int16_t(CRound((a.r * (63.0 - l) + b.r * double(l)) / 63));
          TabLUT(i, 1) = int16_t(CRound((a.g * (63.0 - l) + b.g * double(l)) / 63));
          TabLUT(i, 2) = int16_t(CRound((a.b * (63.0 - l) + b.b * double(l)) / 63));
        }
      }
    }
  }
  // The strip is repainted even when the palette number matched neither branch.
  peintBande(strip, false);
  if (strip) strip->Refresh();
}

void CalculPalette(int16_t palette, PictureBox* strip) {
  if (palette == kPaletteGris) {
    for (int i = 0; i <= 255; ++i) TabLUT(i, 0) = TabLUT(i, 1) = TabLUT(i, 2) = int16_t(i);
  } else if (palette == kPaletteLegende) {
    for (int i = 0; i <= 255; ++i) {
      Pixel24 p = PaletteLegende(i);
      TabLUT(i, 0) = p.r;
      TabLUT(i, 1) = p.g;
      TabLUT(i, 2) = p.b;
    }
  }
  peintBande(strip, true);
  // Copied back for every palette number, so an unknown number writes the current TabLUT into
  // PaletteLegende.
  for (int i = 0; i <= 255; ++i)
    PaletteLegende(i) = Pixel24{uint8_t(TabLUT(i, 2)), uint8_t(TabLUT(i, 1)), uint8_t(TabLUT(i, 0))};
}

void SetBandePalette(PictureBox* strip) { bande = strip; }
void SetLecteurPalette(std::function<bool()> chkPalTicked) { lecteurPalette = std::move(chkPalTicked); }
// With no reader installed, or after a reset, this reports ticked, so ChoixLUT uses the
// five-colour table.
bool PaletteCochee() { return lecteurPalette ? lecteurPalette() : true; }

void CalculLUT(int16_t palette) { CalculLUT(palette, bande); }
void CalculPalette(int16_t palette) { CalculPalette(palette, bande); }
void ChoixLUT() { CalculLUT(PaletteCochee() ? kLUTCinqCouleurs : kLUTGrisCarre); }

}  // namespace zel
