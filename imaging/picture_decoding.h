#pragma once
// What the decoders the program drives itself (libjpeg, libpng, giflib)
// give back: the picture, or why there is none. Each judges by its own
// codes whether the cause is the file, a variant it does not read or
// memory, and decides every pixel it leaves.
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <new>

#include "imaging/image_file.h"

namespace zel {

struct DecodageImage {
  // Aucun when decoded. Otherwise why not, with in motif what the decoder
  // reported (Incomplet, Endommage) in the user's language, the variant not
  // read (NonPrisEnCharge) or the pixel limit's detail (TropGrande); empty
  // where the size alone, in largeur and hauteur, says it (TailleNonValide,
  // or Memoire: memory short for the picture or the decoder).
  RefusImage raison = RefusImage::Aucun;
  QString motif;
  int64_t largeur = 0, hauteur = 0;  // as the file declares them (0 when not reached)
  QImage image;                      // RGB32 or ARGB32; null when refused or when only the header was read
  // The warnings that refuse nothing: a line a kind, in the order they
  // first came, in the user's language, with their count when more than one.
  QStringList rapports;
};

// The size the file declares (r.largeur x r.hauteur) checked before any
// pixel memory is taken: false, r holding the refusal, when a side is not
// positive or the picture is beyond the pixel limit.
bool TailleDeclareeAdmise(DecodageImage& r);

// Runs a decoder filling r: memory short anywhere in it (bad_alloc)
// refuses the file as Memoire, which the size says for what. A refused
// file leaves no picture and no report.
template <class F>
DecodageImage Decode(F&& decodeur) {
  DecodageImage r;
  try {
    decodeur(r);
  } catch (const std::bad_alloc&) {
    r.raison = RefusImage::Memoire;
    r.motif.clear();
  }
  if (r.raison != RefusImage::Aucun) {
    r.image = QImage();
    r.rapports.clear();
  }
  return r;
}

// A picture of this size and format (32 bits a pixel) whose pixels lie in
// a block of their own (shared/large_blocks.h): a large one is asked in
// huge pages, whose first writes fault once per 2 MB instead of once per
// 4 KB page, a large part of a large picture's decoding time otherwise.
// The block is given back when the last copy of the picture goes; its
// pixels are left as the memory held them. Memory short throws bad_alloc.
QImage ImageEnGrandBloc(int largeur, int hauteur, QImage::Format format = QImage::Format_RGB32);

// The same picture on the ordinary heap, as the platform's own reader
// makes one. Where free memory goes back to a host, fresh huge pages make
// the first open of a process slower than small pages the process had
// already used: PNG and GIF pictures, which the platform made, stay here.
QImage ImageDuTas(int largeur, int hauteur, QImage::Format format);

}  // namespace zel
