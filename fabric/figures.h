#pragma once
// The mean-tensor figure and the rose of directions. Each draws on a target
// surface: its own result window (cell 0: the caller passes that window's
// surface), a cell 1..6 of the page window, or the same cell on the printer
// (11..16; the routine takes 10 off the caller's variable).
#include <QString>
#include <cstdint>

#include "fabric/options.h"

namespace zel {

class Surface;

// Mean tensor of the selected objects: kind 1 tensor, 2 tensors divided by
// the area ("/A"), 3 ellipses; own window frmInertiaTAV, saved list 2.
void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o);
// The same with the main window's settings (read before, written back after).
void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell);

// Rose of directions of the selected objects; own window frmDirectionTAV,
// saved list 3, nobjsel.
void DessinRoseDirections(Surface& cible, int16_t& cell, OptionsFigures& o);
void DessinRoseDirections(Surface& cible, int16_t& cell);

// Smoothing width K (degrees) of the rose for N objects in the table with the
// slider at `curseur`, its kernel constant (0 = no smoothing) and the label
// that shows it.
struct LissageRose {
  double K = 0;
  double kappa = 0;
  QString legende;
  int32_t couleur = 0;
};
LissageRose LargeurLissage(int32_t N, int curseur, bool filtrage);

}  // namespace zel
