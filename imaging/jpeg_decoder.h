#pragma once
// JPEG files decoded by libjpeg through its own interface, a source and an
// error manager of ours: every coded value goes through the decoder's
// checks, every warning it gives is judged by its message code (not by its
// words), a fatal error refuses the file without leaving the process, and
// the declared size is checked from the header before any pixel memory is
// taken.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "imaging/image_file.h"

namespace zel {

struct DecodageJPEG {
  // Aucun when decoded. Otherwise why not, with in motif the decoder's
  // warning (Incomplet, Endommage) in the user's language, the variant not
  // read (NonPrisEnCharge) or the pixel limit's detail (TropGrande); empty
  // where the size alone, in largeur and hauteur, says it (TailleNonValide,
  // or Memoire: memory short for the picture or the decoder).
  RefusImage raison = RefusImage::Aucun;
  QString motif;
  int64_t largeur = 0, hauteur = 0;  // as the frame header declares them (0 when not reached)
  QImage image;                      // RGB32; null when refused or when only the header was read
  // The warnings that refuse nothing: a line a kind (its message code), in
  // the order they first came, in the user's language (libjpeg's words for
  // a kind the program does not name), with their count when more than one.
  QStringList rapports;
};

// Decodes a whole JPEG file. Missing coded data (the file or a scan ends
// early) refuses it as Incomplet and coded data the decoder cannot read
// (a bad Huffman or arithmetic code, a restart marker out of place) as
// Endommage, at the first such warning: no made-up pixel is returned. Any
// other warning is kept in rapports. With enteteSeul only the markers up to
// the first scan are read and no pixel is decoded. Memory short for the
// picture or the decoder refuses it as Memoire.
DecodageJPEG DecodeJPEG(const QByteArray& octets, bool enteteSeul = false);

}  // namespace zel
