#pragma once
// The three operations every intercept count starts with: the counting
// filter, the counting frame from the four margins, and the pixel counts of
// the phases inside the counting frame.
#include <QString>
#include <array>
#include <functional>

#include "imaging/margins.h"

namespace zel {

// Filter weights, half width and threshold from the filter list's text ("10",
// "8", anything else the 6-point filter); the chord-class width from the
// grain-size window's class list.
void InitialiseFiltre(const QString& texteFiltre, const QString& textePasCSD);
void InitialiseFiltre();

// Reads and corrects the four margins (asking again while one is not a
// number), writes the outer frame (Cadres row 1) and the counting frame (row
// 2) and shows both on the image view. False, with a message and nothing
// written, when the image is too small for the counting filter.
bool CadreComptage();

// Pixels of every phase slot inside the counting frame (Cadres row 2), in
// NpixPhase(0..NomaxPhase), and the reference count NpixCadre. With demiFiltre
// only the pixels DemiFiltre + 1 further inside count, and NpixCadre is their
// number; otherwise NpixCadre is the whole image. `ligne` follows the rows.
void ComptePixelsCadre(bool demiFiltre, const std::function<void(int y)>& ligne = {});

// The modal percentages of the point counting from the pixel counts: sets
// SurfAnalyse(1) and NpixPhase(8); returns the labels LabelModeI(0..7).
std::array<QString, 8> PourcentagesModaux(bool masque, bool bordures);

// The whole pixel count of the "Comptage" command: ticks the phases, counts,
// writes the labels; messages when no phase is defined or nothing was counted.
void ComptagePixels();

}  // namespace zel
