/*
 * ByteWriter appends fields to a QByteArray owned by the caller, and ByteReader reads them back in
 * the same order from a borrowed buffer. Integers are split and rebuilt byte by byte with shifts,
 * so the layout does not depend on the host's byte order. Floats travel as their bit patterns
 * through memcpy. A short read is filled with zeros and flagged, so a caller can read a whole
 * record and then check overrun once. The writer keeps a reference and the reader a pointer, so
 * neither may outlive its buffer.
 */
#pragma once
// Little-endian binary fields without padding, as the system's files hold
// them: int16 2 bytes, int32 4, float64 8, single 4, Pixel24 3.
#include <QByteArray>
#include <cstdint>
#include <cstring>

#include "shared/types.h"

namespace zel {

class ByteWriter {
 public:
  explicit ByteWriter(QByteArray& out) : out_(out) {}
  void u8(uint8_t v) { out_.append(char(v)); }
  // A signed value passes through the unsigned type of the same width, so the shifts see its
  // two's-complement bits: -2 writes FE FF.
  void i16(int16_t v) { le(uint16_t(v)); }
  void u16(uint16_t v) { le(v); }
  void i32(int32_t v) { le(uint32_t(v)); }
  void u32(uint32_t v) { le(v); }
  void f64(double v) { uint64_t u; std::memcpy(&u, &v, 8); le(u); }
  void f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); le(u); }
  // Pixels are stored blue, green, red, the reverse of the members' order.
  void pixel(Pixel24 p) { u8(p.b); u8(p.g); u8(p.r); }
  void bytes(const QByteArray& b) { out_.append(b); }
  void bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), qsizetype(n)); }
  qsizetype size() const { return out_.size(); }

 private:
  template <class U>
  void le(U v) {
    char b[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    out_.append(b, qsizetype(sizeof(U)));
  }
  QByteArray& out_;
};

// Reads fields from a buffer; past its end a field reads as zeros and the
// reader remembers that it ran out.
class ByteReader {
 public:
  ByteReader(const char* data, size_t size) : p_(reinterpret_cast<const uint8_t*>(data)), n_(size) {}
  explicit ByteReader(const QByteArray& b) : ByteReader(b.constData(), size_t(b.size())) {}
  uint8_t u8() { uint8_t v = 0; take(&v, 1); return v; }
  int16_t i16() { return int16_t(le<uint16_t>()); }
  uint16_t u16() { return le<uint16_t>(); }
  int32_t i32() { return int32_t(le<uint32_t>()); }
  uint32_t u32() { return le<uint32_t>(); }
  double f64() { uint64_t u = le<uint64_t>(); double v; std::memcpy(&v, &u, 8); return v; }
  float f32() { uint32_t u = le<uint32_t>(); float v; std::memcpy(&v, &u, 4); return v; }
  Pixel24 pixel() { Pixel24 p; p.b = u8(); p.g = u8(); p.r = u8(); return p; }
  QByteArray bytes(size_t n) {
    QByteArray b(qsizetype(n), '\0');
    take(b.data(), n);
    return b;
  }
  // True once a read went past the end.
  bool atEnd() const { return pos_ >= n_; }
  // atEnd is also true after a read that stopped exactly at the end; overrun is true only after a
  // read that came up short.
  bool overrun() const { return overrun_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return pos_ < n_ ? n_ - pos_ : 0; }
  // The position is not checked. Past the end, remaining is 0, so every later read is zero-filled
  // and sets overrun.
  void seek(size_t p) { pos_ = p; }

 private:
  void take(void* dst, size_t k) {
    size_t avail = remaining();
    size_t got = k < avail ? k : avail;
    if (got) std::memcpy(dst, p_ + pos_, got);
    // For example, with 3 bytes left, i32 takes those 3 bytes and a zero top byte.
    if (got < k) {
      std::memset(static_cast<uint8_t*>(dst) + got, 0, k - got);
      overrun_ = true;
    }
    // The cursor moves only by the bytes copied, so a read leaves it at n_ at most.
    pos_ += got;
  }
  template <class U>
  U le() {
    uint8_t b[sizeof(U)];
    take(b, sizeof(U));
    U v = 0;
    // i16 casts the result back to signed, so FF FF reads as -1.
    for (size_t i = 0; i < sizeof(U); ++i) v |= U(b[i]) << (8 * i);
    return v;
  }
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
  bool overrun_ = false;
};

}  // namespace zel
