#pragma once
// Process-wide analysis state shared by the subsystems. Each subsystem writes
// only its own parts; index ranges are those of the declarations (inclusive).
#include <QString>
#include <cstdint>

#include "shared/array.h"
#include "shared/types.h"

namespace zel {

// Image and object map --------------------------------------------------------
extern int32_t Xmax, Ymax;  // 0 = no image
extern int32_t Xpad;        // ((Xmax + 31) div 32) * 32
inline int32_t PaddedWidth(int32_t w) { return ((w + 31) / 32) * 32; }

extern Arr2<Pixel24> Image;         // (0..Xpad-1, 0..Ymax-1) working image
extern Arr2<Pixel24> Bitmap_image;  // same shape, display copy
extern Arr2<int32_t> Carte;         // same shape, object map

// Object-map codes after a completed labelling.
constexpr int32_t kCarteFond = 16777215;    // background and the one-pixel border
constexpr int32_t kCarteRejete = 16448250;  // rejected object (grey 250, 250, 250)

// Device-independent-bitmap header of the displayed picture.
struct BitmapInfo {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 24;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0, biClrImportant = 0;
  uint32_t bmiColors[256] = {};
};
extern BitmapInfo Bitmap_info;

// Phases ---------------------------------------------------------------------
extern Arr1<Pixel24> PalettePhases;  // (0..8); 8 = colour of undefined phases
extern Arr2<int32_t> TabPhases;      // (0..8, 1..5): slot, colour, area, count, boundary
extern int32_t NbmaxPhases;          // last checked row of TabPhases (-1 = none)
extern int32_t NomaxPhase;           // last defined phase row (-1 = none)

// Objects ---------------------------------------------------------------------
extern int32_t niobj;     // number of objects (0 = no object analysis)
extern int32_t niobjmax;  // capacity of the object arrays
constexpr int32_t kNiobjmaxInitial = 16000;
constexpr int32_t kNiobjmaxStep = 512;
extern bool ObjetsOK;
extern Arr2<double> TabObjets;    // (1..niobjmax+2, 0..25)
extern Arr1<Pixel24> TabCouleurs;  // (1..niobjmax+2) display colour of each object
extern Arr1<int16_t> TabPalette;   // (1..niobjmax+2) legend class of each object
extern int32_t nobjsel;            // objects kept by the last population analysis
// Grows the object arrays by whole steps of 512 rows, keeping their contents,
// until row n fits.
void AssureCapaciteObjets(int32_t n);

// Scale, view and overlays ---------------------------------------------------------
extern double Echelle;    // user units per pixel
extern double SurfPixel;  // Echelle^2
extern double Zoom;       // screen pixels per image pixel
extern int32_t VIxo, VIyo, VIxm, VIym;
extern int16_t VIactif;            // true (-1) while the view's resize recomputes the geometry
extern Arr2<double> Cadres;        // (0..3, 0..3): left, top, width, height per overlay row
extern Arr1<double> SurfAnalyse;   // (0..1)
extern double FacteurSurface;

// Colours, legends, picks -------------------------------------------------------
extern Arr2<int16_t> TabLUT;          // (0..255, 0..2)
extern Arr1<Pixel24> PaletteLegende;  // (0..255)
extern int16_t LegendeOK;
extern int16_t ModeCouleur;           // staining mode 0..6
extern Arr1<int32_t> CouleurChoisie;  // (0..3): value, red, green, blue
extern Arr1<int32_t> CadreSel;        // (0..3)
extern int32_t objsurvol;

// Intercepts ------------------------------------------------------------------
extern Arr1<double> NpixPhase;    // (0..8)
extern double NpixCadre;
extern Arr2<double> NInter;       // (0..8, 0..179)
extern Arr2<double> EcartInter;   // (0..8, 0..179)
extern Arr3<int32_t> HistoInter;  // (0..8, 0..179, 0..128)
extern Arr1<int32_t> NbLignes;    // (0..179)
extern int32_t PasAngle;          // degrees, a divisor of 180
extern int32_t CSDLmax;           // highest chord class; 0 = no intercept results
extern Arr2<double> ClassesCSD;   // (1..129, 0..1) geometric size classes
// Clears the intercept tables and marks them empty (CSDLmax = 0).
void EffaceIntercepts();

// Companion export settings and rows ------------------------------------------------
extern double ExpDirection, ExpPendage;
extern int16_t ExpGroupe, ExpFormat, ExpSousPop, ExpMoyenne, ExpPoids;
extern QString ExpLegende, ExpXi, ExpYi;
extern int32_t Nbfaces;
extern Arr2<double> TabFaces;  // (1..Nbfaces, 0..25)

// Files and locale -----------------------------------------------------------------
extern QString ExtImage;
extern QString DécimaleV, DécimaleF;

// Centre-to-centre picture --------------------------------------------------------
extern Arr2<int16_t> BitmapFry;  // (0..w, 0..h) colour index, 255 = empty

// Puts every variable above back to its value before start-up; then runs the
// reset of every module that registered one.
void ResetAllState();

// Modules with state of their own register its reset here (at static init).
struct ResetRegistrar {
  explicit ResetRegistrar(void (*fn)());
};
// Registers a reset under a name unique in the translation unit (sources are
// compiled in unity batches): ZEL_ON_RESET([] { ... });
#define ZEL_RESET_CAT2(a, b) a##b
#define ZEL_RESET_CAT(a, b) ZEL_RESET_CAT2(a, b)
#define ZEL_ON_RESET(fn) \
  [[maybe_unused]] static const ::zel::ResetRegistrar ZEL_RESET_CAT(zelOnReset_, __COUNTER__)(fn)

}  // namespace zel
