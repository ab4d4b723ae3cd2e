#pragma once
// A second, independent reading and writing of the session file, written in
// the tests straight from the field tables (it shares no code with the
// codec). It builds files of every version and parses any file field by
// field, reporting where the parsing stopped.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::test {

struct RefSession {
  std::string tag = "ZEL 2003 CSD 2020";

  bool image = false;
  std::string line;  // the whole image line ("Image cm1"), padded on writing
  std::string name, path, title;
  int32_t xmax = 0, ymax = 0;
  double width = 0;
  std::array<std::string, 8> phaseName;
  std::array<int32_t, 8> phaseColour{16777215, 16777215, 16777215, 16777215,
                                     16777215, 16777215, 16777215, 16777215};
  // Full rows, row-major: pixels as (b, g, r), map values. On parsing, the
  // rows as the run pairs paint them.
  std::vector<std::array<uint8_t, 3>> pixels;
  std::vector<int32_t> map;
  std::array<double, 4> margins{};  // image section (V >= 4) or intercepts (V <= 3)
  int32_t axisFlag = 0;
  double axisAngle = 0;
  int32_t axisY = 0;

  bool objects = false;
  int32_t niobj = 0;
  double facteur = 1;
  int32_t codeMode = 0, boundary = 0;
  std::array<std::array<int32_t, 5>, 9> tab{};
  std::vector<double> obj;  // (niobj + 2) rows x C columns, as stored
  int32_t csdSampling = 0, csdHcm = 0;
  double classMin = 0, classMax = 0;

  bool intercepts = false;
  std::array<int32_t, 9> npix{};
  int16_t n = 0;  // NomaxPhase stored before the counts (V >= 2)
  int16_t pas = 0, interligne = 0;
  int32_t npixCadre = 0;
  double filter = 0, classWidth = 0;
  int32_t lmax = 0;
  double classMinI = 0, classMaxI = 0;
  int rows = 0;                  // phase rows per angle
  std::vector<int32_t> nbl;      // per angle stored
  std::vector<double> ni, ec;    // per angle and row
  std::vector<int32_t> hist;     // per angle, row and class, as stored

  bool fin = true;
  bool block = false;
  double dir = 0, pend = 0;
  int16_t groupe = 0, format = 0, sousPop = 0, moyenne = 0, poids = 0;
  std::string legend;
  std::string tail;  // the division digits
};

int RefVersion(const std::string& tag);
int RefColumns(const std::string& tag);
// Angles stored per table and classes per row for a parsed or built file.
int RefAngles(const RefSession& s);
int RefClasses(const RefSession& s);

std::string RefWrite(const RefSession& s);
// Parses field by field. `end` is where the parsing stopped; `ok` is false
// when a field ran past the end of the bytes.
RefSession RefParse(const std::string& bytes, size_t& end, bool& ok);

// A small analysis in the layout of a tag: a 6 x 3 image in µm with three
// phases (mask on C from version 5), two objects, counts every 30 degrees,
// and the export block from version 5.
RefSession RefExample(const std::string& tag, unsigned seed);

// The last column of a run-coded row comes back as the one before it.
template <class T>
std::vector<T> RefAsRead(std::vector<T> rows, int xmax, int ymax) {
  if (xmax >= 2)
    for (int y = 0; y < ymax; ++y) rows[size_t(y) * size_t(xmax) + size_t(xmax - 1)] = rows[size_t(y) * size_t(xmax) + size_t(xmax - 2)];
  else
    for (auto& v : rows) v = T{};
  return rows;
}

}  // namespace zel::test
