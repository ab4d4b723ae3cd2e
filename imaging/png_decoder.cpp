#include "imaging/png_decoder.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace zel {

namespace decodeur_png {

// The rows are written as the 32-bit pixels of a little-endian machine:
// blue, green, red, then alpha or the filler.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "PNG rows are written in B, G, R, A order");

// What libpng's callbacks share: where an error jumps, the file, whether an
// allocation failed, and the colours of the palette or grey levels.
struct Etat {
  std::jmp_buf saut;
  const png_byte* octets = nullptr;
  size_t taille = 0;
  size_t lus = 0;
  bool memoireCourte = false;
  std::array<QRgb, 256> couleurs{};
};

// libpng's allocations and zlib's through it. A failed one is remembered:
// the error it leads to is memory short, not damage.
png_voidp alloue(png_structp png, png_alloc_size_t n) {
  void* p = std::malloc(n);
  if (!p) static_cast<Etat*>(png_get_mem_ptr(png))->memoireCourte = true;
  return p;
}

void libere(png_structp, png_voidp p) { std::free(p); }

// libpng ends a call with a fatal error here; the jump leaves it for the
// frame that started the call.
[[noreturn]] void erreur(png_structp png, png_const_charp) {
  std::longjmp(static_cast<Etat*>(png_get_error_ptr(png))->saut, 1);
}

// Warnings refuse nothing and are not shown, as with the platform's reader.
void avertissement(png_structp, png_const_charp) {}

void lit(png_structp png, png_bytep destination, size_t n) {
  Etat& e = *static_cast<Etat*>(png_get_io_ptr(png));
  if (n > e.taille - e.lus) png_error(png, "Read Error");
  std::memcpy(destination, e.octets + e.lus, n);
  e.lus += n;
}

// Palette indexes or grey levels, one byte each, turned into their colours
// in place, from the last pixel back: a pixel's four bytes never cover an
// index not yet read. libpng gives a row at an odd address.
void versCouleurs(png_structp png, png_row_infop ligne, png_bytep octets) {
  const auto* couleurs = static_cast<const QRgb*>(png_get_user_transform_ptr(png));
  for (png_uint_32 i = ligne->width; i-- > 0;) std::memcpy(octets + size_t(i) * 4, &couleurs[octets[i]], 4);
}

// The colours the platform's reader showed for the indexes or grey levels
// of a picture of 8 bits or fewer. Grey: a ramp, where the level tRNS
// names is black but at 1 bit. Palette: an index beyond it takes entry 0's
// colour, but at 1 bit, where index 1 of a one-colour palette is white.
void tableCouleurs(png_structp png, png_infop info, int type, int bits, std::array<QRgb, 256>& table) {
  const int niveaux = 1 << bits;
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int entrees = 0;
    // libpng refuses a palette picture without a palette before its data.
    if (!png_get_PLTE(png, info, &palette, &entrees) || entrees < 1) png_error(png, "no palette");
    for (int i = 0; i < 256; ++i) {
      const png_color& c = palette[i < entrees ? i : 0];
      table[size_t(i)] = qRgb(c.red, c.green, c.blue);
    }
    if (bits == 1 && entrees < 2) table[1] = qRgb(255, 255, 255);
    return;
  }
  for (int i = 0; i < niveaux; ++i) {
    const int g = i * 255 / (niveaux - 1);
    table[size_t(i)] = qRgb(g, g, g);
  }
  png_color_16p transparent = nullptr;
  if (bits > 1 && png_get_tRNS(png, info, nullptr, nullptr, &transparent) && transparent && transparent->gray < niveaux)
    table[transparent->gray] = qRgb(0, 0, 0);
}

struct Decodeur {
  png_structp png = nullptr;
  png_infop info = nullptr, fin = nullptr;
  int passes = 1;
  Etat etat;

  Decodeur() = default;
  ~Decodeur() {
    if (png) png_destroy_read_struct(&png, &info, &fin);
  }
  Decodeur(const Decodeur&) = delete;
  Decodeur& operator=(const Decodeur&) = delete;
};

// The calls into libpng, each behind its own jump point. Their frames hold
// no object with a destructor, which a jump would skip.
bool litEntete(Decodeur& d, const QByteArray& octets) {
  if (setjmp(d.etat.saut)) return false;
  // None when their memory could not be had (alloue says so).
  d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &d.etat, erreur, avertissement, &d.etat, alloue, libere);
  if (!d.png) return false;
  d.info = png_create_info_struct(d.png);
  d.fin = png_create_info_struct(d.png);
  if (!d.info || !d.fin) return false;
  // The pixel limit is the only limit on the size.
  png_set_user_limits(d.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  // A zlib stream that reaches further back than the window its header
  // declares, which the platform's reader decodes.
  png_set_option(d.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
  d.etat.octets = reinterpret_cast<const png_byte*>(octets.constData());
  d.etat.taille = size_t(octets.size());
  png_set_read_fn(d.png, &d.etat, lit);
  png_read_info(d.png, d.info);
  return true;
}

// The transformations that give each pixel the colour the platform's
// reader gave it once converted to 32 bits, and the picture's format.
bool prepare(Decodeur& d, QImage::Format& format) {
  if (setjmp(d.etat.saut)) return false;
  png_structp png = d.png;
  png_infop info = d.info;
  const int type = png_get_color_type(png, info), bits = png_get_bit_depth(png, info);
  const bool gris = !(type & PNG_COLOR_MASK_COLOR);
  d.passes = png_set_interlace_handling(png);
  format = QImage::Format_RGB32;
  if (bits <= 8 && (type == PNG_COLOR_TYPE_PALETTE || type == PNG_COLOR_TYPE_GRAY)) {
    tableCouleurs(png, info, type, bits, d.etat.couleurs);
    png_set_packing(png);
    png_set_read_user_transform_fn(png, versCouleurs);
    png_set_user_transform_info(png, d.etat.couleurs.data(), 8, 4);
  } else if (bits == 16) {
    // Alpha and tRNS aside: the platform's 16-bit pictures lost them in
    // their conversion to 32 bits, which rounds value / 257 as libpng does.
    png_set_strip_alpha(png);
    png_set_scale_16(png);
    if (gris) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  } else if (type == PNG_COLOR_TYPE_RGB && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  } else {
    // 8-bit colours with an alpha channel or tRNS keep their alpha.
    png_set_expand(png);
    if (gris) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    format = QImage::Format_ARGB32;
  }
  png_read_update_info(png, info);
  return true;
}

bool decode(Decodeur& d, QImage& image) {
  if (setjmp(d.etat.saut)) return false;
  uchar* pixels = image.bits();
  const qsizetype parLigne = image.bytesPerLine();
  const int hauteur = image.height();
  // Rows decoded straight into the picture; an interlaced file's passes
  // each write their own pixels of them.
  for (int passe = 0; passe < d.passes; ++passe)
    for (int y = 0; y < hauteur; ++y) png_read_row(d.png, pixels + y * parLigne, nullptr);
  // Up to IEND: what follows the image data is checked too.
  png_read_end(d.png, d.fin);
  return true;
}

void decodeFichier(DecodageImage& r, const QByteArray& octets) {
  Decodeur d;
  auto verdict = [&] { r.raison = d.etat.memoireCourte ? RefusImage::Memoire : RefusImage::Endommage; };
  const bool entete = litEntete(d, octets);
  if (d.info) {
    r.largeur = png_get_image_width(d.png, d.info);
    r.hauteur = png_get_image_height(d.png, d.info);
  }
  if (!entete) return verdict();

  if (!TailleDeclareeAdmise(r)) return;
  QImage::Format format;
  if (!prepare(d, format)) return verdict();
  // Four bytes a pixel, as the picture's rows hold them: libpng writes no
  // further.
  if (png_get_rowbytes(d.png, d.info) != size_t(r.largeur) * 4) {
    r.raison = RefusImage::Endommage;
    return;
  }
  QImage image = ImageDuTas(int(r.largeur), int(r.hauteur), format);
  if (!decode(d, image)) return verdict();

  // The resolution pHYs gives in pixels a metre, as the platform's reader
  // sets it (none, 0, leaves the picture's own).
  image.setDotsPerMeterX(int(png_get_x_pixels_per_meter(d.png, d.info)));
  image.setDotsPerMeterY(int(png_get_y_pixels_per_meter(d.png, d.info)));
  r.image = std::move(image);
}

}  // namespace decodeur_png

DecodageImage DecodePNG(const QByteArray& octets) {
  return Decode([&](DecodageImage& r) { decodeur_png::decodeFichier(r, octets); });
}

}  // namespace zel
