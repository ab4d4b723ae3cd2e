#pragma once
// TIFF files assembled byte by byte from a table of directory fields, in
// either byte order, and an independent reader of the fields of a file, for
// the TIFF tests. Nothing here uses the code under test.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zel::test {

enum : uint16_t { tBYTE = 1, tASCII = 2, tSHORT = 3, tLONG = 4, tRATIONAL = 5 };

struct Champ {
  uint16_t tag;
  uint16_t type;
  std::vector<uint32_t> valeurs;  // count = number of values
};

// Byte-order aware field writer.
struct Octets {
  bool mm;
  QByteArray b;
  void u8(uint32_t v) { b.append(char(v & 0xFF)); }
  void u16(uint32_t v) {
    if (mm) { u8(v >> 8); u8(v); } else { u8(v); u8(v >> 8); }
  }
  void u32(uint32_t v) {
    if (mm) { u16(v >> 16); u16(v); } else { u16(v); u16(v >> 16); }
  }
  void val(uint16_t type, uint32_t v) {
    if (type == tBYTE || type == tASCII) u8(v);
    else if (type == tSHORT) u16(v);
    else u32(v);
  }
};

inline int TailleType(uint16_t type) { return type == tSHORT ? 2 : (type == tLONG ? 4 : (type == tRATIONAL ? 8 : 1)); }

// A file: header, then either the strips (each after `ecart` bytes of
// filler, in the order `ordreBandes` lists them), the out-of-line values and
// the directory, or (`repertoireDabord`) the directory, the values and the
// strips. Zero values of StripOffsets (273) and StripByteCounts (279) are
// set to the strips' places and sizes.
inline QByteArray Tiff(bool mm, std::vector<Champ> champs, const std::vector<QByteArray>& bandes = {},
                       int ecart = 0, std::vector<int> ordreBandes = {}, bool repertoireDabord = false) {
  if (ordreBandes.empty())
    for (size_t i = 0; i < bandes.size(); ++i) ordreBandes.push_back(int(i));
  auto pair = [](uint32_t p) { return p + (p % 2); };
  // Places first: the sizes do not depend on the values.
  std::vector<uint32_t> hors(champs.size(), 0);
  std::vector<uint32_t> places(bandes.size()), tailles(bandes.size());
  uint32_t p = 8, ifd = 0;
  auto placeValeurs = [&] {
    for (size_t k = 0; k < champs.size(); ++k) {
      const uint32_t t = uint32_t(champs[k].valeurs.size()) * uint32_t(TailleType(champs[k].type));
      if (t > 4) {
        p = pair(p);
        hors[k] = p;
        p += t;
      }
    }
  };
  auto placeBandes = [&] {
    for (int i : ordreBandes) {
      p += uint32_t(ecart);
      places[size_t(i)] = p;
      tailles[size_t(i)] = uint32_t(bandes[size_t(i)].size());
      p += tailles[size_t(i)];
    }
  };
  if (repertoireDabord) {
    ifd = 8;
    p = ifd + 2 + 12 * uint32_t(champs.size()) + 4;
    placeValeurs();
    placeBandes();
  } else {
    placeBandes();
    placeValeurs();
    ifd = p = pair(p);
    p += 2 + 12 * uint32_t(champs.size()) + 4;
  }
  auto nuls = [](const std::vector<uint32_t>& v) { return std::all_of(v.begin(), v.end(), [](uint32_t x) { return x == 0; }); };
  for (Champ& c : champs) {
    if (c.tag == 273 && !bandes.empty() && nuls(c.valeurs)) c.valeurs = places;
    if (c.tag == 279 && !bandes.empty() && nuls(c.valeurs)) c.valeurs = tailles;
  }

  QByteArray out(qsizetype(p), char(0x5A));
  auto ecrit = [&](uint32_t pos, const QByteArray& b) { out.replace(qsizetype(pos), b.size(), b); };
  Octets o{mm, {}};
  o.u8(mm ? 'M' : 'I');
  o.u8(mm ? 'M' : 'I');
  o.u16(42);
  o.u32(ifd);
  ecrit(0, o.b);
  for (size_t i = 0; i < bandes.size(); ++i) ecrit(places[i], bandes[i]);
  Octets r{mm, {}};
  r.u16(uint32_t(champs.size()));
  for (size_t k = 0; k < champs.size(); ++k) {
    const Champ& c = champs[k];
    r.u16(c.tag);
    r.u16(c.type);
    r.u32(uint32_t(c.valeurs.size()));
    Octets v{mm, {}};
    for (uint32_t x : c.valeurs) {
      if (c.type == tRATIONAL) { v.u32(x); v.u32(1); } else { v.val(c.type, x); }
    }
    if (hors[k]) {
      r.u32(hors[k]);
      ecrit(hors[k], v.b);
    } else {
      while (v.b.size() < 4) v.u8(0);
      r.b.append(v.b);
    }
  }
  r.u32(0);
  ecrit(ifd, r.b);
  return out;
}

// The usual fields of an uncompressed image of w x h pixels; `extra`
// fields are added or replace those of the same tag.
struct Image8 {
  bool mm = false;
  uint32_t w = 0, h = 0;
  uint32_t photometrique = 1;
  uint32_t echantillons = 1;
  std::vector<uint32_t> bits{8};
  uint32_t compression = 1;
  uint32_t lignesParBande = 0;  // 0 = all rows in one strip
  std::vector<uint32_t> colorMap{};  // 768 values, empty = none
  std::vector<Champ> extra{};
  std::vector<int> sansTags{};  // tags left out
};

// An 8-bit RGB picture of w x h pixels, in one strip unless told.
inline Image8 Image8Rvb(uint32_t w, uint32_t h, uint32_t lignesParBande = 0) {
  Image8 d;
  d.w = w;
  d.h = h;
  d.photometrique = 2;
  d.echantillons = 3;
  d.bits = {8, 8, 8};
  d.lignesParBande = lignesParBande;
  return d;
}

// Pixel bytes, row after row (echantillons bytes per pixel).
inline QByteArray TiffImage(const Image8& d, const QByteArray& pixels, int ecart = 0, bool bandesAlEnvers = false,
                            bool repertoireDabord = false) {
  const uint32_t rps = d.lignesParBande ? d.lignesParBande : std::max<uint32_t>(d.h, 1);
  const qsizetype ligne = qsizetype(d.w) * d.echantillons;
  std::vector<QByteArray> bandes;
  for (uint32_t y = 0; y < std::max<uint32_t>(d.h, 1); y += rps)
    bandes.push_back(pixels.mid(qsizetype(y) * ligne, qsizetype(std::min(rps, d.h - std::min(y, d.h))) * ligne));
  std::vector<int> ordre;
  for (size_t i = 0; i < bandes.size(); ++i) ordre.push_back(bandesAlEnvers ? int(bandes.size() - 1 - i) : int(i));
  std::vector<Champ> c = {
      {256, tSHORT, {d.w}},
      {257, tSHORT, {d.h}},
      {258, tSHORT, d.bits},
      {259, tSHORT, {d.compression}},
      {262, tSHORT, {d.photometrique}},
      {273, tLONG, std::vector<uint32_t>(bandes.size(), 0)},
      {277, tSHORT, {d.echantillons}},
      {278, tLONG, {rps}},
      {279, tLONG, std::vector<uint32_t>(bandes.size(), 0)},
      {282, tRATIONAL, {72}},
  };
  if (!d.colorMap.empty()) c.push_back({320, tSHORT, d.colorMap});
  for (const Champ& e : d.extra) {
    auto it = std::find_if(c.begin(), c.end(), [&](const Champ& x) { return x.tag == e.tag; });
    if (it != c.end()) *it = e; else c.push_back(e);
  }
  for (int t : d.sansTags)
    c.erase(std::remove_if(c.begin(), c.end(), [t](const Champ& x) { return x.tag == t; }), c.end());
  std::sort(c.begin(), c.end(), [](const Champ& a, const Champ& b) { return a.tag < b.tag; });
  return Tiff(d.mm, c, bandes, ecart, ordre, repertoireDabord);
}

// One directory entry as read back from a little-endian file.
struct Entree {
  uint16_t tag, type;
  uint32_t count, valeur;  // a SHORT value read from the first two bytes
  bool operator==(const Entree&) const = default;
};

inline uint32_t Le(const QByteArray& b, qsizetype p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(b.at(p + i));
  return v;
}

inline std::vector<Entree> EntreesLE(const QByteArray& b) {
  std::vector<Entree> e;
  const uint32_t ifd = Le(b, 4, 4);
  const uint32_t n = Le(b, ifd, 2);
  for (uint32_t k = 0; k < n; ++k) {
    const qsizetype p = qsizetype(ifd) + 2 + 12 * qsizetype(k);
    const auto type = uint16_t(Le(b, p + 2, 2));
    e.push_back({uint16_t(Le(b, p, 2)), type, Le(b, p + 4, 4), type == tSHORT ? Le(b, p + 8, 2) : Le(b, p + 8, 4)});
  }
  return e;
}

// The libtiff tools, when installed.
inline std::optional<QString> Outil(const QString& nom) {
  const QString p = QStandardPaths::findExecutable(nom);
  if (p.isEmpty()) return std::nullopt;
  return p;
}

inline QString Sortie(const QString& programme, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programme, args);
  p.waitForFinished(30000);
  if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAll());
}

}  // namespace zel::test
