/*
 * Converts between QString and one byte per character. Code units below 0x80 and from 0xA0 to 0xFF
 * are their own byte, and bytes 0x80..0x9F go through the kHigh table in both directions. ToAnsi
 * searches the table, FromAnsi indexes it, and ToAnsiFixed cuts or pads ToAnsi's bytes.
 */
#include "shared/ansi.h"

namespace zel {

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QByteArray ToAnsi(const QString& s) {
  QByteArray out;
  out.reserve(s.size());
  for (QChar qc : s) {
    char16_t c = qc.unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.append(char(c));
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] && kHigh[i] == c) { b = char(0x80 + i); break; }
    out.append(b);
  }
  return out;
}

QString FromAnsi(const QByteArray& b) {
  QString out;
  out.reserve(b.size());
  for (char ch : b) {
    auto u = uint8_t(ch);
    if (u >= 0x80 && u <= 0x9F) {
      char16_t c = kHigh[u - 0x80];
      // An unassigned byte comes back as the control character of the same value. ToAnsi then
      // writes it as '?', so for example 0x81 does not survive a round trip.
      out.append(QChar(c ? c : char16_t(u)));
    } else {
      out.append(QChar(char16_t(u)));
    }
  }
  return out;
}

QByteArray ToAnsiFixed(const QString& s, int n) {
  // The cut counts bytes after conversion: with n = 3, "abcd" gives "abc" and "a" gives "a" and
  // two spaces.
  QByteArray b = ToAnsi(s).left(n);
  while (b.size() < n) b.append(' ');
  return b;
}

}  // namespace zel
