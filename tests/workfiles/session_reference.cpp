/*
 * Builds, writes and parses session files from per-tag tables of layout version and object column
 * count. RefWrite serialises a RefSession in a fixed order: image, objects, intercepts, end
 * marker, then export block. It does this through Out, which pads text to fixed widths and copies
 * numbers as raw host-order bytes. RefParse walks the same sections through In, entering each one
 * only when its padded 32-byte keyword matches, and reports where it stopped. Counts the layout
 * does not store, such as rows per angle, are rebuilt by rebuiltRows, RefAngles and RefClasses,
 * and RefExample supplies a small seeded session in the layout of any tag.
 */
#include "session_reference.h"

#include <cstring>
#include <random>

namespace zel::test {

namespace {

// Tags are indexed 0..7; kVersions gives each tag's layout version, with the last two sharing
// version 7, and kColumns gives the number of object columns per row that RefParse reads.
const char* const kTags[8] = {"ZEL 2000", "ZEL 2000 b", "ZEL 2000 c", "ZEL 2000 d",
                              "ZEL 2002", "ZEL 2002 06", "ZEL 2003 CSD", "ZEL 2003 CSD 2020"};
const int kVersions[8] = {1, 2, 3, 4, 5, 6, 7, 7};
const int kColumns[8] = {24, 24, 24, 24, 24, 25, 25, 26};

// Only an exact match counts, so a tag with trailing spaces gives -1; RefParse strips the padding
// first and rejects -1.
int tagIndex(const std::string& t) {
  for (int i = 0; i < 8; ++i)
    if (t == kTags[i]) return i;
  return -1;
}

// Appending writer. Text fields are cut or space-padded to exactly n bytes, so "Fin" at width 32
// becomes 3 letters and 29 spaces.
struct Out {
  std::string b;
  void raw(const std::string& s) { b += s; }
  void text(const std::string& s, size_t n) {
    std::string t = s.substr(0, n);
    t.resize(n, ' ');
    b += t;
  }
  // Writes sizeof(T) bytes of v in host order, so int16 fields take 2 bytes and doubles take 8.
  template <class T>
  void num(T v) {
    unsigned char x[sizeof(T)];
    std::memcpy(x, &v, sizeof(T));  // the test machine is little-endian
    b.append(reinterpret_cast<const char*>(x), sizeof(T));
  }
};

// Read cursor. A read past the end clears ok, moves p to the end and returns the remainder
// zero-padded to n, so later reads keep yielding zeros rather than throwing.
struct In {
  const std::string& b;
  size_t p = 0;
  bool ok = true;
  std::string take(size_t n) {
    if (p + n > b.size()) {
      ok = false;
      std::string s = p < b.size() ? b.substr(p) : std::string();
      p = b.size();
      s.resize(n, '\0');
      return s;
    }
    std::string s = b.substr(p, n);
    p += n;
    return s;
  }
  // Cuts the field at the first run of three spaces, which removes the padding; a field with no
  // such run comes back whole, including any one or two trailing spaces.
  std::string text(size_t n) {
    std::string f = take(n);
    size_t k = f.find("   ");
    return k == std::string::npos ? f : f.substr(0, k);
  }
  template <class T>
  T num() {
    std::string s = take(sizeof(T));
    T v;
    std::memcpy(&v, s.data(), sizeof(T));
    return v;
  }
};

// Rows per angle as a reader rebuilds them from the phases and the mask.
int rebuiltRows(const RefSession& s) {
  // last is the highest phase index whose colour differs from the header default, so with phases
  // 0..2 set this gives 3 rows.
  int last = -1;
  for (int i = 0; i < 8; ++i)
    if (s.phaseColour[size_t(i)] != 16777215) last = i;
  int v = RefVersion(s.tag);
  // From version 5, a code mode of 100 or more selects a mask phase m, and only rows 0..m-1 are
  // kept. For example, mode 202 gives m = 2, which means 2 rows.
  if (s.objects && v >= 5 && s.codeMode >= 100) {
    int m = s.codeMode >= 200 ? s.codeMode - 200 : s.codeMode - 100;
    return m;  // rows 0..m-1
  }
  return last + 1;
}

}  // namespace

// Both lookups expect a tag from kTags; RefParse calls them only after tagIndex has accepted the
// tag.
int RefVersion(const std::string& tag) { return kVersions[tagIndex(tag)]; }
int RefColumns(const std::string& tag) { return kColumns[tagIndex(tag)]; }
// Version 1 stores 180 angles. Later versions store one angle per step of pas over 0..179: pas 30
// gives 179 / 30 + 1 = 6 angles, and a pas below 1 gives none.
int RefAngles(const RefSession& s) { return RefVersion(s.tag) == 1 ? 180 : (s.pas >= 1 ? 179 / s.pas + 1 : 0); }
// Version 1 has 129 classes per row; later versions have lmax + 1, so lmax 4 gives 5.
int RefClasses(const RefSession& s) { return RefVersion(s.tag) == 1 ? 129 : s.lmax + 1; }

// Each section is written only when its flag is set, and fields that exist only in some versions
// are gated on V exactly as RefParse reads them.
std::string RefWrite(const RefSession& s) {
  const int V = RefVersion(s.tag);
  Out o;
  o.text(s.tag, 32);
  if (s.image) {
    o.text(s.line, 32);
    o.text(s.name, 32);
    o.text(s.path, 256);
    o.num<int32_t>(s.xmax);
    o.num<int32_t>(s.ymax);
    o.num<double>(s.width);
    o.text(s.title, 128);
    for (int i = 0; i < 8; ++i) {
      o.text(s.phaseName[size_t(i)], 32);
      o.num<int32_t>(s.phaseColour[size_t(i)]);
    }
    // Runs over columns 0..n-2 of every row.
    for (int y = 0; y < s.ymax; ++y) {
      int x = 0;
      // The last column is never written, because a run stops before it. With xmax 6, runs cover
      // columns 0..4, and RefAsRead gives what a reader rebuilds.
      while (x < s.xmax - 1) {
        const auto& v = s.pixels[size_t(y) * size_t(s.xmax) + size_t(x)];
        int r = 1;
        while (x + r < s.xmax - 1 && s.pixels[size_t(y) * size_t(s.xmax) + size_t(x + r)] == v) ++r;
        // From version 3, a pixel is its three bytes in array order. Before that it is one int32
        // built as v[2] + 256 v[1] + 65536 v[0], so {0, 0, 255} is written as 255.
        if (V >= 3) {
          o.raw(std::string(reinterpret_cast<const char*>(v.data()), 3));
        } else {
          o.num<int32_t>(int32_t(v[2]) + 256 * int32_t(v[1]) + 65536 * int32_t(v[0]));
        }
        o.num<int32_t>(r);
        x += r;
      }
    }
    for (int y = 0; y < s.ymax; ++y) {
      int x = 0;
      while (x < s.xmax - 1) {
        int32_t v = s.map[size_t(y) * size_t(s.xmax) + size_t(x)];
        int r = 1;
        while (x + r < s.xmax - 1 && s.map[size_t(y) * size_t(s.xmax) + size_t(x + r)] == v) ++r;
        o.num<int32_t>(v);
        o.num<int32_t>(r);
        x += r;
      }
    }
    // Margins go here from version 4 but in the intercepts section up to version 3, so exactly one
    // of the two places writes them.
    if (V >= 4)
      for (double m : s.margins) o.num<double>(m);
    o.num<int32_t>(s.axisFlag);
    o.num<double>(s.axisAngle);
    o.num<int32_t>(s.axisY);
  }
  if (s.objects) {
    o.text("Inertie", 32);
    o.num<int32_t>(s.niobj);
    if (V >= 5) {
      o.num<double>(s.facteur);
      o.num<int32_t>(s.codeMode);
      o.num<int32_t>(s.boundary);
    }
    // Nine phase rows are written, each gaining a fifth column from version 5 on.
    for (int i = 0; i < 9; ++i)
      for (int c = 0; c < (V >= 5 ? 5 : 4); ++c) o.num<int32_t>(s.tab[size_t(i)][size_t(c)]);
    // obj is written whatever its length, while RefParse expects (niobj + 2) x C values.
    for (double v : s.obj) o.num<double>(v);
    if (V == 7) {
      o.num<int32_t>(s.csdSampling);
      o.num<int32_t>(s.csdHcm);
      o.num<double>(s.classMin);
      o.num<double>(s.classMax);
    }
  }
  if (s.intercepts) {
    o.text("Intercepts", 32);
    if (V == 1) {
      for (int32_t v : s.npix) o.num<int32_t>(v);
    } else {
      // From version 2, the count n comes first, followed by n + 1 pixel counts; indices past the
      // 9-entry array are written as 0.
      o.num<int16_t>(s.n);
      for (int q = 0; q <= s.n; ++q) o.num<int32_t>(q < 9 ? s.npix[size_t(q)] : 0);
    }
    o.num<int16_t>(s.pas);
    o.num<int16_t>(s.interligne);
    o.num<int32_t>(s.npixCadre);
    if (V <= 3)
      for (double m : s.margins) o.num<double>(m);
    o.num<double>(s.filter);
    o.num<double>(s.classWidth);
    if (V >= 2) {
      o.num<int32_t>(s.lmax);
      if (V == 7) {
        o.num<double>(s.classMinI);
        o.num<double>(s.classMaxI);
      }
    }
    // For each angle this writes a line count, then for each row an ni value, an ec value and the
    // class counts. hist is consumed in sequence through h, and any missing entry is written as 0,
    // so short vectors still fill the full layout.
    const int angles = RefAngles(s), rows = V == 1 ? 9 : s.rows, classes = RefClasses(s);
    size_t h = 0;
    for (int a = 0; a < angles; ++a) {
      o.num<int32_t>(size_t(a) < s.nbl.size() ? s.nbl[size_t(a)] : 0);
      for (int q = 0; q < rows; ++q) {
        size_t i = size_t(a * rows + q);
        o.num<double>(i < s.ni.size() ? s.ni[i] : 0.0);
        o.num<double>(i < s.ec.size() ? s.ec[i] : 0.0);
        for (int c = 0; c < classes; ++c, ++h) o.num<int32_t>(h < s.hist.size() ? s.hist[h] : 0);
      }
    }
    // Version 1 stores lmax after the tables rather than in the section header.
    if (V == 1) o.num<int32_t>(s.lmax);
  }
  if (s.fin) o.text("Fin", 32);
  if (s.block) {
    o.text("triaxelide", 32);
    o.num<double>(s.dir);
    o.num<double>(s.pend);
    o.num<int16_t>(s.groupe);
    o.num<int16_t>(s.format);
    o.num<int16_t>(s.sousPop);
    o.num<int16_t>(s.moyenne);
    o.num<int16_t>(s.poids);
    o.text(s.legend, 32);
    // tail is appended raw with no width, so it runs to the end of the bytes.
    o.raw(s.tail);
  }
  return o.b;
}

// Reads the sections in the writer's order. Each 32-byte keyword decides whether the next section
// is entered, and the keyword after that section is then read to decide the one after it.
RefSession RefParse(const std::string& bytes, size_t& end, bool& ok) {
  In in{bytes};
  RefSession s;
  std::string head = in.take(32);
  size_t k = head.find_last_not_of(' ');
  s.tag = head.substr(0, k == std::string::npos ? 0 : k + 1);
  // The header must be a known tag padded with spaces to exactly 32 bytes. An all-space, unknown
  // or short header sets ok to false, with end at the bytes consumed.
  if (tagIndex(s.tag) < 0 || head != (s.tag + std::string(32 - s.tag.size(), ' '))) {
    end = in.p;
    ok = false;
    return s;
  }
  const int V = RefVersion(s.tag);
  const int C = RefColumns(s.tag);
  std::string kw = in.take(32);
  // The image keyword is recognised by its first six bytes only, and the whole 32-byte field,
  // padding included, is kept in line.
  if (kw.compare(0, 6, "Image ") == 0) {
    s.image = true;
    s.line = kw;
    s.name = in.text(32);
    s.path = in.text(256);
    s.xmax = in.num<int32_t>();
    s.ymax = in.num<int32_t>();
    s.width = in.num<double>();
    s.title = in.text(128);
    for (int i = 0; i < 8; ++i) {
      s.phaseName[size_t(i)] = in.text(32);
      s.phaseColour[size_t(i)] = in.num<int32_t>();
    }
    // Both grids are preallocated so that runs can paint in place; any cell a run never reaches
    // stays zero.
    s.pixels.assign(size_t(s.xmax) * size_t(s.ymax), {0, 0, 0});
    s.map.assign(size_t(s.xmax) * size_t(s.ymax), 0);
    for (int y = 0; y < s.ymax && in.ok; ++y) {
      int x = 0;
      while (x < s.xmax - 1 && in.ok) {
        std::array<uint8_t, 3> v{};
        if (V >= 3) {
          std::string p = in.take(3);
          v = {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2])};
        } else {
          int32_t c = in.num<int32_t>();
          v = {uint8_t(c / 65536 % 256), uint8_t(c / 256 % 256), uint8_t(c % 256)};
        }
        int32_t r = in.num<int32_t>();
        // A run shorter than 1 could not advance x, so it fails the parse, which also ends the
        // outer row loop.
        if (r < 1) { in.ok = false; break; }
        // Paints columns x..x+r inclusive, one past the run, and the next run overwrites that
        // column. For example, with xmax 6 and runs of 3 and 2, columns 0..3 get the first value,
        // then 3..5 get the second, which fills the unwritten last column.
        for (int c = x; c <= x + r && c < s.xmax; ++c) s.pixels[size_t(y) * size_t(s.xmax) + size_t(c)] = v;
        x += r;
      }
    }
    for (int y = 0; y < s.ymax && in.ok; ++y) {
      int x = 0;
      while (x < s.xmax - 1 && in.ok) {
        int32_t v = in.num<int32_t>();
        int32_t r = in.num<int32_t>();
        if (r < 1) { in.ok = false; break; }
        for (int c = x; c <= x + r && c < s.xmax; ++c) s.map[size_t(y) * size_t(s.xmax) + size_t(c)] = v;
        x += r;
      }
    }
    if (V >= 4)
      for (double& m : s.margins) m = in.num<double>();
    s.axisFlag = in.num<int32_t>();
    s.axisAngle = in.num<double>();
    s.axisY = in.num<int32_t>();
    kw = in.take(32);
  }
  // Keywords after the image must match exactly, padding included.
  if (kw == std::string("Inertie") + std::string(25, ' ')) {
    s.objects = true;
    s.niobj = in.num<int32_t>();
    if (V >= 5) {
      s.facteur = in.num<double>();
      s.codeMode = in.num<int32_t>();
      s.boundary = in.num<int32_t>();
    }
    for (int i = 0; i < 9; ++i)
      for (int c = 0; c < (V >= 5 ? 5 : 4); ++c) s.tab[size_t(i)][size_t(c)] = in.num<int32_t>();
    // The product is taken in 64 bits, and the loop stops as soon as a read runs short.
    for (int64_t i = 0; i < int64_t(s.niobj + 2) * C && in.ok; ++i) s.obj.push_back(in.num<double>());
    if (V == 7) {
      s.csdSampling = in.num<int32_t>();
      s.csdHcm = in.num<int32_t>();
      s.classMin = in.num<double>();
      s.classMax = in.num<double>();
    }
    kw = in.take(32);
  }
  if (kw == std::string("Intercepts") + std::string(22, ' ')) {
    s.intercepts = true;
    if (V == 1) {
      for (int32_t& v : s.npix) v = in.num<int32_t>();
    } else {
      s.n = in.num<int16_t>();
      // At most 9 counts are kept, even when n asks for more.
      for (int q = 0; q <= s.n && q < 9; ++q) s.npix[size_t(q)] = in.num<int32_t>();
    }
    s.pas = in.num<int16_t>();
    s.interligne = in.num<int16_t>();
    s.npixCadre = in.num<int32_t>();
    if (V <= 3)
      for (double& m : s.margins) m = in.num<double>();
    s.filter = in.num<double>();
    s.classWidth = in.num<double>();
    if (V >= 2) {
      s.lmax = in.num<int32_t>();
      if (V == 7) {
        s.classMinI = in.num<double>();
        s.classMaxI = in.num<double>();
      }
    }
    // From version 2, rows per angle are not stored, so they are rebuilt from the phase colours
    // and mask already read.
    s.rows = V == 1 ? 9 : rebuiltRows(s);
    const int angles = RefAngles(s), classes = V == 1 ? 129 : s.lmax + 1;
    // Stops at the first angle that runs short, so nbl, ni, ec and hist can end up shorter than
    // the layout.
    for (int a = 0; a < angles && in.ok; ++a) {
      s.nbl.push_back(in.num<int32_t>());
      for (int q = 0; q < s.rows; ++q) {
        s.ni.push_back(in.num<double>());
        s.ec.push_back(in.num<double>());
        for (int c = 0; c < classes; ++c) s.hist.push_back(in.num<int32_t>());
      }
    }
    if (V == 1) s.lmax = in.num<int32_t>();
    kw = in.take(32);
  }
  // fin is set only when the keyword after the last section is the end marker.
  s.fin = kw == std::string("Fin") + std::string(29, ' ');
  // Any remaining bytes are read as one more keyword, whether or not the end marker matched. Only
  // the export block keyword is accepted; otherwise end still moves past those 32 bytes.
  if (in.p < bytes.size()) {
    kw = in.take(32);
    if (kw == std::string("triaxelide") + std::string(22, ' ')) {
      s.block = true;
      s.dir = in.num<double>();
      s.pend = in.num<double>();
      s.groupe = in.num<int16_t>();
      s.format = in.num<int16_t>();
      s.sousPop = in.num<int16_t>();
      s.moyenne = in.num<int16_t>();
      s.poids = in.num<int16_t>();
      s.legend = in.text(32);
      // Everything after the legend becomes the tail, so a parsed block leaves nothing unread.
      s.tail = in.p < bytes.size() ? bytes.substr(in.p) : std::string();
      in.p = bytes.size();
    }
  }
  end = in.p;
  ok = in.ok;
  return s;
}

// The result depends only on tag and seed, since pick takes rng() modulo n; the same seed always
// yields the same session.
RefSession RefExample(const std::string& tag, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  RefSession s;
  s.tag = tag;
  const int V = RefVersion(tag), C = RefColumns(tag);
  s.image = true;
  s.line = "Image \xB5m0.25";
  s.name = "lame";
  s.path = "C:\\TAV\\lame.tif";
  s.title = "section XZ";
  s.xmax = 6;
  s.ymax = 3;
  s.width = 3.5;
  s.phaseName[0] = "Qz";
  s.phaseColour[0] = 255;  // red
  s.phaseName[1] = "Fs";
  s.phaseColour[1] = 65280;
  s.phaseName[2] = "Bt";
  s.phaseColour[2] = 16711680;
  // Eighteen entries fill the 6 x 3 grids in row-major order. Each pixel takes one of the three
  // phase colours in (b, g, r) form, and each map value is 1 or 2.
  for (int i = 0; i < 18; ++i) {
    int k = pick(3);
    s.pixels.push_back(k == 0 ? std::array<uint8_t, 3>{0, 0, 255} : k == 1 ? std::array<uint8_t, 3>{0, 255, 0} : std::array<uint8_t, 3>{255, 0, 0});
    s.map.push_back(1 + pick(2));
  }
  s.margins = {5, 6, 7, 8};
  s.axisFlag = 1;
  s.axisAngle = 30;
  s.axisY = 0;
  s.objects = true;
  s.niobj = 2;
  s.facteur = 0.75;
  // From version 5, mode 202 makes rebuiltRows keep rows 0..1; earlier versions store no mode.
  s.codeMode = V >= 5 ? 202 : 0;
  s.boundary = 1;
  for (int i = 0; i < 9; ++i) {
    // Column 0 holds the phase index for rows 0 and 1 and -1 after that; column 4 is filled only
    // where version 5 writes it.
    s.tab[size_t(i)] = {i <= 1 ? i : -1, 0, pick(50), pick(5), V >= 5 ? pick(9) : 0};
  }
  // niobj 2 gives niobj + 2 = 4 rows of C values, which matches what RefParse reads.
  for (int i = 0; i < 4 * C; ++i) s.obj.push_back(0.5 * pick(1000));
  s.csdSampling = V == 7 ? 2 : 0;
  s.csdHcm = V == 7 ? 1 : 0;
  s.classMin = V == 7 ? 0.125 : 0;
  s.classMax = V == 7 ? 4 : 0;
  s.intercepts = true;
  s.n = 2;
  // From version 2 only counts 0..n, here 0..2, are written, so the rest stay zero; version 1
  // writes all nine.
  for (int q = 0; q < 9; ++q) s.npix[size_t(q)] = (V == 1 || q <= 2) ? 100 + q : 0;
  s.pas = 30;
  s.interligne = 2;
  s.npixCadre = 2000;
  // Up to version 3 the margins belong to the intercepts section, so these values replace the
  // image ones.
  if (V <= 3) s.margins = {1, 2, 3, 4};
  s.filter = 2;
  s.classWidth = 2;
  s.lmax = V == 1 ? 7 : 4;
  s.classMinI = V == 7 ? 0.5 : 0;
  s.classMaxI = V == 7 ? 9.5 : 0;
  // Rows a reader rebuilds: phases A..C defined, mask C from V5 on.
  s.rows = V == 1 ? 9 : (V >= 5 ? 2 : 3);
  // pas 30 gives 6 angles from version 2 and 180 in version 1. Each angle has rows x RefClasses
  // counts: 2 x 5, 3 x 5 or 9 x 129.
  for (int a = 0; a < RefAngles(s); ++a) {
    s.nbl.push_back(pick(100));
    for (int q = 0; q < s.rows; ++q) {
      s.ni.push_back(pick(100) + 0.5);
      s.ec.push_back(pick(10) + 0.25);
      for (int c = 0; c < RefClasses(s); ++c) s.hist.push_back(pick(30));
    }
  }
  // The export block exists only from version 5; its fields are set regardless, and RefWrite skips
  // them when block is false.
  s.block = V >= 5;
  s.dir = 10;
  s.pend = 80;
  s.groupe = 11;
  s.format = 1;
  s.sousPop = 0;
  s.moyenne = 2;
  s.poids = 1;
  s.legend = "Ab";
  s.tail = "92";
  return s;
}

}  // namespace zel::test
