#pragma once
// The system's TIFF reader and writer: reading a file in two steps (the
// directory with its dump in the TIFF tag window, then the pixels into the
// pixel arrays) and writing the displayed image, the object map or the
// centre-to-centre picture.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/array.h"

namespace zel {

// State kept between the two reading steps.
extern int32_t TiffCanaux;           // samples per pixel of an accepted file (1 or 3), 0 after a refusal
extern uint32_t TiffOffset;          // offset of the first strip, 0 when absent
extern int16_t TiffAPalette;         // true (-1) when the directory has a colour map
extern Arr1<int32_t> TiffColorMap;   // (0..768): 0..255 red, 256..511 green, 512..767 blue
extern std::vector<uint8_t> TiffLigne;  // one file row while pixels are read or written

// Parses the header and first directory of the file, writes its dump into
// frmFormat, shows the refusals and returns the status (1 or 3 = accepted,
// see imaging/tiff.h for the others). Sets Xmax and Ymax from the tags.
// A file that cannot be opened is a RuntimeError.
int16_t LectureFormatTIFF(const QString& path);

// Loads the pixels of the file the last LectureFormatTIFF accepted into
// Bitmap_image, Image and Carte (one sample: Carte holds the index; with a
// colour map the pixel is its colour and the map becomes the legend palette,
// without one the pixel is its grey level). A row missing from the file (it
// changed since its directory was read) is a RuntimeError, the arrays left
// as allocated.
void ChargeImageTIFF(const QString& path);

// Kinds of EnregistreImageTIFF.
enum : int16_t { kTiffImageRVB = -1, kTiffCentreCentre = 0, kTiffCentreCentrePalette = 3, kTiffCarte = 10 };

// Writes the displayed image (kind < 0, RGB), the centre-to-centre picture
// BitmapFry (0..3, with the TabLUT colour map; only while the
// centre-to-centre window is shown) or the object map through the legend
// classes (> 3, with the PaletteLegende colour map). A failure is reported
// in the current language and leaves no file; returns false.
bool EnregistreImageTIFF(int16_t kind, const QString& path);

// The centre-to-centre window installs the reading of its visibility.
void SetLienFryVisible(std::function<bool()> visible);

}  // namespace zel
