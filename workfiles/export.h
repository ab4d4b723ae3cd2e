#pragma once
// Sub-population tensors for the companion program: the sub-populations of
// the three modes, one mean tensor each, and the rows and texts made of them.
// Plain data in and out; the export window reads its controls into these
// settings and writes the rows back into its table and TabFaces.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "objects/tensor.h"
#include "shared/array.h"

namespace zel {

// Sub-population modes (option group Option1 of the export window).
enum : int { kExportPairImpair = 0, kExportSecteurs = 1, kExportSections = 2 };

// One window of the sections mode: left and top edges, width and height in
// pixels, column and row counted from 1.
struct FenetreSection {
  double x0, y0, w, h;
  int colonne, ligne;
};
// The Xi × Yi half-overlapping windows of a W × H image, row of windows by row
// of windows from the top, left to right: x0 = i·W/(Xi + 1), w = 2·W/(Xi + 1).
std::vector<FenetreSection> FenetresSections(int32_t W, int32_t H, int Xi, int Yi);

// Row name: the legend and "_" when there is one, the row number, then "_" and
// the group when there is one.
QString NomLigneExport(const QString& legende, int r, const QString& groupe);
// The long and short values a table row shows for a mean type: full axes in
// user units (0, 2, 5, 6), full axes in pixels (1) or the semi-axes (3, 4, 7).
void ValeursExport(int16_t methode, double a, double b, double echelle, double& ae, double& be);

struct ReglagesTransfert {
  int mode = kExportSections;
  int16_t methode = 0;         // mean type 0..7
  bool rapportForme = false;   // shape-ratio format: no long and short values
  bool axeX = false;           // the main window's X axis is on
  double X0 = 0;               // its angle
  QString cmbYo = QStringLiteral("+90");
  int Xi = 1, Yi = 1;          // divisions of the sections mode
  double echelle = 1;
  int32_t W = 0, H = 0;        // image size
  // The main window's selection (odd/even numbers, phases); the sectors
  // mode replaces the phases by one enabled slot at a time.
  PopulationTenseur population;
  std::array<bool, 8> phaseActive{};
};

// Number of rows of a mode: 2, the enabled phase slots, or Xi·Yi.
int LignesExport(int mode, const std::array<bool, 8>& phaseActive, int Xi, int Yi);

using LigneFaces = std::array<double, 26>;
// The TabFaces rows of a transfer (fields 0..25). A sub-population without
// objects gives a row of zeros. The sections mode buckets the object centres
// once into the window grid; each window sums its objects in ascending order,
// as a plain loop over the table would.
std::vector<LigneFaces> CalculeTransfert(const ReglagesTransfert& r);

// Texts of table columns 4..9 of a computed row (pitch, the two values of the
// format, weight, centre). Rows without objects are not given to it.
struct CellulesExport {
  std::array<QString, 6> texte;  // columns 4..9
};
CellulesExport CellulesLigneExport(const LigneFaces& f, int mode, bool rapportForme, bool poidsN);

// Clipboard texts: the seven-column table (cells 1..7 of each row, no header)
// and the detail table (header, then fields 0..23 of rows 1..n).
QString TexteTableauExport(const std::vector<QStringList>& lignes);
// `avance` is told each row number as the row is written.
QString TexteDetailExport(const Arr2<double>& faces, int32_t n, const std::function<void(int32_t)>& avance = {});

}  // namespace zel
