#pragma once
// State of the grain-size distribution: the class table and its scalars, as
// the last computation left them. The report, the axis fit and the graphs
// only read it.
#include <QString>
#include <cstdint>

#include "shared/array.h"

namespace zel {

// (1..129, 0..8): per size class i, 0 size L (pixels during the computation,
// user units after it), 1 object count, 2 cumulative count from the top,
// 3 object density, 4 intercept count, 5 intercept density, 6 and 7 largest
// and smallest intercept density over the angles. Row 129 stays 0.
extern Arr2<double> TabCSD;
extern Arr1<double> FacteursCSD;  // (0..8): 1 count factor, 2 its copy, 3 density of one object
extern double CSDmax;             // largest per-class count of both populations
extern double CSDmaxNa;           // top of the density scale; 0 = no density above 0
extern double Hinertie;           // mean object size, pixels
extern double Hintercepts;        // mean chord length, pixels
extern int32_t CSDsampling;       // 1 geometric classes, + 10 Na, 20 Nv, 30 raw (with objects)
extern int32_t CSDHcm;            // 1 when H is taken in user units
extern double Facteur4surPI;
extern double SurfaceCm;          // object analysis area in the main unit squared

// Geometric classes: upper bound S(i) of class i = 1..128, in pixels.
double BorneGeometrique(int i);
// Fills ClassesCSD (bounds and widths) for the geometric classes.
void RemplitClassesGeometriques();
// Class of an object size: regular classes (0 or 129 and beyond when outside
// 1..128), geometric classes (1..128).
int ClasseReguliere(double L, double min, double pas);
int ClasseGeometrique(double L);

// Number of units of the table's unit in one unit of the main window's unit
// (metric units µm .. km; 1 for anything else, such as pixels).
double FacteurUnite(const QString& uniteTable, const QString& unitePrincipale);

}  // namespace zel
