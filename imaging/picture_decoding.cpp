/*
 * Helpers shared by the decoders: a size check that records its refusal in the result, and two
 * ways to get a 32-bit picture that throw bad_alloc instead of returning a null one.
 */
#include "imaging/picture_decoding.h"

#include <memory>
#include <new>

#include "shared/large_blocks.h"

namespace zel {

bool TailleDeclareeAdmise(DecodageImage& r) {
  const VerificationImage taille = VerifieTailleImage(r.largeur, r.hauteur);
  r.raison = taille.raison;
  r.motif = taille.detail;
  return r.raison == RefusImage::Aucun;
}

QImage ImageEnGrandBloc(int largeur, int hauteur, QImage::Format format) {
  using Bloc = GrandTampon<uchar>;
  // Four bytes a pixel and no row padding: width 1000 gives 4000 bytes a line.
  const size_t parLigne = size_t(largeur) * 4;
  auto bloc = std::make_unique<Bloc>(parLigne * size_t(hauteur));
  QImage image(bloc->data(), largeur, hauteur, qsizetype(parLigne), format,
               [](void* b) { delete static_cast<Bloc*>(b); }, bloc.get());
  if (image.isNull()) throw std::bad_alloc();  // the block is freed with bloc
  bloc.release();                              // the picture's now
  return image;
}

QImage ImageDuTas(int largeur, int hauteur, QImage::Format format) {
  QImage image(largeur, hauteur, format);
  if (image.isNull()) throw std::bad_alloc();
  return image;
}

}  // namespace zel
