#include "imaging/jpeg_decoder.h"

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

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

QString composantes(int n) {
  return Accord(n, "%1 composante de couleur", "%1 composantes de couleur", "%1 colour component", "%1 colour components").arg(n);
}

QString hex2(int v) { return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0')); }

// A kind of warning as it came: its code, how many times, the parameters
// of its first time (libjpeg's words for a code that has none of ours) and,
// for skipped bytes, their sum.
struct Rapport {
  int code = 0;
  int fois = 0;
  int parametres[2] = {0, 0};
  long long octets = 0;
  QString texteDecodeur;
};

// The warnings refusals name and the harmless ones files hold in practice,
// in the user's language; libjpeg's words for any other.
QString texteRapport(const Rapport& r) {
  const int* p = r.parametres;
  QString texte;
  switch (r.code) {
    case JWRN_JPEG_EOF: return Lang("fin prématurée du fichier JPEG", "premature end of JPEG file");
    case JWRN_HIT_MARKER: return Lang("fin prématurée d'un segment de données", "premature end of a data segment");
    case JWRN_HUFF_BAD_CODE: return Lang("code de Huffman non valide", "bad Huffman code");
    case JWRN_ARITH_BAD_CODE: return Lang("code arithmétique non valide", "bad arithmetic code");
    case JWRN_MUST_RESYNC:
      return Lang("marqueur %1 trouvé au lieu de RST%2", "found marker %1 instead of RST%2").arg(hex2(p[0])).arg(p[1]);
    case JWRN_EXTRANEOUS_DATA:
      // Skipped bytes are counted together: one line, whatever the markers.
      if (r.fois > 1)
        return Lang("%1 octets en trop avant %2 marqueurs", "%1 extraneous bytes before %2 markers").arg(r.octets).arg(r.fois);
      return Accord(p[0], "%1 octet en trop avant le marqueur %2", "%1 octets en trop avant le marqueur %2",
                    "%1 extraneous byte before marker %2", "%1 extraneous bytes before marker %2")
          .arg(p[0])
          .arg(hex2(p[1]));
    case JWRN_JFIF_MAJOR:
      texte = Lang("révision JFIF inconnue %1.%2", "unknown JFIF revision %1.%2").arg(p[0]).arg(p[1], 2, 10, QLatin1Char('0'));
      break;
    case JWRN_NOT_SEQUENTIAL:
      texte = Lang("paramètres de balayage (SOS) non valides pour un JPEG séquentiel",
                   "scan parameters (SOS) not valid for a sequential JPEG");
      break;
    case JWRN_ADOBE_XFORM: texte = Lang("transformation de couleur Adobe inconnue %1", "unknown Adobe colour transform %1").arg(p[0]); break;
    case JWRN_BOGUS_PROGRESSION:
      // One for each coefficient of a scan: their numbers would say nothing more.
      texte = Lang("suite progressive incohérente", "inconsistent progression sequence");
      break;
    default: texte = r.texteDecodeur;
  }
  if (r.fois > 1) texte = Lang("%1 (%2 fois)", "%1 (%2 times)").arg(texte).arg(r.fois);
  return texte;
}

// libjpeg's error record, first so that libjpeg's pointer to it is ours,
// and the verdict on the file.
struct Erreurs {
  jpeg_error_mgr pub;
  std::jmp_buf saut;
  RefusImage raison = RefusImage::Aucun;
  QString motif;
  std::vector<Rapport> rapports;  // one a kind, in the order they first came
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
    case JERR_OUT_OF_MEMORY: e.raison = RefusImage::Memoire; return;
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
    e.raison = RefusImage::Memoire;
  }
  std::longjmp(e.saut, 1);
}

// Keeps the warning libjpeg gives: the refusal's words for one that
// refuses the file, else its kind counted once more. A refusing kind is
// never met twice: the first ends the decoding. Nothing may be thrown
// through libjpeg's frames: a report that cannot be kept is lost.
void garde(j_common_ptr c, Erreurs& e, bool refuse) {
  const int code = e.pub.msg_code;
  const auto& p = e.pub.msg_parm.i;
  const long long sautes = code == JWRN_EXTRANEOUS_DATA ? unsigned(p[0]) : 0;
  try {
    auto r = std::find_if(e.rapports.begin(), e.rapports.end(), [code](const Rapport& k) { return k.code == code; });
    if (r != e.rapports.end()) {
      ++r->fois;
      r->octets += sautes;
      return;
    }
    Rapport k;
    k.code = code;
    k.fois = 1;
    k.parametres[0] = p[0];
    k.parametres[1] = p[1];
    k.octets = sautes;
    k.texteDecodeur = texteMessage(c);
    if (refuse) e.motif = texteRapport(k);
    else e.rapports.push_back(std::move(k));
  } catch (const std::bad_alloc&) {
  }
}

// Every warning, not only the first as libjpeg's own manager shows. One
// that means made-up pixels ends the decoding at once.
void message(j_common_ptr c, int niveau) {
  if (niveau >= 0) return;  // trace messages
  Erreurs& e = erreursDe(c);
  ++e.pub.num_warnings;
  const RefusImage raison = raisonAvertissement(e.pub.msg_code);
  garde(c, e, raison != RefusImage::Aucun);
  if (raison != RefusImage::Aucun) {
    e.raison = raison;
    std::longjmp(e.saut, 1);
  }
}

// The file handed to libjpeg in pieces of at most kMorceau bytes. Its
// Huffman decoder takes a fast path whenever 512 bytes a block of the MCU
// are in its buffer, and that path turns a bad code into 0 without a word:
// given the whole file at once (as its memory source does), it would check
// only the codes of the last few kilobytes. Below 512 bytes every code goes
// through the path that reports it, for a few per cent of the time.
constexpr size_t kMorceau = 256;

struct Source {
  jpeg_source_mgr pub;  // first, so that libjpeg's pointer to it is ours
  const JOCTET* octets = nullptr;
  size_t taille = 0;
  size_t donnes = 0;  // bytes handed over so far
};

Source& sourceDe(j_decompress_ptr info) { return *reinterpret_cast<Source*>(info->src); }

void debutSource(j_decompress_ptr) {}
void finSource(j_decompress_ptr) {}

// The next piece. Past the end, the warning libjpeg's own sources give,
// which refuses the file and leaves the decoder at once (message); the
// end-of-image marker they then hand over is never read here.
boolean remplit(j_decompress_ptr info) {
  Source& s = sourceDe(info);
  if (s.donnes >= s.taille) {
    static const JOCTET fin[2] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    s.pub.next_input_byte = fin;
    s.pub.bytes_in_buffer = 2;
    return TRUE;
  }
  const size_t n = std::min(kMorceau, s.taille - s.donnes);
  s.pub.next_input_byte = s.octets + s.donnes;
  s.pub.bytes_in_buffer = n;
  s.donnes += n;
  return TRUE;
}

// A segment skipped: within the piece, or the next piece starts after it
// (at the end of the file at most).
void saute(j_decompress_ptr info, long n) {
  if (n <= 0) return;
  Source& s = sourceDe(info);
  if (size_t(n) <= s.pub.bytes_in_buffer) {
    s.pub.next_input_byte += n;
    s.pub.bytes_in_buffer -= size_t(n);
    return;
  }
  const size_t apres = size_t(n) - s.pub.bytes_in_buffer;
  s.donnes += std::min(apres, s.taille - s.donnes);
  s.pub.bytes_in_buffer = 0;
}

struct Decodeur {
  jpeg_decompress_struct info{};
  Erreurs erreurs;
  Source source;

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
  Source& s = d.source;
  s.octets = reinterpret_cast<const JOCTET*>(octets.constData());
  s.taille = size_t(octets.size());
  s.pub.init_source = debutSource;
  s.pub.fill_input_buffer = remplit;
  s.pub.skip_input_data = saute;
  s.pub.resync_to_restart = jpeg_resync_to_restart;
  s.pub.term_source = finSource;
  s.pub.bytes_in_buffer = 0;
  s.pub.next_input_byte = nullptr;
  d.info.src = &s.pub;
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

void decodeFichier(DecodageImage& r, const QByteArray& octets, bool enteteSeul) {
  Decodeur d;
  auto verdict = [&] {
    r.raison = d.erreurs.raison;
    r.motif = d.erreurs.motif;
  };
  const bool entete = litEntete(d, octets);
  r.largeur = d.info.image_width;
  r.hauteur = d.info.image_height;
  if (!entete) return verdict();

  if (!TailleDeclareeAdmise(r)) return;
  if (enteteSeul) return;

  // Grey, YCbCr and RGB frames come out as the picture's 32-bit pixels;
  // four-component frames as CMYK, turned into colours row by row.
  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: d.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB; break;
    case JCS_CMYK:
    case JCS_YCCK: d.info.out_color_space = JCS_CMYK; break;
    default:
      r.raison = RefusImage::NonPrisEnCharge;
      r.motif = composantes(d.info.num_components);
      return;
  }
  QImage image = ImageEnGrandBloc(int(r.largeur), int(r.hauteur));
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
  for (const Rapport& k : d.erreurs.rapports) r.rapports << texteRapport(k);
  r.image = std::move(image);
}

}  // namespace decodeur_jpeg

DecodageImage DecodeJPEG(const QByteArray& octets, bool enteteSeul) {
  return Decode([&](DecodageImage& r) { decodeur_jpeg::decodeFichier(r, octets, enteteSeul); });
}

}  // namespace zel
