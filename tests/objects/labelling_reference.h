#pragma once
// The object count written plainly: one breadth-first growth per object from
// its first pixel, each object measured as soon as it is grown, in object
// order. The fast count must leave exactly the same state.
#include "objects/labelling.h"

namespace zel::test {

// Same effects as ComptageObjets on the shared state (object map, object
// table and colours, phase totals, capacity, random draws), without the
// progress window and the messages.
void ComptageReference(const OptionsComptage& opt);

}  // namespace zel::test
