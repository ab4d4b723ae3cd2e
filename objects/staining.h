#pragma once
// Staining of the objects by one of their measures, with the legend table of
// the mode, and the numbering of the objects on the image view.
#include <cstdint>
#include <functional>

namespace zel {

class Surface;

enum ModeColoriage : int16_t {
  kColoriageAucun = 0, kColoriageDirection = 1, kColoriageIntensite = 2, kColoriageEllipse = 3,
  kColoriagePhase = 4, kColoriageGris = 5, kColoriageBoite = 6
};

struct OptionsColoriage {
  // The phase box of a slot is enabled and ticked (empty = every slot 0..7).
  std::function<bool(int slot)> phaseCochee;
  bool grisOrientation = false;  // grey ramp for the direction colours
  bool bordures = false;         // "+ bordures": boundary pixels in their phase colour (grey mode)
};

// An object takes part when the box of its phase slot is enabled and ticked;
// a slot outside 0..7 means "not selected".
bool ObjetSelectionne(int32_t i, const OptionsColoriage& opt);

// Colours, legend indexes and legend table of the mode; sets ModeCouleur
// (the caller selects the matching staining option). Nothing without objects.
void CouleursObjets(int16_t mode, const OptionsColoriage& opt);

// Same tables, then the display image repainted from the object map; the
// caller redisplays the image view afterwards.
void ColoriageObjets(int16_t mode, const OptionsColoriage& opt);

// Prints the number of every selected object on the image view's picture
// (geometry Zoom, VIxo, VIyo). `direction`: the staining by direction is
// selected, and the numbers keep the picture's text colour.
void NumerotationObjets(Surface& picture, const OptionsColoriage& opt, bool direction);

}  // namespace zel
