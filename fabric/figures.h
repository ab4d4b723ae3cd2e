#pragma once
// The population figures: mean tensor, rose of directions, Rf/phi diagram
// and mean shape. Each draws on a target
// surface: its own result window (cell 0: the caller passes that window's
// surface), a cell 1..6 of the page window, or the same cell on the printer
// (11..16; the routine takes 10 off the caller's variable).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "fabric/options.h"

namespace zel {

class Surface;
struct ResultatsTenseur;

// Mean tensor of the selected objects: kind 1 tensor, 2 tensors divided by
// the area ("/A"), 3 ellipses; own window frmInertiaTAV, saved list 2.
void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o);
// The same with the main window's settings (read before, written back after).
void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell);

// The two text lines and the table fields of a mean tensor, shared by the
// mean-tensor and mean-shape figures: L the phase letters, axes the two full
// axes as printed, U the unit after them ("" for none).
struct TextesTenseur {
  QString ligne1, ligne2;
  QStringList valeurs;  // after the four fixed fields of the row
};
TextesTenseur TextesDuTenseur(const ResultatsTenseur& r, const QString& L, double axeA, double axeB, const QString& U,
                              double angX, bool chkXY);
// Header names of those fields; nomK heads the factor of the mean ratio.
QStringList EntetesTenseur(const QString& unite, const QString& nomK);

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

// Rf/phi diagram of the selected objects, polar (rose) or Cartesian; own
// window frmDirectionRfPhi, nobjsel. Records nothing. A non-zero flag leaves
// out the dots of the objects and the secondary directions.
void DessinRfPhi(Surface& cible, int16_t flag, int16_t& cell, OptionsFigures& o);
void DessinRfPhi(Surface& cible, int16_t flag, int16_t& cell);
// Step of the r ticks of the Cartesian diagram for the largest r, and the
// tick values 0, step, ... up to rmax + step.
double PasGraduationRf(double rmax);
std::vector<double> GraduationsRf(double rmax);

// Mean shape of the selected objects stacked on their centres: kind 0 plain,
// 1 normalised by size ("/A"), 2 with the ellipses ("E"); own window
// frmInertiaTAVa, saved list 1, nobjsel.
void DessinFormeMoyenne(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o);
void DessinFormeMoyenne(Surface& cible, int16_t kind, int16_t& cell);
// Colour index of a square of the density image covered by `count` of the
// `cmax` objects of the densest square: 0 densest, up to 250.
int IndiceDensite(int32_t count, int32_t cmax);

}  // namespace zel
