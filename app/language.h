#pragma once
// Caption routines: one per window, each writing that window's captions and
// tooltips in the language of the English menu's check mark, read once on
// entry. A window's load routine calls its own routine; the language switch
// calls them all through AppliqueLangue.

namespace zel {

// Re-captions every window of the caption pass, in a fixed order; a window
// that is not loaded is loaded (hidden) by the pass.
void AppliqueLangue();

// The main window: title, tab 2, menus, buttons, labels and tooltips.
void LangueZEL();
// The information window: its title.
void LangueContact();

}  // namespace zel
