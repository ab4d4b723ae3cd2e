/*
 * Encodes and decodes the binary session file. A file opens with a 32-byte tag whose table row
 * gives the version and the width of an object row, then optional sections each opened by a
 * 32-byte keyword: the image with its run-coded pixel and map rows, "Inertie" objects,
 * "Intercepts" tables, then "Fin" and an optional "triaxelide" export block ending in two to four
 * digits. Text fields are fixed-width and blank-padded. Decoding first checks the whole file,
 * walking the rows without storing them, and only then allocates and fills the image and map
 * arrays, starting at the row offset that pass records.
 */
#include "workfiles/session_format.h"

#include <algorithm>
#include <cmath>

#include "shared/ansi.h"
#include "shared/bytes.h"
#include "shared/image_limit.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

// Each row: tag text, version, doubles per object row. The last two rows share version 7 and
// differ only in 25 or 26 columns; writing always uses kSessionNewestTag.
const std::array<SessionTag, 8> kSessionTags = {{
    {"ZEL 2000", 1, 24},
    {"ZEL 2000 b", 2, 24},
    {"ZEL 2000 c", 3, 24},
    {"ZEL 2000 d", 4, 24},
    {"ZEL 2002", 5, 24},
    {"ZEL 2002 06", 6, 25},
    {"ZEL 2003 CSD", 7, 25},
    {"ZEL 2003 CSD 2020", 7, 26},
}};

// The tag is padded to 32 bytes the same way it is written, so the match is on the whole field;
// the result is the row's position in the table, -1 when none matches.
int SessionTagIndex(const QByteArray& field32) {
  for (size_t i = 0; i < kSessionTags.size(); ++i)
    if (field32 == SessionTextField(QString::fromLatin1(kSessionTags[i].tag), 32)) return int(i);
  return -1;
}

QByteArray SessionTextField(const QString& text, int n) { return ToAnsiFixed(text, n); }

// The text ends at the first three blanks in a row: "Fin" followed by 29 blanks gives "Fin", a
// field that opens with three blanks gives empty, and one without such a run is kept whole.
QString SessionTextValue(const QByteArray& field) {
  qsizetype k = field.indexOf("   ");
  if (k == 0) return {};
  return FromAnsi(k > 0 ? field.left(k) : field);
}

namespace {
// Unit codes in the order of the unit box; a blank code stands for cm.
const char* const kUnitCodes[9] = {"\xB5m", "mm", "cm", "dm", "m ", "hm", "km", "px", "dp"};
// A blank unit code reads as entry 2 of the unit box, "cm".
constexpr int kUnitBlankIndex = 2;
}  // namespace

// The first eight bytes must be "Image " plus a two-byte code: "Image mm" gives 1, "Image   "
// gives 2, an unknown code gives -1.
int SessionUnitIndex(const QByteArray& first8) {
  if (first8.size() != 8 || !first8.startsWith("Image ")) return -1;
  QByteArray code = first8.mid(6, 2);
  for (int i = 0; i < 9; ++i)
    if (code == QByteArray(kUnitCodes[i], 2)) return i;
  if (code == "  ") return kUnitBlankIndex;
  return -1;
}

QByteArray SessionUnitCode(const QString& unitText) { return ToAnsiFixed(unitText, 2); }

// Masked slot 3 with grainMoy gives 203, without it 103; unmasked gives 1 or 0.
int32_t PackCodeMode(bool masked, int maskSlot, bool grainMoy) {
  if (masked) return maskSlot + (grainMoy ? 200 : 100);
  return grainMoy ? 1 : 0;
}

// Below 100 only grainMoy is taken, true for 1. 203 gives grainMoy and slot 3; 108 or 215 fall
// outside slots 0..7 and are marked invalid.
CodeModeValue UnpackCodeMode(int32_t code) {
  CodeModeValue v;
  if (code < 100) {
    v.grainMoy = code == 1;
    return v;
  }
  v.grainMoy = code >= 200;
  int m = code >= 200 ? code - 200 : code - 100;
  if (m < 0 || m > 7) {
    v.valid = false;
    return v;
  }
  v.maskSlot = m;
  return v;
}

// The colour is packed as r + 256g + 65536b: 197121 gives r 1, g 2, b 3. Components are clamped to
// 0..255, so negative parts read as 0.
Pixel24 SessionColourPixel(int32_t c) {
  auto clamp = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
  int32_t r = c % 256;
  int32_t g = ((c % 65536) - r) / 256;
  int32_t b = ((c % 16777216) - 256 * g - r) / 65536;
  return Pixel24{clamp(b), clamp(g), clamp(r)};
}

// Each value becomes two digits, anything unreadable or outside 0..29 becoming 0: "7" and "12"
// give "0712".
QByteArray SessionExportTail(const QString& xi, const QString& yi) {
  auto two = [](const QString& s) {
    bool ok = false;
    int v = s.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 29) v = 0;
    return QByteArray::number(v).rightJustified(2, '0');
  };
  return two(xi) + two(yi);
}

// Any non-digit fails. Two digits are one each; three digits split as 1+2 when the last two are at
// most 29, else 2+1: "712" gives 7 and 12, "135" gives 13 and 5. Four digits are 2+2; other
// lengths fail.
bool SessionSplitExportTail(const QByteArray& tail, QString& xi, QString& yi) {
  for (char c : tail)
    if (c < '0' || c > '9') return false;
  auto val = [&](int from, int len) { return tail.mid(from, len).toInt(); };
  int a = -1, b = -1;
  switch (tail.size()) {
    case 2: a = val(0, 1); b = val(1, 1); break;
    case 3:
      if (val(1, 2) <= 29) { a = val(0, 1); b = val(1, 2); }
      else { a = val(0, 2); b = val(2, 1); }
      break;
    case 4: a = val(0, 2); b = val(2, 2); break;
    default: return false;
  }
  if (a > 29 || b > 29) return false;
  xi = QString::number(a);
  yi = QString::number(b);
  return true;
}

// Writing ----------------------------------------------------------------------------------

namespace {

// 1 MiB: buffered output reaches the sink in pieces at least this large, except the last.
constexpr qsizetype kChunk = qsizetype(1) << 20;

// Little-endian, the byte order le32 reads back.
inline void put32(char* o, int32_t v) {
  auto u = uint32_t(v);
  o[0] = char(u & 0xFF);
  o[1] = char((u >> 8) & 0xFF);
  o[2] = char((u >> 16) & 0xFF);
  o[3] = char((u >> 24) & 0xFF);
}

// Run coding of one row: pairs (value, run) over columns 0..n-2; the last
// column is not written. Rows go straight into the output buffer.
void encodePixelRow(QByteArray& buf, const Pixel24* row, int n) {
  if (n < 2) return;
  qsizetype start = buf.size();
  // Room for the worst case, one pair per written column; the buffer is cut back to the pairs
  // written at the end.
  buf.resize(start + qsizetype(n - 1) * 7);
  char* o = buf.data() + start;
  int x = 0;
  // Columns 0..n-2 only: a row A A B B C with n 5 gives pairs (A,2) and (B,2); reading paints
  // columns 0..2 with A, then 2..4 with B.
  while (x < n - 1) {
    Pixel24 v = row[x];
    int r = 1;
    while (x + r < n - 1 && row[x + r] == v) ++r;
    o[0] = char(v.b);
    o[1] = char(v.g);
    o[2] = char(v.r);
    put32(o + 3, r);
    o += 7;
    x += r;
  }
  buf.resize(o - buf.constData());
}

// The same run coding for map values, with 8-byte pairs: value then run.
void encodeMapRow(QByteArray& buf, const int32_t* row, int n) {
  if (n < 2) return;
  qsizetype start = buf.size();
  buf.resize(start + qsizetype(n - 1) * 8);
  char* o = buf.data() + start;
  int x = 0;
  while (x < n - 1) {
    int32_t v = row[x];
    int r = 1;
    while (x + r < n - 1 && row[x + r] == v) ++r;
    put32(o, v);
    put32(o + 4, r);
    o += 8;
    x += r;
  }
  buf.resize(o - buf.constData());
}

void text(ByteWriter& w, const QString& s, int n) { w.bytes(SessionTextField(s, n)); }

}  // namespace

// Every section written comes from the has-flags; the output is handed to sink in pieces, and a
// false from sink stops the writing and makes the result false.
bool EncodeSession(const SessionData& d, const std::function<bool(const char*, qsizetype)>& sink,
                   SessionObserver* obs) {
  SessionObserver none;
  if (!obs) obs = &none;
  QByteArray buf;
  buf.reserve(kChunk + 64 * 1024);
  ByteWriter w(buf);
  // Short of the chunk size only the final call, with all true, sends; the buffer is emptied even
  // when the sink fails.
  auto flush = [&](bool all) {
    if (buf.isEmpty() || (!all && buf.size() < kChunk)) return true;
    bool ok = sink(buf.constData(), buf.size());
    buf.resize(0);
    return ok;
  };

  text(w, QString::fromLatin1(kSessionTags[kSessionNewestTag].tag), 32);

  if (d.hasImage) {
    // The header field is "Image ", the unit code cut or padded to two bytes, then the scale text,
    // all cut or padded to 32 bytes.
    QByteArray line = QByteArray("Image ") + d.unitCode.left(2).leftJustified(2, ' ') +
                      ToAnsi(d.scaleText);
    w.bytes(line.left(32).leftJustified(32, ' '));
    text(w, d.imageName, 32);
    text(w, d.imagePath, 256);
    w.i32(d.xmax);
    w.i32(d.ymax);
    w.f64(d.width);
    text(w, d.title, 128);
    for (int i = 0; i < 8; ++i) {
      text(w, d.phaseNames[size_t(i)], 32);
      w.i32(d.phaseColours[size_t(i)]);
    }
    const Arr2<Pixel24>& img = d.imageRows();
    const Arr2<int32_t>& map = d.carteRows();
    // The observer is told the row count before the rows and each row as it is written.
    obs->imageRows(d.ymax);
    for (int y = 0; y < d.ymax; ++y) {
      obs->imageRow(y);
      encodePixelRow(buf, img.row(y), d.xmax);
      if (!flush(false)) return false;
    }
    obs->mapRows(d.ymax);
    for (int y = 0; y < d.ymax; ++y) {
      obs->mapRow(y);
      encodeMapRow(buf, map.row(y), d.xmax);
      if (!flush(false)) return false;
    }
    for (double m : d.margins) w.f64(m);
    w.i32(d.axisFlag);
    w.f64(d.axisAngle);
    w.i32(d.axisY);
  }

  if (d.hasObjects) {
    text(w, QStringLiteral("Inertie"), 32);
    w.i32(d.niobj);
    obs->objectRows(d.niobj);
    w.f64(d.facteurSurface);
    w.i32(d.codeMode);
    w.i32(d.boundaryFlag);
    for (const auto& row : d.tabPhases)
      for (int32_t v : row) w.i32(v);
    // Rows 1..niobj+2, each written with 26 doubles, the width of the newest tag.
    for (int i = 1; i <= d.niobj + 2; ++i) {
      obs->objectRow(i);
      for (int c = 0; c < 26; ++c) w.f64(d.object(i, c));
      if (!flush(false)) return false;
    }
    w.i32(d.csdSampling);
    w.i32(d.csdHcm);
    w.f64(d.classMin);
    w.f64(d.classMax);
  }

  if (d.hasIntercepts) {
    text(w, QStringLiteral("Intercepts"), 32);
    obs->interceptTables();
    // npix gets n+1 values, none when n is -1.
    int n = std::clamp(d.nomaxPhaseCount, -1, 8);
    w.i16(int16_t(n));
    for (int q = 0; q <= n; ++q) w.i32(d.npix[size_t(q)]);
    w.i16(d.pasAngle);
    w.i16(d.interligne);
    w.i32(d.npixCadre);
    w.f64(d.filter);
    w.f64(d.classWidth);
    int lmax = std::clamp(d.csdLmax, 0, 128);
    w.i32(lmax);
    w.f64(d.classMinI);
    w.f64(d.classMaxI);
    const int rows = std::clamp(d.phaseRows, 0, 9);
    // The layout written follows pasAngle, phaseRows and csdLmax, clamped, not the tables' own
    // sizes.
    const int angles = SessionAngleCount(d.pasAngle);
    // Tables that hold less than the layout are completed with zeros.
    const bool whole = d.phaseRows == rows && d.tableClasses == lmax + 1 && d.angleCount() == angles &&
                       d.histo.size() == size_t(angles) * size_t(rows) * size_t(lmax + 1) &&
                       d.nInter.size() == size_t(angles) * size_t(rows) && d.ecartInter.size() == d.nInter.size() &&
                       d.nbLignes.size() == size_t(angles);
    // When any table size disagrees with that layout, every cell is written as zero but the byte
    // count still matches it, so the file reads back.
    for (int a = 0; a < angles; ++a) {
      obs->interceptAngle(a * d.pasAngle);
      w.i32(whole ? d.nbLignes[size_t(a)] : 0);
      for (int q = 0; q < rows; ++q) {
        w.f64(whole ? d.nInter[d.row(a, q)] : 0.0);
        w.f64(whole ? d.ecartInter[d.row(a, q)] : 0.0);
        for (int c = 0; c <= lmax; ++c) w.i32(whole ? d.hist(a, q, c) : 0);
      }
    }
  }

  // "Fin" and the export block are always written, even for a session with no sections.
  text(w, QStringLiteral("Fin"), 32);
  text(w, QStringLiteral("triaxelide"), 32);
  w.f64(d.expDirection);
  w.f64(d.expPendage);
  w.i16(d.expGroupe);
  w.i16(d.expFormat);
  w.i16(d.expSousPop);
  w.i16(d.expMoyenne);
  w.i16(d.expPoids);
  text(w, d.expLegende, 32);
  w.bytes(SessionExportTail(d.expXi, d.expYi));
  return flush(true);
}

// Collects the whole encoding into one array; its sink never fails.
QByteArray EncodeSession(const SessionData& d) {
  QByteArray out;
  EncodeSession(d, [&](const char* p, qsizetype n) {
    out.append(p, n);
    return true;
  });
  return out;
}

// Reading ----------------------------------------------------------------------------------

namespace {

// Reads four bytes little-endian, the inverse of put32.
inline int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// A field of n bytes; what lies past the end of the file reads as blanks.
QByteArray field(ByteReader& r, int n) {
  // Bytes past the file's end read as blanks, so a keyword expected at the end reads as empty text
  // and matches nothing.
  size_t got = std::min(size_t(n), r.remaining());
  QByteArray b = r.bytes(got);
  b.append(QByteArray(n - qsizetype(got), ' '));
  return b;
}
// A fixed-width text field read as SessionTextValue trims it.
QString textField(ByteReader& r, int n) { return SessionTextValue(field(r, n)); }

// One row of run pairs into columns 0..n-1: each pair paints its run and the
// column after it. False: a run below 1 or the end of the file.
template <size_t PairSize, class T, class Value>
bool decodeRow(const uint8_t* b, size_t size, size_t& pos, T* row, int n, Value value) {
  int64_t x = 0;
  const int64_t last = int64_t(n) - 1;
  while (x < last) {
    if (size - pos < PairSize) return false;
    const uint8_t* p = b + pos;
    int32_t run = le32(p + PairSize - 4);
    if (run < 1) return false;
    T v = value(p);
    // Each pair paints its run plus the next column, which the following pair overwrites: n 5 with
    // runs 2 and 2 fills columns 0..2, then 2..4. The end is clamped to the last column, so a long
    // run cannot write past the row.
    int64_t end = std::min<int64_t>(x + run, last);
    std::fill(row + x, row + end + 1, v);
    x += run;
    pos += PairSize;
  }
  return true;
}

// The same pairs checked without painting a row.
template <size_t PairSize>
bool walkRow(const uint8_t* b, size_t size, size_t& pos, int n) {
  // Advances pos over the same pairs as decodeRow, with the same checks, without touching any
  // array.
  int64_t x = 0;
  const int64_t last = int64_t(n) - 1;
  while (x < last) {
    if (size - pos < PairSize) return false;
    int32_t run = le32(b + pos + PairSize - 4);
    if (run < 1) return false;
    x += run;
    pos += PairSize;
  }
  return true;
}

// Image and map rows from pos into arrays already shaped (0..xpad-1, 0..ymax-1).
bool decodeRows(const uint8_t* bytes, size_t size, size_t& pos, int version, int xmax, int ymax,
                Arr2<Pixel24>& image, Arr2<int32_t>& carte, SessionObserver* obs) {
  // Before version 3 a pixel pair is 8 bytes, a packed colour then the run; from 3 on it is three
  // colour bytes then the run.
  obs->imageRows(ymax);
  for (int y = 0; y < ymax; ++y) {
    obs->imageRow(y);
    bool ok = version >= 3 ? decodeRow<7, Pixel24>(bytes, size, pos, image.row(y), xmax,
                                                   [](const uint8_t* p) { return Pixel24{p[0], p[1], p[2]}; })
                           : decodeRow<8, Pixel24>(bytes, size, pos, image.row(y), xmax,
                                                   [](const uint8_t* p) { return SessionColourPixel(le32(p)); });
    if (!ok) return false;
  }
  obs->mapRows(ymax);
  for (int y = 0; y < ymax; ++y) {
    obs->mapRow(y);
    if (!decodeRow<8, int32_t>(bytes, size, pos, carte.row(y), xmax, [](const uint8_t* p) { return le32(p); }))
      return false;
  }
  return true;
}

bool walkRows(const uint8_t* bytes, size_t size, size_t& pos, int version, int xmax, int ymax,
              SessionObserver* obs) {
  obs->imageRows(ymax);
  for (int y = 0; y < ymax; ++y) {
    obs->imageRow(y);
    if (!(version >= 3 ? walkRow<7>(bytes, size, pos, xmax) : walkRow<8>(bytes, size, pos, xmax))) return false;
  }
  obs->mapRows(ymax);
  for (int y = 0; y < ymax; ++y) {
    obs->mapRow(y);
    if (!walkRow<8>(bytes, size, pos, xmax)) return false;
  }
  return true;
}

constexpr int64_t kTailFinOnly = 32;
// 90 bytes: keyword, two doubles, five 16-bit values and the legend.
constexpr int64_t kExportBlockFixed = 32 + 8 + 8 + 5 * 2 + 32;

// What follows the tables is either "Fin" alone, 32 bytes, or "Fin" with the export block and 2 to
// 4 digits, 124 to 126 bytes.
bool tailFits(int64_t tail) {
  if (tail == kTailFinOnly) return true;
  int64_t digits = tail - kTailFinOnly - kExportBlockFixed;
  return digits >= 2 && digits <= 4;
}

}  // namespace

SessionReadResult DecodeSession(const char* data, size_t size, SessionData& d, const SessionLimits& lim,
                                SessionObserver* obs, SessionRows rows) {
  // The check pass records the row offset; the rows are then decoded from it into d's arrays, and
  // a row failure at that stage marks the file damaged.
  if (rows == SessionRows::Decode) {
    // The whole file is checked before the rows' arrays are allocated: a
    // few bytes can declare a huge image.
    SessionReadResult res = DecodeSession(data, size, d, lim, obs, SessionRows::Check);
    if (res.status == SessionStatus::Ok && d.hasImage && !DecodeSessionRows(data, size, d, d.image, d.carte, obs)) {
      res.status = SessionStatus::Damaged;
      res.detail = QStringLiteral("image or map rows");
    }
    return res;
  }
  SessionObserver none;
  if (!obs) obs = &none;
  SessionReadResult res;
  auto damaged = [&](const char* why) {
    res.status = SessionStatus::Damaged;
    res.detail = QString::fromLatin1(why);
    return res;
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  ByteReader r(data, size);
  // d is cleared first; on any failure it holds what was read up to that point.
  d = SessionData{};

  int t = SessionTagIndex(field(r, 32));
  if (t < 0) {
    res.status = SessionStatus::NotSession;
    return res;
  }
  d.tagIndex = t;
  d.version = kSessionTags[size_t(t)].version;
  d.columns = kSessionTags[size_t(t)].columns;
  const int V = d.version;
  const int C = d.columns;

  QByteArray kw = field(r, 32);
  // The image section exists only when the second field reads as an "Image" line; otherwise that
  // field is checked as the next keyword.
  int unit = SessionUnitIndex(kw.left(8));
  if (unit >= 0) {
    d.hasImage = true;
    d.unitIndex = unit;
    d.unitCode = kw.mid(6, 2);
    d.scaleText = FromAnsi(kw.mid(8));
    d.imageName = textField(r, 32);
    d.imagePath = textField(r, 256);
    d.xmax = r.i32();
    d.ymax = r.i32();
    if (d.xmax < 1 || d.ymax < 1) return damaged("image size below one pixel");
    // An image the program cannot hold is reported as too large, not damaged, before the side
    // limit is checked.
    if (!TailleImageAdmise(d.xmax, d.ymax)) {
      res.status = SessionStatus::TooLarge;
      res.detail = QStringLiteral("image too large");
      return res;
    }
    if (d.xmax > lim.maxSide || d.ymax > lim.maxSide) return damaged("image side too large");
    // The arrays' width is rounded up to a multiple of 32: 33 columns give 64.
    const int64_t xpad = (int64_t(d.xmax) + 31) / 32 * 32;
    d.width = r.f64();
    d.title = textField(r, 128);
    for (int i = 0; i < 8; ++i) {
      d.phaseNames[size_t(i)] = textField(r, 32);
      d.phaseColours[size_t(i)] = r.i32();
      // The phase counts follow the last slot whose colour is set: colours in slots 0..2 give 2.
      if (d.phaseColours[size_t(i)] != kSessionNoPhase) d.nbmaxPhases = d.nomaxPhase = i;
    }
    // The pairs must at least exist for every row before anything is
    // allocated. A one-column row stores none, so no file can hold such an
    // image: it is counted as one pair a row like any other width.
    const size_t pairSize = V >= 3 ? 7 : 8;
    // Each row needs at least one pixel pair and one 8-byte map pair; from version 3, 1000 rows
    // need at least 15000 bytes.
    if (r.remaining() / (pairSize + 8) < size_t(d.ymax)) return damaged("image rows truncated");
    size_t pos = r.pos();
    d.imageRowsAt = pos;
    if (rows == SessionRows::Decode) {
      d.image.redim(0, int(xpad) - 1, 0, d.ymax - 1, Pixel24{});
      d.carte.redim(0, int(xpad) - 1, 0, d.ymax - 1, 0);
      if (!decodeRows(bytes, size, pos, V, d.xmax, d.ymax, d.image, d.carte, obs)) return damaged("image or map rows");
    } else if (!walkRows(bytes, size, pos, V, d.xmax, d.ymax, obs)) {
      return damaged("image or map rows");
    }
    // The rows were read through bytes directly; the reader moves past them here.
    r.seek(pos);
    // From version 4 the margins follow the rows; earlier files keep them in the intercept
    // section.
    if (V >= 4)
      for (double& m : d.margins) m = r.f64();
    d.axisFlag = r.i32();
    d.axisAngle = r.f64();
    d.axisY = r.i32();
    kw = field(r, 32);
  }

  // The keyword tested is the one read after the image, or the second field when there is no
  // image.
  if (SessionTextValue(kw) == QLatin1String("Inertie")) {
    if (!d.hasImage) return damaged("objects without an image");
    d.hasObjects = true;
    d.niobj = r.i32();
    if (d.niobj < 1) return damaged("object count");
    if (V >= 5) {
      d.facteurSurface = r.f64();
      d.codeMode = r.i32();
      CodeModeValue cm = UnpackCodeMode(d.codeMode);
      if (!cm.valid) return damaged("CodeMode");
      // A masked code sets the phase counts from its slot: slot 3 gives nomaxPhase 3 and
      // nbmaxPhases 2.
      if (cm.maskSlot >= 0) {
        d.nomaxPhase = cm.maskSlot;
        d.nbmaxPhases = cm.maskSlot - 1;
      }
      d.boundaryFlag = r.i32();
    }
    const int cols = V >= 5 ? 5 : 4;
    d.tabPhasesCol5 = V >= 5;
    for (auto& row : d.tabPhases)
      for (int c = 0; c < cols; ++c) row[size_t(c)] = r.i32();
    for (int i = 0; i <= 7; ++i) {
      const auto& row = d.tabPhases[size_t(i)];
      // A row's first value is a slot from -1 to 7; its counts from column 2 on must be
      // non-negative.
      if (row[0] < -1 || row[0] > 7) return damaged("phase slot");
      for (int c = 2; c < cols; ++c)
        if (row[size_t(c)] < 0) return damaged("negative phase count");
    }
    const int64_t rows = int64_t(d.niobj) + 2;
    // The object table's size is checked against the bytes left before it is allocated; each
    // stored row has C doubles.
    if (int64_t(r.remaining()) / (8 * C) < rows) return damaged("object table truncated");
    // Storage is always 26 columns a row, so a 24- or 25-column file leaves the last ones at 0.
    d.objects.assign(size_t(rows) * 26, 0.0);
    obs->objectRows(d.niobj);
    for (int i = 1; i <= rows; ++i) {
      obs->objectRow(i);
      for (int c = 0; c < C; ++c) d.object(i, c) = r.f64();
    }
    if (V == 7) {
      d.csdSampling = r.i32();
      d.csdHcm = r.i32();
      d.classMin = r.f64();
      d.classMax = r.f64();
    }
    kw = field(r, 32);
  }

  if (SessionTextValue(kw) == QLatin1String("Intercepts")) {
    if (!d.hasImage) return damaged("intercepts without an image");
    d.hasIntercepts = true;
    obs->interceptTables();
    // Version 1 stores nine pixel counts; later versions store a count and that many plus one.
    if (V == 1) {
      for (int q = 0; q <= 8; ++q) d.npix[size_t(q)] = r.i32();
    } else {
      int n = r.i16();
      if (n < -1 || n > 7) return damaged("NomaxPhase");
      d.nomaxPhaseCount = n;
      d.nomaxPhase = n;
      for (int q = 0; q <= n; ++q) d.npix[size_t(q)] = r.i32();
    }
    d.pasAngle = r.i16();
    if (d.pasAngle < 1 || d.pasAngle > 180) return damaged("PasAngle");
    d.interligne = r.i16();
    if (d.interligne < 1 || d.interligne > 10) return damaged("Interligne");
    d.npixCadre = r.i32();
    if (V <= 3)
      for (double& m : d.margins) m = r.f64();
    d.filter = r.f64();
    // A negative or NaN filter reads as 0.
    if (!(d.filter >= 0)) d.filter = 0;
    if (CRound(d.filter) > 2) return damaged("counting filter");
    d.classWidth = r.f64();
    // Class width 6 gives entry 4 and is accepted; 26 gives 14 and is rejected.
    double entry = CRound((d.classWidth + 4) / 2 - 1);
    if (!(entry >= 0 && entry <= 13)) return damaged("chord class width");

    const int64_t rowBytesBase = 16;
    if (V == 1) {
      // 180 angle blocks of nine rows of 129 classes, plus the CSDLmax that follows them: 862564
      // bytes.
      const int64_t need = 180 * (4 + 9 * (rowBytesBase + 4 * 129)) + 4;
      if (int64_t(r.remaining()) < need) return damaged("intercept tables truncated");
      d.phaseRows = 9;
      d.tableClasses = 129;
    } else {
      d.csdLmax = r.i32();
      if (d.csdLmax < 0 || d.csdLmax > 128) return damaged("CSDLmax");
      if (V == 7) {
        d.classMinI = r.f64();
        d.classMaxI = r.f64();
      }
      // The rows per angle are not stored: take the count the phases give when
      // "Fin" follows its tables and the rest of the file fits, else the one
      // count for which it does. Without such a count, the phases' count
      // when its tables lie whole in the file (its end keyword is then
      // missing, which the reading reports); otherwise the file is damaged.
      const int64_t angles = SessionAngleCount(d.pasAngle);
      // One row is two doubles and lmax+1 counts: lmax 30 gives 140 bytes; each angle adds a
      // four-byte line count.
      const int64_t perRow = rowBytesBase + 4 * (int64_t(d.csdLmax) + 1);
      const int64_t rem = int64_t(r.remaining());
      auto tables = [&](int rowsPerAngle) { return angles * (4 + rowsPerAngle * perRow); };
      auto fits = [&](int rowsPerAngle) {
        const int64_t after = rem - tables(rowsPerAngle);
        if (after < kTailFinOnly || !tailFits(after)) return false;
        const size_t at = r.pos() + size_t(tables(rowsPerAngle));
        // The check on after before this read keeps the 32 bytes inside the file.
        return SessionTextValue(QByteArray(data + at, 32)) == QLatin1String("Fin");
      };
      const int expected = d.nbmaxPhases + 1;
      int rows = -1;
      // The phases' count is tried first, then 1 to 9 and 0, so the first count that fits wins.
      if (expected >= 0 && fits(expected)) rows = expected;
      for (int q = 1; rows < 0 && q <= 9; ++q)
        if (fits(q)) rows = q;
      if (rows < 0 && fits(0)) rows = 0;
      if (rows < 0 && expected >= 0 && tables(expected) <= rem) rows = expected;
      if (rows < 0) return damaged("intercept tables do not fit the file");
      d.phaseRows = rows;
      d.tableClasses = d.csdLmax + 1;
    }
    // The tables are sized from phaseRows, tableClasses and the angle step before they are filled.
    d.sizeInterceptTables();
    for (int a = 0; a < d.angleCount(); ++a) {
      obs->interceptAngle(a * d.angleStep());
      d.nbLignes[size_t(a)] = r.i32();
      for (int q = 0; q < d.phaseRows; ++q) {
        d.nInter[d.row(a, q)] = r.f64();
        d.ecartInter[d.row(a, q)] = r.f64();
        for (int c = 0; c < d.tableClasses; ++c) d.hist(a, q, c) = r.i32();
      }
    }
    if (V == 1) {
      d.csdLmax = r.i32();
      if (d.csdLmax < 0 || d.csdLmax > 128) return damaged("CSDLmax");
    }
    kw = field(r, 32);
  }

  // A missing "Fin" does not fail the reading; the result reports it.
  d.hasFin = SessionTextValue(kw) == QLatin1String("Fin");
  res.finMissing = !d.hasFin;

  // The export keyword is read whether or not "Fin" was found.
  kw = field(r, 32);
  if (SessionTextValue(kw) == QLatin1String("triaxelide")) {
    d.hasExport = true;
    d.expDirection = r.f64();
    d.expPendage = r.f64();
    d.expGroupe = r.i16();
    d.expFormat = r.i16();
    d.expSousPop = r.i16();
    d.expMoyenne = r.i16();
    d.expPoids = r.i16();
    // Out-of-range export values are kept as read; each one sets its own bit in expHorsListe.
    auto hors = [&](int16_t v, int lo, int hi, int bit) {
      if (v < lo || v > hi) d.expHorsListe |= bit;
    };
    hors(d.expGroupe, -1, 12, 1);
    hors(d.expFormat, 0, 3, 2);
    hors(d.expSousPop, 0, 2, 4);
    hors(d.expMoyenne, 0, 7, 8);
    hors(d.expPoids, 0, 1, 16);
    d.expLegende = textField(r, 32);
    // Everything left is the cell tail; a tail that does not parse gives "0" and "0".
    QByteArray tail = r.bytes(r.remaining());
    if (!SessionSplitExportTail(tail, d.expXi, d.expYi)) {
      d.expXi = QStringLiteral("0");
      d.expYi = QStringLiteral("0");
    }
  }
  return res;
}

// Needs a check pass's d: the version, sizes and imageRowsAt come from it, and the arrays are
// shaped to the padded width first.
bool DecodeSessionRows(const char* data, size_t size, const SessionData& d, Arr2<Pixel24>& image,
                       Arr2<int32_t>& carte, SessionObserver* obs) {
  SessionObserver none;
  if (!d.hasImage) return false;
  const int xpad = PaddedWidth(d.xmax);
  image.redim(0, xpad - 1, 0, d.ymax - 1, Pixel24{});
  carte.redim(0, xpad - 1, 0, d.ymax - 1, 0);
  size_t pos = d.imageRowsAt;
  // An offset past the data reads nothing.
  if (pos > size) return false;
  return decodeRows(reinterpret_cast<const uint8_t*>(data), size, pos, d.version, d.xmax, d.ymax, image, carte,
                    obs ? obs : &none);
}

}  // namespace zel
