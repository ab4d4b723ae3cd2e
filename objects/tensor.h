#pragma once
// Mean tensor of a population of objects of the object table by one of eight
// methods, with its orientation, axes and shape factors.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace zel {

// Methods.
enum : int16_t {
  kTenseur = 0,            // (xx, xy, yy)
  kTenseurSurA = 1,        // (xx, xy, yy) / s
  kTenseurEllipse = 2,     // inverse-square axes of the equivalent ellipse
  kCosinusDirecteurs = 3,  // (c², cn, n²)
  kRfEllipse = 4,          // R (c², cn, n²)
  kAEllipse = 5,           // a² (c², cn, n²)
  kABoite = 6,             // a'² (c², cn, n²)
  kRfBoite = 7,            // h (c², cn, n²)
};

// Which objects take part: odd-numbered (impair), even-numbered (pair), both
// when both or neither are set; and only those whose phase slot qualifies
// (its box enabled and ticked). A slot outside 0..7 never qualifies.
struct PopulationTenseur {
  bool impair = true;
  bool pair = true;
  std::function<bool(int slot)> phaseCochee;
};

// The window of TenseurMoyenFenetre: x0 <= xc < x1 and y0 <= yc < y1.
struct FenetreTenseur {
  double x0, x1, y0, y1;
};

// The fifteen results in argument order. With no object selected only angle,
// rapport, a and b are written (0); the others keep what they held.
struct ResultatsTenseur {
  int32_t n = 0;             // 1 number of objects
  double surface = 0;        // 2 mean area (pixels)
  double diametre = 0;       // 3 mean equivalent diameter (pixels)
  double angle = 0;          // 4 long-axis angle, degrees
  double rapport = 0;        // 5 Rt = a / b
  double a = 0, b = 0;       // 6, 7 axes
  double fTenseur = 0;       // 9 F(Rt)
  double fRapport = 0;       // 10 F(mean ratio)
  double sRapport = 0;       // 11 F(Rt) / F(mean ratio)
  double gRapport = 0;       // 12 G(11)
  double fBoite = 0;         // 13 F(mean box ratio)
  double sBoite = 0;         // 14 F(Rt) / F(mean box ratio)
  double gBoite = 0;         // 15 G(14)
};

// F(x) = (x² − 1) / (x² + 1), the shape factor of a ratio.
double FacteurForme(double x);
// G(x) = 1 / ((1 − x) / (1 + x))^0.5, the ratio whose shape factor is x.
double RapportDeFacteur(double x);

// The computation on plain parameters; window null = the whole image.
// Objects with an isotropic mean draw one number from the shared sequence.
void CalculTenseurMoyen(const PopulationTenseur& pop, int16_t methode, const FenetreTenseur* fenetre,
                        ResultatsTenseur& r);
// The same over a window for the objects of a list in ascending numbers that
// holds at least every object centred in the window (the others are
// skipped): the result equals CalculTenseurMoyen's bit for bit.
void CalculTenseurMoyenCandidats(const PopulationTenseur& pop, int16_t methode, const FenetreTenseur& fenetre,
                                 const int32_t* objets, size_t nombre, ResultatsTenseur& r);

// The main window installs the readers of its population boxes chkPop1
// ("odd") and chkPop2 ("even") (their Value), and what ticks both and
// refreshes it. The phase boxes are read through the phase-box reader of
// imaging/helpers.h.
struct ControlesPopulation {
  std::function<int()> valeurPop1, valeurPop2;
  std::function<void()> cocheLesDeux;
};
void SetControlesPopulation(ControlesPopulation c);
// The population the main window's boxes choose at this moment; two unticked
// population boxes are both ticked first.
PopulationTenseur PopulationFenetrePrincipale();

// Over the whole image, reading the main window's boxes.
void TenseurMoyen(int32_t& n, double& surface, double& diametre, double& angle, double& rapport, double& a,
                  double& b, int16_t methode, double& fTenseur, double& fRapport, double& sRapport, double& gRapport,
                  double& fBoite, double& sBoite, double& gBoite);
// The same for the objects whose centre lies in [x0, x1) × [y0, y1).
void TenseurMoyenFenetre(int32_t& n, double& surface, double& diametre, double& angle, double& rapport, double& a,
                         double& b, int16_t methode, double& fTenseur, double& fRapport, double& sRapport,
                         double& gRapport, double& fBoite, double& sBoite, double& gBoite, const double& x0,
                         const double& x1, const double& y0, const double& y1);

}  // namespace zel
