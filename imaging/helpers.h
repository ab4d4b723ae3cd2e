#pragma once
// Small routines shared by many commands.
#include <QString>
#include <cstdint>
#include <functional>

namespace zel {

class Form;

// An image coordinate limited to 0..n-1 and rounded (halves to even); -1
// when there is no pixel (n = 0).
int32_t CoordonneePixel(double v, int32_t n);

// Replaces every foreign decimal separator by the locale's.
QString ConvertitDecimale(const QString& text);

// Letters of the checked rows of the phase table: for rows 0..NbmaxPhases
// whose phase box (by the slot in column 1) is enabled and ticked, the letter
// of the row's position. The predicate tells whether a slot's box qualifies.
QString PhasesCochees(const std::function<bool(int slot)>& enabledAndChecked);
// Same, reading the main window's phase boxes (installed by the main window).
QString PhasesCochees();
void SetPhaseBoxReader(std::function<bool(int slot)> reader);
// The installed reader for one slot; false outside 0..7 or with no reader.
bool PhaseCochee(int slot);

// True when an image is loaded; otherwise says there is none and is false.
bool ImageEnMemoire();
// Puts the window's persistent picture on the clipboard at its outer size.
void CopieFenetre(Form& window);

}  // namespace zel
