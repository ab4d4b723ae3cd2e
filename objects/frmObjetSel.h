#pragma once
// The object card: one measured object by itself, its pixels enlarged so that
// its box fills three quarters of the window, the shapes fitted to it drawn
// around its centre, a caption with its number, phase, diameter, ratio and
// angle, and a line of lengths in the user's unit.
#include <QString>
#include <cstdint>

#include "platform/forms.h"
#include "shared/hooks.h"

namespace zel {

class frmObjetSel : public Form {
 public:
  frmObjetSel();
  void Form_Load() override;
  // A right click offers to copy the card's picture.
  void Form_MouseDown(int button, int shift, double x, double y) override;
};

// Draws the card of the object of the object table's current row when that
// table is shown (its two mean rows draw the mean-tensor figure instead), or
// of the object whose number the main window's lblNo shows.
void AfficheObjetSelectionne();
// The mean tensor of the table's row 1 or 2 (kind) in its own window, drawn
// when one of those rows is selected; the figures, a higher layer, fill it.
Hook<void(int16_t kind)>& CrochetTenseurMoyenFenetre();
// The card's line of lengths of object n in the main window's unit:
// "a=... b=... d=... a'=... b'=... r'=" (a width that is no number leaves
// them in pixels, unit "pxl").
QString TexteValeursObjet(int32_t n);
// Caption of the card in the current language.
void LangueObjetSel();

// Scale of the card: 0.75 x the smaller of the card's width over the box's
// and its height over the box's (card pixels per image pixel).
double EchelleCarte(double SW, double SH, double largeurBoite, double hauteurBoite);

}  // namespace zel
