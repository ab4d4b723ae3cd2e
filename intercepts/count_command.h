#pragma once
// The "Comptage" command after its scale prompt, and the main-window handlers
// of the intercept settings.
#include <QString>

namespace zel {

// Frame, pixel counts and, when the frame holds both phase and other pixels,
// the intercept count, the Fourier analysis and roses, the direction list and
// the lamps. True when the counts were made.
bool LanceComptage();

// The filter list, the spacing list or the angular step changed: the counts
// no longer match their settings (cyan lamp dark). They stay in memory.
void ReglageInterceptsChange();

// The main window's class-width list changed: chord classes already counted
// no longer apply (notice, CSDLmax 0, chord results of the grain-size window
// hidden); PasCSD takes the new width.
void PasCSDChange(const QString& texte);

}  // namespace zel
