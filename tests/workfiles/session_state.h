#pragma once
// A whole analysis put into the shared state and the control values, for
// saving and comparing after a reading.
#include <QString>

#include "workfiles/session_windows.h"

namespace zel::test {

struct Scenario {
  int width = 7, height = 4;
  int phases = 2;       // defined slots 0..phases-1
  int mask = -1;        // masked slot (the last defined one), -1 = none
  int objects = 3;      // 0 = no object section
  bool intercepts = true;
  int pasAngle = 20;
  int lmax = 5;
  unsigned seed = 1;
};

// Fills the shared state and the settings store; every value is drawn from
// the seed so that two scenarios differ everywhere.
void BuildState(const Scenario& sc);

// Control values a scenario sets (besides the phase rows).
SessionSettings ScenarioSettings(const Scenario& sc);

}  // namespace zel::test
