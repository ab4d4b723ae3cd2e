#include "imaging/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "shared/lang.h"

namespace zel {

namespace decodeur_gif {

// The colour the platform's reader gave an index past the colour table:
// white, transparent.
constexpr QRgb kHorsTable = 0x00FFFFFF;

struct Source {
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  size_t lus = 0;
  uint8_t dernier = 0;  // the last byte handed over
  bool court = false;   // a read the file could not fill
};

int lit(GifFileType* gif, GifByteType* dest, int n) {
  Source& s = *static_cast<Source*>(gif->UserData);
  const size_t k = std::min(size_t(std::max(n, 0)), s.taille - s.lus);
  s.court = s.court || k < size_t(std::max(n, 0));
  if (k == 0) return 0;
  std::memcpy(dest, s.octets + s.lus, k);
  s.lus += k;
  s.dernier = dest[k - 1];
  return int(k);
}

struct Fermeture {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using Fichier = std::unique_ptr<GifFileType, Fermeture>;

struct Liberation {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Bloc = std::unique_ptr<T[], Liberation>;

// An array of n elements, null when memory is short (never an exception,
// which AddressSanitizer's operator new would turn into the end of the
// process).
template <class T>
Bloc<T> alloue(size_t n) {
  return Bloc<T>(static_cast<T*>(std::malloc(std::max<size_t>(n, 1) * sizeof(T))));
}

void refuse(DecodageImage& r, int erreur) {
  r.raison = erreur == D_GIF_ERR_NOT_ENOUGH_MEM ? RefusImage::Memoire : RefusImage::Endommage;
}

// The platform's reader kept the bytes of the last fields it read in one
// scratch array, and took a graphic control extension shorter than its 4
// bytes from what that array still held: its flags from byte 1 for one of
// length 0, its transparent index from byte 4 for one shorter than 4. The
// same bytes give the same picture and format here.
struct Retenue {
  std::array<uint8_t, 16> octets{};
  int transparent = -1;  // the index the last graphic control extension names, -1 for none

  void pose(const uint8_t* d, int n, int max) { std::memcpy(octets.data(), d, size_t(std::min(n, max))); }

  // An extension's first sub-block, its length byte first (n bytes at d
  // in all). Tells whether it names the Netscape application, whose next
  // sub-block the reader kept too.
  bool extension(int code, const uint8_t* d, int n) {
    if (code == GRAPHICS_EXT_FUNC_CODE) {
      pose(d, n, 5);
      transparent = octets[1] & 1 ? octets[4] : -1;
    } else if (code == APPLICATION_EXT_FUNC_CODE) {
      pose(d, n, 11);
      return std::memcmp(octets.data() + 1, "NETSCAPE", 8) == 0;
    }
    return false;
  }
};

// The rows of the screen each row of the image went to in the platform's
// reader, in the order the file gives the rows: an interlaced image's
// passes laid out from its top down to the last row on the screen (not
// the image's own last row), each row of the first three passes copied
// down over the rows below it until later passes write them, unless the
// image has a transparent index; the rows past the screen dropped.
class Rangs {
 public:
  Rangs(int haut, int hauteurImage, int hauteurEcran, bool entrelace, bool copies)
      : haut_(haut),
        bas_(std::max(0, std::min(haut + hauteurImage, hauteurEcran) - 1)),
        hauteurEcran_(hauteurEcran),
        y_(haut),
        passe_(entrelace ? 1 : 0),
        copies_(copies) {}

  // Calls ecrit(y) for each row of the screen the next row of the image
  // goes to.
  template <class F>
  void suivante(F&& ecrit) {
    if (y_ >= hauteurEcran_) return;
    const int y = y_;
    ecrit(y);
    int copiees = 0;
    switch (passe_) {
      case 0: ++y_; break;
      case 1:
        copiees = std::min(7, bas_ - y);
        y_ += 8;
        if (y_ > bas_) {
          passe_ = 2;
          y_ = haut_ + 4;
          // Fewer than five rows on the screen: the second pass starts on
          // the third row (which the third pass writes again), and fewer
          // than three, the rows follow one by one.
          if (y_ > bas_) {
            y_ = haut_ + 2;
            if (y_ > bas_) {
              passe_ = 0;
              y_ = haut_ + 1;
            }
          }
        }
        break;
      case 2:
        copiees = std::min(3, bas_ - y);
        y_ += 8;
        if (y_ > bas_) {
          passe_ = 3;
          y_ = haut_ + 2;
        }
        break;
      case 3:
        copiees = std::min(1, bas_ - y);
        y_ += 4;
        if (y_ > bas_) {
          passe_ = 4;
          y_ = haut_ + 1;
        }
        break;
      default: y_ += 2;
    }
    if (copies_)
      for (int i = 1; i <= copiees; ++i) ecrit(y + i);
  }

 private:
  int haut_, bas_, hauteurEcran_, y_, passe_;
  bool copies_;
};

// The indexes of an image whose minimum code size is 1, read from its
// sub-blocks as the platform's reader read them: giflib takes the second
// code after a clear 3 bits wide, that reader 2 (the first code adds no
// entry to its table). Anything but plain LZW under that schedule is
// refused, since the reader's pixels for it are not known.
class CodesUnBit {
 public:
  // The sub-blocks start at `debut` of the file's n bytes at d; the image
  // holds `pixels` pixels.
  CodesUnBit(const uint8_t* d, size_t n, size_t debut, int64_t pixels) : d_(d), n_(n), pos_(debut), aVenir_(pixels) {}

  // The next n indexes of the image, in the order of its rows; false when
  // the codes cannot give them.
  bool ligne(uint8_t* dest, int n) {
    for (int x = 0; x < n; ++x) {
      if (pile_ == 0 && !chaine()) return false;
      dest[x] = chaine_[size_t(--pile_)];
    }
    return true;
  }

  // After the last pixel: clear codes, then the end code (or the data's
  // end), then any sub-blocks up to the empty one. False on a code for a
  // pixel past the image or a file that ends first.
  bool fin() {
    int c = code();
    for (; c == kEfface; c = code()) efface();
    if (c >= 0 && c != kFin) return false;
    uint8_t o;
    while (octet(o)) {
    }
    return !court_;
  }

 private:
  static constexpr int kEfface = 2, kFin = 3, kPremiereEntree = 4, kEntrees = 4096;

  // The next byte of the codes; false at the empty block, or at the
  // file's end (court_).
  bool octet(uint8_t& o) {
    while (resteBloc_ == 0) {
      if (finBlocs_) return false;
      if (pos_ >= n_) {
        court_ = true;
        return false;
      }
      resteBloc_ = d_[pos_++];
      finBlocs_ = resteBloc_ == 0;
    }
    if (pos_ >= n_) {
      court_ = true;
      return false;
    }
    --resteBloc_;
    o = d_[pos_++];
    return true;
  }

  // The next code, -1 when the data end before it.
  int code() {
    while (bits_ < largeur_) {
      uint8_t o;
      if (!octet(o)) return -1;
      tampon_ |= uint32_t(o) << bits_;
      bits_ += 8;
    }
    const int c = int(tampon_ & ((1u << largeur_) - 1));
    tampon_ >>= largeur_;
    bits_ -= largeur_;
    return c;
  }

  void efface() {
    largeur_ = 2;
    libre_ = kPremiereEntree;
    precedent_ = -1;
  }

  // The string of the next code that gives pixels, its last index first
  // in chaine_; false at the end of the data or a code the table cannot
  // hold, or when the string passes the image's last pixel.
  bool chaine() {
    int c = code();
    for (; c == kEfface; c = code()) efface();
    if (c < 0 || c == kFin) return false;
    if (precedent_ < 0) {
      // 2 bits wide after a clear: a literal index (and the next code, 2
      // bits wide too, cannot be the entry the table is about to hold).
      chaine_[0] = uint8_t(c);
      pile_ = 1;
      precedent_ = c;
      --aVenir_;
      return true;
    }
    if (c > libre_) return false;
    int n = 0, k = c;
    // The code the table is about to hold: the previous string and its
    // own first index.
    if (c == libre_) {
      chaine_[size_t(n++)] = premier_;
      k = precedent_;
    }
    for (; k >= kPremiereEntree; k = prefixe_[size_t(k)]) chaine_[size_t(n++)] = suffixe_[size_t(k)];
    chaine_[size_t(n++)] = uint8_t(k);
    if (n > aVenir_) return false;
    premier_ = uint8_t(k);
    // The table full, it is kept as it is until a clear code.
    if (libre_ < kEntrees) {
      prefixe_[size_t(libre_)] = uint16_t(precedent_);
      suffixe_[size_t(libre_)] = premier_;
      if (++libre_ >= (1 << largeur_) && largeur_ < 12) ++largeur_;
    }
    precedent_ = c;
    pile_ = n;
    aVenir_ -= n;
    return true;
  }

  const uint8_t* d_;
  size_t n_, pos_;
  size_t resteBloc_ = 0;   // bytes left in the current sub-block
  bool finBlocs_ = false;  // the empty block read
  bool court_ = false;     // the file ended before it
  uint32_t tampon_ = 0;
  int bits_ = 0;
  int largeur_ = 2, libre_ = kPremiereEntree;  // the codes' width, the table's next entry
  int precedent_ = -1;                         // the last code, -1 after a clear
  uint8_t premier_ = 0;                        // the first index of its string
  int64_t aVenir_;                             // the image's pixels not yet decoded
  std::array<uint16_t, kEntrees> prefixe_{};
  std::array<uint8_t, kEntrees> suffixe_{};
  // A string's indexes, its last first (its length is below the table's
  // entries): pile_ of them still to be given.
  std::array<uint8_t, kEntrees> chaine_{};
  int pile_ = 0;
};

void refuseUnBit(DecodageImage& r) {
  r.raison = RefusImage::NonPrisEnCharge;
  r.motif = Lang("taille de code LZW minimale de 1 bit", "minimum LZW code size of 1 bit");
}

void decode(DecodageImage& r, const QByteArray& octets) {
  Source source;
  source.octets = reinterpret_cast<const uint8_t*>(octets.constData());
  source.taille = size_t(octets.size());
  // The screen's size, read here so that memory short in giflib's opening
  // names it too.
  if (source.taille >= 10) {
    r.largeur = source.octets[6] | (source.octets[7] << 8);
    r.hauteur = source.octets[8] | (source.octets[9] << 8);
  }
  int erreur = D_GIF_SUCCEEDED;
  Fichier gif(DGifOpen(&source, lit, &erreur));
  if (!gif) return refuse(r, erreur);
  if (!TailleDeclareeAdmise(r)) return;
  const int largeurEcran = int(r.largeur), hauteurEcran = int(r.hauteur);

  // The header and the screen descriptor, then the last entry of the
  // global table, as the platform's reader left them in its array.
  Retenue retenue;
  retenue.pose(source.octets + 6, 7, 7);
  const ColorMapObject* globale = gif->SColorMap;
  if (globale) retenue.pose(source.octets + 13 + 3 * (globale->ColorCount - 1), 3, 3);
  // Its table size, which the flags give even without a table.
  const int entreesGlobales = 2 << (source.octets[10] & 7);

  // The records up to the first image.
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return refuse(r, gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return refuse(r, D_GIF_ERR_NO_IMAG_DSCR);
    int code = 0;
    GifByteType* bloc = nullptr;
    if (DGifGetExtension(gif.get(), &code, &bloc) == GIF_ERROR) return refuse(r, gif->Error);
    const uint8_t vide = 0;
    const bool netscape = retenue.extension(code, bloc ? bloc : &vide, bloc ? bloc[0] + 1 : 1);
    // A graphic control or application extension whose first sub-block
    // is empty: the platform's reader took that empty block for the
    // extension's own fields and skipped the sub-blocks after it as well.
    bool suite = bloc != nullptr || code == GRAPHICS_EXT_FUNC_CODE || code == APPLICATION_EXT_FUNC_CODE;
    bool donneesNetscape = netscape;
    while (suite) {
      if (DGifGetExtensionNext(gif.get(), &bloc) == GIF_ERROR) return refuse(r, gif->Error);
      suite = bloc != nullptr;
      if (suite && donneesNetscape) retenue.pose(bloc + 1, bloc[0], 3);
      donneesNetscape = false;
    }
  }

  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
    // A failed read of bytes the file holds: a minimum code size above 8,
    // the last byte read.
    if (gif->Error == D_GIF_ERR_READ_FAILED && !source.court) {
      r.raison = RefusImage::NonPrisEnCharge;
      r.motif = Lang("taille de code LZW minimale de %1 bits", "minimum LZW code size of %1 bits").arg(source.dernier);
      return;
    }
    return refuse(r, gif->Error);
  }
  const GifImageDesc& desc = gif->Image;
  const int gauche = desc.Left, haut = desc.Top, largeur = desc.Width, hauteur = desc.Height;
  // A minimum code size of 1 (the last byte read): the codes that follow
  // are read here, giflib no further.
  std::optional<CodesUnBit> unBit;
  if (source.dernier == 1) unBit.emplace(source.octets, source.taille, source.lus, int64_t(largeur) * hauteur);

  // Each index's colour as the platform's reader gave it: from the
  // image's own table, else the global one; past the table, kHorsTable
  // (at the entry just past it too, where there is a table); black
  // without any table; the transparent index's colour, transparent.
  const ColorMapObject* table = desc.ColorMap ? desc.ColorMap : globale;
  const int entrees = desc.ColorMap ? desc.ColorMap->ColorCount : entreesGlobales;
  const int transparent = retenue.transparent;
  std::array<QRgb, 256> couleurs;
  for (int i = 0; i < 256; ++i) {
    QRgb c = 0;
    if (i > entrees || (i == entrees && table)) c = kHorsTable;
    else if (table) c = qRgb(table->Colors[i].Red, table->Colors[i].Green, table->Colors[i].Blue);
    if (i == transparent) c &= kHorsTable;
    couleurs[size_t(i)] = c;
  }

  // The screen outside the image: the global table's background colour,
  // black without a global table; transparent where the image has a
  // transparent index. An image that covers the screen leaves only the
  // rows its interlaced passes miss: black.
  const bool couvre = gauche == 0 && haut == 0 && largeur >= largeurEcran && hauteur >= hauteurEcran;
  QRgb fond = 0;
  if (!couvre && globale) {
    const int index = gif->SBackGroundColor;
    fond = index < globale->ColorCount ? qRgb(globale->Colors[index].Red, globale->Colors[index].Green,
                                              globale->Colors[index].Blue)
                                       : kHorsTable;
    if (transparent >= 0) fond &= kHorsTable;
  }

  // The decoder's own arrays first, then the picture: a row of indexes,
  // and the last row of the image each row of the screen takes (-1 for
  // none).
  const size_t ligneIndexes = (size_t(largeur) + sizeof(int) - 1) / sizeof(int);
  Bloc<int> tampon = alloue<int>(ligneIndexes + size_t(hauteurEcran));
  if (!tampon) return refuse(r, D_GIF_ERR_NOT_ENOUGH_MEM);
  auto* const indexes = reinterpret_cast<GifPixelType*>(tampon.get());
  int* const derniere = tampon.get() + ligneIndexes;
  QImage image = ImageDuTas(largeurEcran, hauteurEcran,
                            transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The columns on the screen: none for an image right of it.
  const int debut = std::min(gauche, largeurEcran), fin = std::min(gauche + largeur, largeurEcran);
  auto ecrit = [&](int y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = debut; x < fin; ++x) ligne[x] = couleurs[indexes[x - gauche]];
  };

  // The rows from the image's top down, or its passes as the reader laid
  // them out.
  std::fill_n(derniere, hauteurEcran, -1);
  const bool copies = transparent < 0;
  Rangs avant(haut, hauteur, hauteurEcran, desc.Interlace, copies);
  for (int i = 0; i < hauteur; ++i) avant.suivante([&](int y) { derniere[y] = i; });
  // The background where the image does not reach.
  for (int y = 0; y < hauteurEcran; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (derniere[y] < 0) {
      std::fill_n(ligne, largeurEcran, fond);
    } else {
      std::fill_n(ligne, debut, fond);
      std::fill(ligne + fin, ligne + largeurEcran, fond);
    }
  }
  Rangs rangs(haut, hauteur, hauteurEcran, desc.Interlace, copies);
  for (int i = 0; i < hauteur; ++i) {
    if (unBit) {
      if (!unBit->ligne(indexes, largeur)) return refuseUnBit(r);
    } else if (DGifGetLine(gif.get(), indexes, largeur) == GIF_ERROR) {
      return refuse(r, gif->Error);
    }
    // Each row once, where it stays.
    rangs.suivante([&](int y) {
      if (derniere[y] == i) ecrit(y);
    });
  }
  if (unBit && !unBit->fin()) return refuseUnBit(r);
  r.image = std::move(image);
}

}  // namespace decodeur_gif

DecodageImage DecodeGIF(const QByteArray& octets) {
  return Decode([&](DecodageImage& r) { decodeur_gif::decode(r, octets); });
}

}  // namespace zel
