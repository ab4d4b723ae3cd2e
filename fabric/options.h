#pragma once
// The main-window settings that the population figures read, as plain
// values, and the few that a figure writes back (the normalised X-angle and
// step texts, the population and phase boxes, the smoothing label). The
// main window fills one before a figure and takes back what it changed; a
// test fills one by hand.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "objects/tensor.h"

namespace zel {

struct OptionsFigures {
  // Frame: pen, grey printing, language of the table header, X axis, row.
  QString cmbLigne = QStringLiteral("1");
  bool mnuNB = false;
  bool mnuTexteLegende = true;
  bool chkXY = false;
  QString txtXo = QStringLiteral("0");  // normalised in place by the frame
  QString cmbYo = QStringLiteral("+90");
  QString lblFichierZEL, txtTitre;

  // Population: odd / even numbers, and per phase slot its box enabled and
  // ticked. Written by the frame (both population boxes ticked when neither
  // is) and by the sub-population pass of the mean tensor.
  bool chkPop1 = true, chkPop2 = true;
  std::array<bool, 8> phaseActive{};
  std::array<bool, 8> phaseCochee{};

  // Shapes and units.
  QString unite = QStringLiteral("cm");
  QString TextEchGr = QStringLiteral("0.1");
  bool chkCircle = true, chkEllipse = true, chkTensor = true;
  std::array<bool, 2> chkTensorDir{true, true};  // (0) long axis a, (1) short axis b

  // Rose of directions.
  int cmbRoseDirDL = 0;                        // weight index 0..5
  QString cmbStepAngle = QStringLiteral("5");  // normalised in place
  int HScroll1 = 15;
  static constexpr int HScroll1Min = 7;
  int Combo3 = 0;  // 0 "FH", 1 "FC"
  bool chkFiltrage = true, chkHisto = true, CheckB1 = true;
  QString lbltxtK = QStringLiteral("15°");  // written by the rose
  int32_t lbltxtKCouleur = 0;

  // Rf/phi diagram: ratio of the tensor or of the box ("Box"), Rf - 1
  // plotted, polar form (rose) or Cartesian.
  QString ComboRfPhi = QStringLiteral("Tensor");
  bool chkRfm1 = true, chkRfRose = true;

  // Mean shape: colour palette of the density image (ticked) or greys.
  bool chkPal = true;

  // Companion export window: visible, sub-population option (0 odd/even,
  // 1 phases, 2 sections), list indexes of its two division boxes.
  bool exportVisible = false;
  int exportOption = 2;
  std::array<int, 2> exportDivisions{1, 1};

  // Whether phase slot k takes part: its box enabled and ticked.
  bool phaseRetenue(int slot) const {
    return slot >= 0 && slot <= 7 && phaseActive[size_t(slot)] && phaseCochee[size_t(slot)];
  }
};

// Whether object i belongs to a phase whose box is enabled and ticked (its
// phase row in column 23 names the slot).
bool PhaseObjetRetenue(const OptionsFigures& o, int i);

// The population chosen by the boxes at this moment; with neither population
// box ticked, both are ticked first (in the options) and every object counts.
PopulationTenseur PopulationDesOptions(OptionsFigures& o);

// The main window installs how its controls fill the options and how the
// changed values go back (written silently: no handler runs).
struct LiaisonOptionsFigures {
  std::function<void(OptionsFigures&)> lit;
  std::function<void(const OptionsFigures&)> ecrit;
};
void SetLiaisonOptionsFigures(LiaisonOptionsFigures l);
// Options as the main window holds them (the start values without one).
OptionsFigures LitOptionsFigures();
void EcritOptionsFigures(const OptionsFigures& o);

}  // namespace zel
