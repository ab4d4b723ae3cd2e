#pragma once
// Intercept counting along parallel scan lines: for every angular step a
// family of lines Interligne pixels apart crosses the outer frame; along each
// line the membership of every counted phase is smoothed by the counting
// filter and every passage through the threshold inside the counting region
// is a crossing; an entry followed by an exit is a chord, put into a class.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "intercepts/crossings.h"
#include "shared/large_blocks.h"

namespace zel {

// Direction of the scan lines at an angle in degrees, rounded up to the
// thousandth as the count uses it: a step moves s columns right and c rows up.
struct CosinusDirecteurs {
  double c = 0, s = 0;
};
CosinusDirecteurs Directions(int angle);

// The filter set by the last InitialiseFiltre.
FiltreComptage FiltreCourant();

// Class of a chord: regular classes of width pasCSD, or the geometric bounds
// ClassesCSD(n, 0) with alt.
int ClasseCorde(int corde, bool alt, int pasCSD);
// Computes the geometric bounds when they are still 0.
void PrepareClassesCSD();

// The byte phase map of the image: 0 = no phase, k + 1 = colour of slot k
// (the highest slot wins when several share a colour). Bands of rows are
// made on `fils` threads of the worker pool (0 = all of them); `ligne` follows
// the rows done, on the calling thread.
struct CartePhases {
  int largeur = 0, hauteur = 0;
  // Zero codes before and after the map, as many as a scan line may read
  // beyond the image: 2 * (largeur + hauteur) + 300.
  size_t marge = 0;
  GrandTampon<uint8_t> codes;
  const uint8_t* code() const { return codes.data() + marge; }  // row-major, largeur * hauteur
};
CartePhases PrepareCartePhases(const std::function<void(int y)>& ligne = {}, int fils = 0);

struct ParametresComptage {
  int pasAngle = 9;    // a divisor of 180
  int interligne = 1;  // 1..10
  bool alt = false;    // geometric chord classes
  int pasCSD = 4;
  FiltreComptage filtre;
  int threads = 0;     // threads of the worker pool used at most; 0 = all of them
};

struct ResultatComptage {
  bool fait = false;       // false: the outer frame does not lie in the image
  int lignesIgnorees = 0;  // lines whose last point lies too near a profile end
  bool objetsEnCouleurs = false;  // objects told apart by byte colours, not by their codes
};

// Counts over every angle 0, pasAngle, ... < 180 with the scanned area of
// Cadres row 1, the phase rows 0..NbmaxPhases, Carte when objects exist, and
// NpixCadre for the deviation. Writes NInter, SInter, S2Inter, EcartInter,
// HistoInter, NbLignes, CSDLmax (and PasAngle, Interligne). Bands of lines
// are counted on the worker pool and summed line by line in the order of the
// lines, so the tables keep the same bits whatever the number of threads.
// `angle` follows the angles done, on the calling thread.
ResultatComptage CompteIntercepts(const CartePhases& carte, const ParametresComptage& par,
                                  const std::function<void(int angle)>& angle = {});

// The angular step typed in the main window, asked again while it is not a
// whole number from 1 to 32767, lowered to a divisor of 180 with a message.
int LitPasAngulaire();

// The whole intercept count of the "Comptage" command, with its progress.
// False when the scanned area does not lie in the image.
bool ComptageIntercepts();

// Entries of the grain-size window's direction list: "mean" then the counted
// angles; empty before any count.
QStringList EntreesDirectionsCSD();
void RemplitDirectionsCSD();

}  // namespace zel
