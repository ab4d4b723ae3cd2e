/*
 * Reads a little-endian metafile byte array into its header and records, then replays those
 * records to recover what was drawn. ReadWmf takes the header fields from the first 18 bytes, then
 * walks records from the header's word count, each record giving its own length in 16-bit words.
 * It marks the file ok only when a record of function 0 ends exactly at the last byte. ReplayWmf
 * walks the parsed records in order, keeping an object table, the selected pen and brush, and a
 * current position, and appends one WmfDraw per line, polygon, polyline or text record.
 */
#pragma once
// A small reader of the metafile records, written for the tests from the
// published format: the header and every record with its 16-bit words.
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zel::test {

struct WmfRecord {
  uint32_t sizeWords = 0;
  uint16_t function = 0;
  QByteArray params;
  int16_t word(int i) const {
    return int16_t(uint8_t(params[2 * i]) | (uint8_t(params[2 * i + 1]) << 8));
  }
  // Each half goes through uint16_t, so a negative low word does not sign-extend into the high
  // sixteen bits.
  uint32_t dword(int i) const { return uint16_t(word(i)) | (uint32_t(uint16_t(word(i + 1))) << 16); }
};

struct WmfFile {
  uint16_t type = 0, headerWords = 0, version = 0, objects = 0, members = 0;
  uint32_t sizeWords = 0, maxRecord = 0;
  std::vector<WmfRecord> records;
  bool ok = false;
  std::vector<const WmfRecord*> all(uint16_t function) const {
    std::vector<const WmfRecord*> r;
    for (auto& rec : records)
      if (rec.function == function) r.push_back(&rec);
    return r;
  }
};

inline WmfFile ReadWmf(const QByteArray& b) {
  WmfFile f;
  auto u16 = [&](qsizetype p) { return uint16_t(uint8_t(b[p]) | (uint8_t(b[p + 1]) << 8)); };
  auto u32 = [&](qsizetype p) { return uint32_t(u16(p)) | (uint32_t(u16(p + 2)) << 16); };
  // Too short for the header: the file comes back with no records and ok false.
  if (b.size() < 18) return f;
  f.type = u16(0);
  f.headerWords = u16(2);
  f.version = u16(4);
  f.sizeWords = u32(6);
  f.objects = u16(10);
  f.maxRecord = u32(12);
  f.members = u16(16);
  // Records begin after headerWords words; a 9-word header puts the first record at byte 18.
  qsizetype p = 2 * qsizetype(f.headerWords);
  while (p + 6 <= b.size()) {
    WmfRecord r;
    r.sizeWords = u32(p);
    r.function = u16(p + 4);
    // Under 3 words a record cannot hold its own 6-byte prefix, and a size of 0 would never
    // advance p; both end parsing with ok false, as does a record that runs past the buffer.
    if (r.sizeWords < 3 || p + 2 * qsizetype(r.sizeWords) > b.size()) return f;
    // A 5-word record leaves 2 * 5 - 6 = 4 bytes, two parameter words.
    r.params = b.mid(p + 6, 2 * qsizetype(r.sizeWords) - 6);
    f.records.push_back(r);
    p += 2 * qsizetype(r.sizeWords);
    if (r.function == 0) {
      f.ok = p == b.size();
      break;
    }
  }
  return f;
}

// Replays the records as a drawing device would: objects take the lowest
// free slot of the object table, and each drawing call notes the pen and
// brush selected at that moment.
struct WmfObject {
  uint16_t kind = 0;  // the create function
  int16_t style = 0, width = 0;
  uint32_t colour = 0;
  bool operator==(const WmfObject&) const = default;
};
struct WmfDraw {
  std::string what;  // "polygon", "polyline", "line", "text"
  std::vector<std::pair<int, int>> points;
  std::string text;
  WmfObject pen, brush;
};
struct WmfReplay {
  int16_t extentX = 0, extentY = 0;
  std::vector<WmfDraw> draws;
  size_t objectsLeft = 0, tableSize = 0;
  bool selectOfMissingObject = false;
};

inline WmfReplay ReplayWmf(const WmfFile& f) {
  WmfReplay out;
  std::map<int, WmfObject> table;
  WmfObject pen{0x02FA, 0, 1, 0}, brush{0x02FC, 0, 0, 0xFFFFFF};  // defaults of a device
  std::pair<int, int> pos{0, 0};
  auto put = [&](const WmfObject& o) {
    // Lowest free slot: after slot 0 is deleted, the next created object takes 0 again; tableSize
    // keeps the highest slot count ever used.
    int i = 0;
    while (table.count(i)) ++i;
    table[i] = o;
    out.tableSize = std::max(out.tableSize, size_t(i + 1));
  };
  for (const WmfRecord& r : f.records) {
    switch (r.function) {
      // The record holds Y before X; the move and line records below are read the same way.
      case 0x020C: out.extentY = r.word(0); out.extentX = r.word(1); break;
      case 0x02FA: put({0x02FA, r.word(0), r.word(1), r.dword(3)}); break;
      case 0x02FC: put({0x02FC, r.word(0), 0, r.dword(1)}); break;
      case 0x012D: {
        auto it = table.find(r.word(0));
        if (it == table.end()) { out.selectOfMissingObject = true; break; }
        (it->second.kind == 0x02FA ? pen : brush) = it->second;
        break;
      }
      case 0x01F0: table.erase(r.word(0)); break;
      case 0x0214: pos = {r.word(1), r.word(0)}; break;
      case 0x0213: {
        std::pair<int, int> to{r.word(1), r.word(0)};
        out.draws.push_back({"line", {pos, to}, {}, pen, brush});
        pos = to;
        break;
      }
      case 0x0324:
      case 0x0325: {
        WmfDraw d{r.function == 0x0324 ? "polygon" : "polyline", {}, {}, pen, brush};
        int n = r.word(0);
        for (int k = 0; k < n; ++k) d.points.push_back({r.word(1 + 2 * k), r.word(2 + 2 * k)});
        out.draws.push_back(d);
        break;
      }
      case 0x0521: {
        // The string is padded to whole words, so 3 bytes take w = 2 words and the position
        // follows at words 3 (y) and 4 (x).
        int len = r.word(0), w = (len + 1) / 2;
        WmfDraw d{"text", {{r.word(1 + w + 1), r.word(1 + w)}}, r.params.mid(2, len).toStdString(), pen, brush};
        out.draws.push_back(d);
        break;
      }
      default: break;
    }
  }
  // Objects created and never deleted.
  out.objectsLeft = table.size();
  return out;
}

}  // namespace zel::test
