#pragma once
// JPEG files decoded by libjpeg through its own interface, a source and an
// error manager of ours: every coded value goes through the decoder's
// checks, every warning it gives is judged by its message code (not by its
// words), a fatal error refuses the file without leaving the process, and
// the declared size is checked from the header before any pixel memory is
// taken.
#include <QByteArray>

#include "imaging/picture_decoding.h"

namespace zel {

// Decodes a whole JPEG file. Missing coded data (the file or a scan ends
// early) refuses it as Incomplet and coded data the decoder cannot read
// (a bad Huffman or arithmetic code, a restart marker out of place) as
// Endommage, at the first such warning: no made-up pixel is returned. Any
// other warning is kept in rapports. With enteteSeul only the markers up to
// the first scan are read and no pixel is decoded. Memory short for the
// picture or the decoder refuses it as Memoire.
DecodageImage DecodeJPEG(const QByteArray& octets, bool enteteSeul = false);

}  // namespace zel
