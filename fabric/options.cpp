/*
 * Holds the installed link to the main window's controls and builds tensor populations from figure
 * options. The link is reset with the shared state; without one, reads give the default options
 * and writes do nothing.
 */
#include "fabric/options.h"

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {
LiaisonOptionsFigures liaison;
ZEL_ON_RESET([] { liaison = LiaisonOptionsFigures(); });
}  // namespace

bool PhaseObjetRetenue(const OptionsFigures& o, int i) {
  // The phase number in column 23 is rounded; a value outside the first-index range of TabPhases
  // means the object belongs to no retained phase.
  const double p = CRound(TabObjets(i, 23));
  if (!(p >= TabPhases.lo1() && p <= TabPhases.hi1())) return false;
  return o.phaseRetenue(TabPhases(int(p), 1));
}

PopulationTenseur PopulationDesOptions(OptionsFigures& o) {
  // Neither box ticked counts as both, and the options keep that change.
  if (!o.chkPop1 && !o.chkPop2) o.chkPop1 = o.chkPop2 = true;
  PopulationTenseur p;
  p.impair = o.chkPop1;
  p.pair = o.chkPop2;
  // The lambda holds its own copies of both arrays, so later changes to o leave this population as
  // it was.
  const std::array<bool, 8> active = o.phaseActive, cochee = o.phaseCochee;
  p.phaseCochee = [active, cochee](int slot) {
    return slot >= 0 && slot <= 7 && active[size_t(slot)] && cochee[size_t(slot)];
  };
  return p;
}

void SetLiaisonOptionsFigures(LiaisonOptionsFigures l) { liaison = std::move(l); }

OptionsFigures LitOptionsFigures() {
  OptionsFigures o;
  if (liaison.lit) liaison.lit(o);
  return o;
}

void EcritOptionsFigures(const OptionsFigures& o) {
  if (liaison.ecrit) liaison.ecrit(o);
}

}  // namespace zel
