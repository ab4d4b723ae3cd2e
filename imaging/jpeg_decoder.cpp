#include "imaging/jpeg_decoder.h"

#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <new>

// libjpeg's headers need FILE and size_t first.
#include <jpeglib.h>
// The message codes, which depend on the configuration jpeglib.h reads.
#include <jerror.h>

#include "shared/lang.h"

namespace zel {

namespace decodeur_jpeg {

// What a warning says of the pixels: rows made up for data that is missing,
// pixels made up for coded data the decoder could not read. Any other
// warning (bytes skipped between markers, scan parameters out of place, an
// unknown JFIF revision...) most often comes with the intact pixels, as the
// padding some cameras and scanners write does.
RefusImage raisonAvertissement(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER: return RefusImage::Incomplet;
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: return RefusImage::Endommage;
    default: return RefusImage::Aucun;
  }
}

// The coding process a frame marker names, for the frames libjpeg does not
// decode.
QString processus(int marqueur) {
  const bool sansPerte = marqueur == 0xC3 || marqueur == 0xC7 || marqueur == 0xCB || marqueur == 0xCF;
  const bool hierarchique = (marqueur >= 0xC5 && marqueur <= 0xC7) || marqueur >= 0xCD;
  if (hierarchique && sansPerte) return Lang("processus hiérarchique sans perte", "hierarchical lossless process");
  if (hierarchique) return Lang("processus hiérarchique", "hierarchical process");
  if (sansPerte) return Lang("processus sans perte", "lossless process");
  return Lang("processus du marqueur 0x%1", "process of marker 0x%1").arg(marqueur, 2, 16, QLatin1Char('0'));
}

QString composantes(int n) { return Lang("%1 composante(s) de couleur", "%1 colour component(s)").arg(n); }

// libjpeg's error record, first so that libjpeg's pointer to it is ours,
// and the verdict on the file.
struct Erreurs {
  jpeg_error_mgr pub;
  std::jmp_buf saut;
  RefusImage raison = RefusImage::Aucun;
  QString motif;
  QStringList rapports;
};

Erreurs& erreursDe(j_common_ptr c) { return *reinterpret_cast<Erreurs*>(c->err); }

QString texteMessage(j_common_ptr c) {
  char texte[JMSG_LENGTH_MAX];
  c->err->format_message(c, texte);
  return QString::fromLatin1(texte);
}

// The verdict on a fatal error: a variant libjpeg does not decode, a size
// it does not take (given by the frame's own), or damage.
void juge(j_common_ptr c, Erreurs& e) {
  const auto& p = e.pub.msg_parm.i;
  e.raison = RefusImage::NonPrisEnCharge;
  switch (e.pub.msg_code) {
    case JERR_BAD_PRECISION: e.motif = Lang("échantillons de %1 bits", "%1-bit samples").arg(p[0]); return;
    case JERR_SOF_UNSUPPORTED: e.motif = processus(p[0]); return;
    case JERR_BAD_J_COLORSPACE:
    case JERR_CONVERSION_NOTIMPL: e.motif = composantes(reinterpret_cast<j_decompress_ptr>(c)->num_components); return;
    case JERR_COMPONENT_COUNT: e.motif = composantes(p[0]); return;
    case JERR_EMPTY_IMAGE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: e.raison = RefusImage::TailleNonValide; return;
    case JERR_OUT_OF_MEMORY: e.raison = RefusImage::TropGrande; return;
    default:
      e.raison = RefusImage::Endommage;
      e.motif = texteMessage(c);
  }
}

// libjpeg ends a call with a fatal error here; the jump leaves it for the
// frame that started the call, which then destroys the decoder.
[[noreturn]] void erreurFatale(j_common_ptr c) {
  Erreurs& e = erreursDe(c);
  try {
    juge(c, e);
  } catch (const std::bad_alloc&) {
    e.raison = RefusImage::TropGrande;
  }
  std::longjmp(e.saut, 1);
}

// Every warning, not only the first as libjpeg's own manager shows. One
// that means made-up pixels ends the decoding at once. Nothing may be
// thrown through libjpeg's frames: a text that cannot be kept is lost.
void message(j_common_ptr c, int niveau) {
  if (niveau >= 0) return;  // trace messages
  Erreurs& e = erreursDe(c);
  ++e.pub.num_warnings;
  const RefusImage raison = raisonAvertissement(e.pub.msg_code);
  try {
    const QString texte = texteMessage(c);
    if (raison != RefusImage::Aucun) e.motif = texte;
    else if (!e.rapports.contains(texte)) e.rapports << texte;
  } catch (const std::bad_alloc&) {
  }
  if (raison != RefusImage::Aucun) {
    e.raison = raison;
    std::longjmp(e.saut, 1);
  }
}

struct Decodeur {
  jpeg_decompress_struct info{};
  Erreurs erreurs;

  Decodeur() {
    info.err = jpeg_std_error(&erreurs.pub);
    erreurs.pub.error_exit = erreurFatale;
    erreurs.pub.emit_message = message;
  }
  // Safe on a record never created: it holds no memory then.
  ~Decodeur() { jpeg_destroy_decompress(&info); }
  Decodeur(const Decodeur&) = delete;
  Decodeur& operator=(const Decodeur&) = delete;
};

// The calls into libjpeg, each behind its own jump point. Their frames hold
// no object with a destructor, which a jump would skip.
bool litEntete(Decodeur& d, const QByteArray& octets) {
  if (setjmp(d.erreurs.saut)) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(octets.constData()), static_cast<unsigned long>(octets.size()));
  jpeg_read_header(&d.info, TRUE);
  return true;
}

bool decode(Decodeur& d, QImage& image) {
  if (setjmp(d.erreurs.saut)) return false;
  j_decompress_ptr info = &d.info;
  jpeg_start_decompress(info);
  if (info->out_color_space == JCS_CMYK) {
    // Ink amounts stored inverted, as Adobe's writers do, and taken so
    // whatever the file says, as the platform's decoder always has.
    JSAMPARRAY ligne = info->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                               info->output_width * 4, 1);
    while (info->output_scanline < info->output_height) {
      const int y = int(info->output_scanline);
      jpeg_read_scanlines(info, ligne, 1);
      const JSAMPLE* p = ligne[0];
      auto* q = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (JDIMENSION x = 0; x < info->output_width; ++x, p += 4) {
        const int k = p[3];
        q[x] = qRgb(k * p[0] / 255, k * p[1] / 255, k * p[2] / 255);
      }
    }
  } else {
    // Rows decoded straight into the picture, in its own byte order.
    while (info->output_scanline < info->output_height) {
      JSAMPROW ligne = image.scanLine(int(info->output_scanline));
      jpeg_read_scanlines(info, &ligne, 1);
    }
  }
  // Up to the end-of-image marker: what follows the last row is checked too.
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace decodeur_jpeg

DecodageJPEG DecodeJPEG(const QByteArray& octets, bool enteteSeul) {
  using namespace decodeur_jpeg;
  DecodageJPEG r;
  Decodeur d;
  auto verdict = [&] {
    r.raison = d.erreurs.raison;
    r.motif = d.erreurs.motif;
    r.image = QImage();
    return r;
  };
  const bool entete = litEntete(d, octets);
  r.largeur = d.info.image_width;
  r.hauteur = d.info.image_height;
  if (!entete) return verdict();

  const VerificationImage taille = VerifieTailleImage(r.largeur, r.hauteur);
  if (taille.raison != RefusImage::Aucun) {
    r.raison = taille.raison;
    r.motif = taille.detail;
    return r;
  }
  if (enteteSeul) return r;

  // Grey, YCbCr and RGB frames come out as the picture's 32-bit pixels;
  // four-component frames as CMYK, turned into colours row by row.
  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      d.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
      break;
    case JCS_CMYK:
    case JCS_YCCK: d.info.out_color_space = JCS_CMYK; break;
    default:
      r.raison = RefusImage::NonPrisEnCharge;
      r.motif = composantes(d.info.num_components);
      return r;
  }
  QImage image(int(r.largeur), int(r.hauteur), QImage::Format_RGB32);
  if (image.isNull()) {
    r.raison = RefusImage::TropGrande;
    return r;
  }
  if (!decode(d, image)) return verdict();

  // The resolution the JFIF header gives, as the platform's decoder sets it
  // (a picture saved again as BMP keeps it).
  if (d.info.density_unit == 1) {
    image.setDotsPerMeterX(int(100. * d.info.X_density / 2.54));
    image.setDotsPerMeterY(int(100. * d.info.Y_density / 2.54));
  } else if (d.info.density_unit == 2) {
    image.setDotsPerMeterX(int(100. * d.info.X_density));
    image.setDotsPerMeterY(int(100. * d.info.Y_density));
  }
  r.image = std::move(image);
  r.rapports = d.erreurs.rapports;
  return r;
}

}  // namespace zel
