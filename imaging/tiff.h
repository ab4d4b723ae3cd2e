#pragma once
// The TIFF codec on plain data: the parsing of the first image file
// directory with its readable dump, the reading of pixel rows, and the
// layout of the files the system writes. Nothing here shows a window.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "shared/array.h"
#include "shared/types.h"

namespace zel {

// Byte orders: "II" little-endian, "MM" big-endian.
enum : int { kTiffII = 0, kTiffMM = 1 };

// Two or four file bytes, given in file order, as a number.
uint16_t ValeurEntier(uint8_t b0, uint8_t b1, int ordre);
uint32_t ValeurLong(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, int ordre);

// Status of a parsed file: 1 or 3 = accepted with that many samples per
// pixel; anything else is refused and its pixels must not be read.
enum : int16_t {
  kTiffGris = 1,             // one sample: grey levels or colour-map indexes
  kTiffRVB = 3,              // red, green, blue
  kTiffTropEntrees = 0,      // more than 100 directory entries
  kTiffEchantillon = -1,     // first sample not 8 bits, or unknown byte order
  kTiffLZW = -3,
  kTiffCCITT = -4,
  kTiffPackBits = -5,
  kTiffCompression = -6,     // any other compression scheme
  kTiffDisposition = -7,     // samples per pixel, planes or sample sizes not readable
  kTiffTaille = -8,          // zero or too large a size, or pixels that do not fit in the file
  kTiffBigTIFF = -9,         // version 43: 64-bit offsets
  kTiffTuiles = -10,         // pixels stored in tiles, not strips
  kTiffFillOrder = -11,      // bits stored lowest first in each byte
  kTiffFormatEchantillon = -12,  // signed, floating-point or other sample format
  kTiffIncomplet = -13,      // the file ends inside its header, its directory or the values it points to
  kTiffColorMap = -14,       // a colour map whose count is not 3 x 2^BitsPerSample
};

struct TiffMessage {
  QString texte;
  int style;  // message-box style
};

struct TiffFormat {
  int16_t statut = kTiffTropEntrees;
  QString vidage;                      // the readable dump of the header and entries
  bool montre = false;                 // the dump window is shown
  std::vector<TiffMessage> messages;   // in the order they are shown
  uint32_t largeur = 0, hauteur = 0;   // ImageWidth, ImageLength
  int32_t canaux = 0;                  // samples per pixel of an accepted file, else 0
  bool aPalette = false;               // a ColorMap entry with its values
  std::array<int32_t, 769> colorMap{};  // 0..255 red, 256..511 green, 512..767 blue, each 0..255
  uint32_t offset = 0;                 // first strip offset, 0 when absent
  std::vector<uint32_t> bandes;        // strip offsets, as many as the rows need (or fewer)
  uint32_t lignesParBande = 0;         // rows per strip (the height when absent)
};

// Parses the header and the first directory of the file open in `f` (read
// only; reads past its end give zeros). `chemin` heads the dump.
TiffFormat AnalyseFormatTIFF(QIODevice& f, const QString& chemin);

// Reads row y of an accepted file into `ligne` (canaux x largeur bytes),
// rows taken strip by strip. Bytes past the end of the file read as zero;
// returns false when some were missing.
bool LitLigneTIFF(QIODevice& f, const TiffFormat& t, uint32_t y, uint8_t* ligne);

// One file row into a pixel row: one sample is an index into `palette`
// (also written to `carte`), three are red, green, blue.
void ConvertitLigneTIFF(const uint8_t* ligne, int canaux, int32_t largeur, const Pixel24* palette,
                        Pixel24* pixels, int32_t* carte);

// The files the system writes: little-endian, one directory, one strip,
// uncompressed. RGB (3 samples, no colour map) or 8-bit indexes with a
// colour map of 256 colours. What comes before the pixel rows.
QByteArray EnteteTIFF(uint32_t largeur, uint32_t hauteur, int echantillons, const Pixel24* palette);
// Offsets of the pixel rows in such a file.
constexpr uint32_t kTiffDebutRVB = 164;
constexpr uint32_t kTiffDebutPalette = 1706;

// Rows of the three kinds of picture, one byte per sample.
void LigneRVB(const Pixel24* pixels, int32_t largeur, uint8_t* ligne);
// Object numbers 1..niobj become their legend class (clamped to 0..255),
// everything else 255.
void LigneCarte(const int32_t* carte, int32_t largeur, int32_t niobj, const Arr1<int16_t>& classes,
                uint8_t* ligne);
// Centre-to-centre indexes; a value above 255 is written and stored back as 255.
void LigneFry(int16_t* valeurs, int32_t largeur, uint8_t* ligne);

}  // namespace zel
