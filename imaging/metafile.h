#pragma once
// Windows metafiles written from the saved vector lists, record by record in
// the published format (16-bit coordinates, no placeable header).
#include <QByteArray>
#include <cstdint>

#include "imaging/vectors.h"

namespace zel {

// Record functions of the metafile format.
enum : uint16_t {
  kWmfEof = 0x0000,
  kWmfSelectObject = 0x012D,
  kWmfDeleteObject = 0x01F0,
  kWmfSetWindowExt = 0x020C,
  kWmfLineTo = 0x0213,
  kWmfMoveTo = 0x0214,
  kWmfCreatePenIndirect = 0x02FA,
  kWmfCreateBrushIndirect = 0x02FC,
  kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325,
  kWmfTextOut = 0x0521,
};

// Window extent of a drawing surface w × h: about 16800² in area with the
// surface's aspect ratio, before any reduction to 16 bits.
void EtendueMetafichier(float w, float h, double& ex, double& ey);

// The whole file for a list drawn on a surface w × h. Figures start pens of
// width 32 and brushes of their fill, paths pens of width 30; coordinates are
// half the recorded values, rounded halves to even. When an extent or a
// coordinate would not fit in 16 bits, all of them are reduced by one common
// factor. Throws RuntimeError for a list that cannot be replayed (empty, a
// figure or text beyond the list, a surface without area, a value that is
// not a number).
QByteArray ConstruitMetafichier(const ListeMeta& liste, float w, float h);

// Asks for a file name (with a prompt before replacing a file) and writes
// saved list k into it. Reports its own failures; cancelling shows nothing.
void EnregistreMetafichier(int16_t k);

}  // namespace zel
