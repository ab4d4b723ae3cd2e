#pragma once
// The main window's commands of the object count: "Calcul", the staining
// options and their legends, the numbering, the modal-fraction corrections,
// the width box with the other numeric boxes and the unit list; and the
// object routines in the form the other windows call them, reading the main
// window's controls.
#include <cstdint>
#include <functional>

#include "objects/staining.h"
#include "shared/hooks.h"

namespace zel {

class frmZEL;
class Surface;

// Routines of other windows that these commands call. An empty link does
// nothing; the windows that own the routines install them.
struct LiensObjets {
  std::function<void()> reordonnePhases;    // compacts the phase rows (ReordonnePhases)
  std::function<void()> afficheImage;       // redraws the image view (AfficheImage)
  std::function<void()> reaffichageImage;   // Image back into the view (ReaffichageImage(1))
  std::function<Surface*()> imageVue;       // the image view's picture (Picture2), null when none
  std::function<void()> rafraichitVue;      // repaints the image view's picture
  std::function<void(bool)> rectangleMesure;  // shows or hides RectangleMesure (placed from Cadres row 0)
};
LiensObjets& LiensCommandesObjets();

// Assigns the handlers to the main window's controls (from its constructor,
// before the start-up selects the default unit).
void InstalleCommandesObjets(frmZEL& f);

// The routines as the windows call them.
OptionsColoriage OptionsColoriageFenetre();
void CouleursObjets(int16_t mode);   // also selects the staining option of the mode
void ColoriageObjets(int16_t mode);  // then redraws the image view
void NumerotationObjets();
void FractionModale();
void ComptageObjets();
// The width check and scale that "Calcul" and "Comptage" run first, on the
// main window's width box and scale label: false, after its message, when
// there is no image; a width that is not a number above 0 is asked for
// until one is typed.
bool EchelleAvantAnalyse(frmZEL& f);
// Click of "Calcul".
void CalculObjets();
// The centre-to-centre window's commands, enabled by "Calcul"; that window
// lives in a higher layer, which fills the hook.
Hook<void(bool actives)>& CrochetCommandesFry();
// Left press on staining option i.
void ChoixColoriage(int i);

}  // namespace zel
