#pragma once
// The windows of the previous work that an image open, a session open and an
// example open close before the new work comes in.

namespace zel {

// Unloads the magnifier, the result, table, tag and dialog windows of the
// current work (the raw image and the image view are the callers' own:
// they go once the new picture has been read; the centre-to-centre control
// window keeps its settings through a session reading, the image and
// example opens unload it themselves).
void DechargeFenetresTravail();

}  // namespace zel
