/*
 * Defines the shared analysis variables and gives them their start-up shapes through
 * ResetAllState, which a static object runs during static initialisation. Modules register their
 * own resets through ResetRegistrar. ResetAllState restores the shared variables first and then
 * calls the registered resets in registration order.
 */
#include "shared/state.h"

#include <vector>

namespace zel {

int32_t Xmax = 0, Ymax = 0, Xpad = 0;
Arr2<Pixel24> Image, Bitmap_image;
Arr2<int32_t> Carte;
BitmapInfo Bitmap_info;

Arr1<Pixel24> PalettePhases;
Arr2<int32_t> TabPhases;
int32_t NbmaxPhases = -1, NomaxPhase = -1;

int32_t niobj = 0, niobjmax = kNiobjmaxInitial;
bool ObjetsOK = false;
Arr2<double> TabObjets;
Arr1<Pixel24> TabCouleurs;
Arr1<int16_t> TabPalette;
int32_t nobjsel = 0;

double Echelle = 1.0, SurfPixel = 1.0, Zoom = 1.0;
int32_t VIxo = 0, VIyo = 0, VIxm = 0, VIym = 0;
int16_t VIactif = kFalse;
Arr2<double> Cadres;
Arr1<double> SurfAnalyse;
double FacteurSurface = 1.0;

Arr2<int16_t> TabLUT;
Arr1<Pixel24> PaletteLegende;
int16_t LegendeOK = kFalse;
int16_t ModeCouleur = 0;
Arr1<int32_t> CouleurChoisie;
Arr1<int32_t> CadreSel;
int32_t objsurvol = 0;

Arr1<double> NpixPhase;
double NpixCadre = 0;
Arr2<double> NInter, EcartInter;
Arr3<int32_t> HistoInter;
Arr1<int32_t> NbLignes;
int32_t PasAngle = 5;
int32_t CSDLmax = 0;
Arr2<double> ClassesCSD;

double ExpDirection = 0, ExpPendage = 0;
int16_t ExpGroupe = 0, ExpFormat = 0, ExpSousPop = 0, ExpMoyenne = 0, ExpPoids = 0;
QString ExpLegende, ExpXi, ExpYi;
int32_t Nbfaces = 0;
Arr2<double> TabFaces;

QString ExtImage;
QString DécimaleV = ".", DécimaleF = ",";

Arr2<int16_t> BitmapFry;

void AssureCapaciteObjets(int32_t n) {
  if (n <= niobjmax) return;
  int32_t cap = niobjmax;
  while (cap < n) cap += kNiobjmaxStep;
  niobjmax = cap;
  // Each object array keeps two rows beyond the capacity.
  TabObjets.redimPreserve(1, niobjmax + 2, 0, 25);
  TabCouleurs.redimPreserve(1, niobjmax + 2);
  TabPalette.redimPreserve(1, niobjmax + 2);
}

void EffaceIntercepts() {
  NInter.fill(0);
  EcartInter.fill(0);
  HistoInter.fill(0);
  // The tables are zeroed in place; CSDLmax = 0 marks that no intercept results exist.
  CSDLmax = 0;
}

namespace {
std::vector<void (*)()>& resets() {
  // A function-local static exists before the first push_back, so a ResetRegistrar in another
  // translation unit can register whatever the order of static initialisation.
  static std::vector<void (*)()> r;
  return r;
}
}  // namespace

ResetRegistrar::ResetRegistrar(void (*fn)()) { resets().push_back(fn); }

void ResetAllState() {
  Xmax = Ymax = Xpad = 0;
  Image.clear();
  Bitmap_image.clear();
  Carte.clear();
  Bitmap_info = BitmapInfo{};

  PalettePhases.redim(0, 8, kWhite);
  // Every phase colour starts white except phase 0, which is black.
  PalettePhases(0) = kBlack;
  TabPhases.redim(0, 8, 1, 5, 0);
  // Column 1 of each phase row is set to -1.
  for (int k = 0; k <= 8; ++k) TabPhases(k, 1) = -1;
  NbmaxPhases = NomaxPhase = -1;

  niobj = 0;
  niobjmax = kNiobjmaxInitial;
  ObjetsOK = false;
  TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
  TabCouleurs.redim(1, niobjmax + 2);
  TabPalette.redim(1, niobjmax + 2, 0);
  nobjsel = 0;

  Echelle = SurfPixel = 1.0;
  Zoom = 1.0;
  VIxo = VIyo = VIxm = VIym = 0;
  VIactif = kFalse;
  Cadres.redim(0, 3, 0, 3, 0.0);
  SurfAnalyse.redim(0, 1, 0.0);
  FacteurSurface = 1.0;

  TabLUT.redim(0, 255, 0, 2, 0);
  PaletteLegende.redim(0, 255);
  // The legend palette starts as a grey ramp, entry i being (i, i, i).
  for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Pixel24{uint8_t(i), uint8_t(i), uint8_t(i)};
  LegendeOK = kFalse;
  ModeCouleur = 0;
  CouleurChoisie.redim(0, 3, 0);
  CadreSel.redim(0, 3, 0);
  objsurvol = 0;

  NpixPhase.redim(0, 8, 0.0);
  NpixCadre = 0;
  NInter.redim(0, 8, 0, 179, 0.0);
  EcartInter.redim(0, 8, 0, 179, 0.0);
  // 129 chord classes per phase and angle, as many as the rows of ClassesCSD.
  HistoInter.redim(0, 8, 0, 179, 0, 128, 0);
  NbLignes.redim(0, 179, 0);
  PasAngle = 5;
  CSDLmax = 0;
  ClassesCSD.redim(1, 129, 0, 1, 0.0);

  ExpDirection = ExpPendage = 0;
  ExpGroupe = ExpFormat = ExpSousPop = ExpMoyenne = ExpPoids = 0;
  ExpLegende.clear();
  ExpXi.clear();
  ExpYi.clear();
  Nbfaces = 0;
  TabFaces.clear();

  ExtImage.clear();
  DécimaleV = ".";
  DécimaleF = ",";
  BitmapFry.clear();

  // Module resets run last, after the shared variables are restored.
  for (auto fn : resets()) fn();
}

namespace {
// The arrays exist with their declared shapes from the first instant.
struct InitialState {
  // Runs during static initialisation, so the arrays have their declared shapes before main
  // starts.
  InitialState() { ResetAllState(); }
} initialState;
}  // namespace

}  // namespace zel
