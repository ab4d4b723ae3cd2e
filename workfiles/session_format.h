#pragma once
// The session file (".zel"): a plain sequence of little-endian fields with no
// index and no checksum. Header tag, optional image section, optional
// "Inertie" and "Intercepts" sections, the keyword "Fin", then the export
// block "triaxelide". Every version from "ZEL 2000" to "ZEL 2003 CSD 2020" is
// read; the newest is written. This module works on plain data only.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/array.h"
#include "shared/types.h"

namespace zel {

// Header tags: tag text, version number, object-table columns per row.
struct SessionTag {
  const char* tag;
  int version;
  int columns;
};
extern const std::array<SessionTag, 8> kSessionTags;
constexpr int kSessionNewestTag = 7;  // "ZEL 2003 CSD 2020"
// Index in kSessionTags of a 32-byte header field (compared whole), -1 when none.
int SessionTagIndex(const QByteArray& field32);

constexpr int32_t kSessionNoPhase = 16777215;  // colour of an undefined phase slot

// Text fields: Windows-1252, left-aligned, space-padded, cut to the field.
QByteArray SessionTextField(const QString& text, int n);
// The text of a field: up to its first run of three spaces (none: the whole field).
QString SessionTextValue(const QByteArray& field);

// Image line: "Image " + two-byte unit code + scale-bar text.
// List index of the unit box for the first 8 bytes of a field, -1 when the
// field is not an image line.
int SessionUnitIndex(const QByteArray& first8);
// Two-byte unit code of a unit-box text (cut or padded with a space).
QByteArray SessionUnitCode(const QString& unitText);

// Mask phase and "grain moy" box packed in one number.
int32_t PackCodeMode(bool masked, int maskSlot, bool grainMoy);
struct CodeModeValue {
  bool valid = true;    // false: a mask slot outside 0..7
  int maskSlot = -1;    // -1 = no masked phase
  bool grainMoy = false;
};
CodeModeValue UnpackCodeMode(int32_t code);

// Pixel rebuilt from a colour value of the oldest files (each byte clamped).
Pixel24 SessionColourPixel(int32_t c);

// The two division indexes of the export block: two digits each on writing;
// on reading 2 bytes split 1+1, 4 bytes 2+2, 3 bytes the split whose values
// are both 0..29 (one digit first when both fit). False: not a valid tail.
QByteArray SessionExportTail(const QString& xi, const QString& yi);
bool SessionSplitExportTail(const QByteArray& tail, QString& xi, QString& yi);

// Number of angles 0, step, 2·step ... <= 179.
inline int SessionAngleCount(int step) { return step >= 1 ? 179 / step + 1 : 0; }

// Every field of a session file. On writing, the image rows may come from
// imageSrc/carteSrc instead of image/carte (no copy of large pictures).
struct SessionData {
  int tagIndex = kSessionNewestTag;
  int version = 7;
  int columns = 26;

  // Image section
  bool hasImage = false;
  QByteArray unitCode = "cm";  // bytes 7 and 8 of the image line
  int unitIndex = 2;           // unit-box list index the code stands for (reading)
  QString scaleText;           // bytes 9..32 of the image line (as typed when writing)
  QString imageName, imagePath, title;
  int32_t xmax = 0, ymax = 0;
  double width = 0;  // image width in user units, <= 0 = not given
  std::array<QString, 8> phaseNames;
  std::array<int32_t, 8> phaseColours{};  // kSessionNoPhase = undefined slot
  Arr2<Pixel24> image;                     // (0..xpad-1, 0..ymax-1)
  Arr2<int32_t> carte;
  size_t imageRowsAt = 0;  // offset of the first image pair (reading)
  const Arr2<Pixel24>* imageSrc = nullptr;
  const Arr2<int32_t>* carteSrc = nullptr;
  std::array<double, 4> margins{};  // top, bottom, left, right
  int32_t axisFlag = 0;
  double axisAngle = 0;
  int32_t axisY = 0;

  // Inertie section
  bool hasObjects = false;
  int32_t niobj = 0;
  double facteurSurface = 1.0;
  int32_t codeMode = 0;
  int32_t boundaryFlag = 0;
  std::array<std::array<int32_t, 5>, 9> tabPhases{};  // [row 0..8][column 1..5 - 1]
  bool tabPhasesCol5 = true;                         // false: not in the file (V <= 4)
  std::vector<double> objects;                       // rows 1..niobj+2 x 26 columns
  int32_t csdSampling = 0, csdHcm = 0;
  double classMin = 0, classMax = 0;

  // Intercepts section
  bool hasIntercepts = false;
  int32_t nomaxPhaseCount = -1;  // the int16 before the pixel counts (V >= 2)
  std::array<int32_t, 9> npix{};
  int16_t pasAngle = 0, interligne = 1;
  int32_t npixCadre = 0;
  double filter = 0, classWidth = 0;
  int32_t csdLmax = 0;
  double classMinI = 0, classMaxI = 0;
  // Tables of the stored angles a = 0, 1 .. for K = a·step (every angle in
  // V1): phaseRows rows of tableClasses classes per angle.
  int phaseRows = 0;
  int tableClasses = 0;  // csdLmax + 1, or 129 in V1
  std::vector<int32_t> nbLignes;           // [a]
  std::vector<double> nInter, ecartInter;  // [a·phaseRows + q]
  std::vector<int32_t> histo;              // [(a·phaseRows + q)·tableClasses + c]
  int angleStep() const { return version == 1 ? 1 : pasAngle; }
  int angleCount() const { return version == 1 ? 180 : SessionAngleCount(pasAngle); }
  // Sizes the tables for the angles, rows and classes set above (zeros).
  void sizeInterceptTables() {
    const size_t a = size_t(std::max(0, angleCount())), rows = size_t(std::max(0, phaseRows));
    nbLignes.assign(a, 0);
    nInter.assign(a * rows, 0.0);
    ecartInter.assign(a * rows, 0.0);
    histo.assign(a * rows * size_t(std::max(0, tableClasses)), 0);
  }
  size_t row(int a, int q) const { return size_t(a) * size_t(phaseRows) + size_t(q); }
  int32_t& hist(int a, int q, int c) { return histo[row(a, q) * size_t(tableClasses) + size_t(c)]; }
  int32_t hist(int a, int q, int c) const { return histo[row(a, q) * size_t(tableClasses) + size_t(c)]; }

  // End and export block
  bool hasFin = true;
  bool hasExport = false;
  double expDirection = 0, expPendage = 0;
  int16_t expGroupe = 4, expFormat = 0, expSousPop = 2, expMoyenne = 0, expPoids = 0;
  QString expLegende, expXi = QStringLiteral("0"), expYi = QStringLiteral("0");
  // Export options outside their lists, by bit (1 ExpGroupe, 2 ExpFormat,
  // 4 ExpSousPop, 8 ExpMoyenne, 16 ExpPoids): the reading keeps the current
  // setting for them.
  int expHorsListe = 0;

  // Derived on reading: the phase rows the file's phases give.
  int32_t nbmaxPhases = -1, nomaxPhase = -1;

  const Arr2<Pixel24>& imageRows() const { return imageSrc ? *imageSrc : image; }
  const Arr2<int32_t>& carteRows() const { return carteSrc ? *carteSrc : carte; }
  double& object(int row, int col) { return objects[size_t(row - 1) * 26 + size_t(col)]; }
  double object(int row, int col) const { return objects[size_t(row - 1) * 26 + size_t(col)]; }
};

// Progress of a reading or writing, row by row.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void imageRows(int /*ymax*/) {}
  virtual void imageRow(int /*y*/) {}
  virtual void mapRows(int /*ymax*/) {}
  virtual void mapRow(int /*y*/) {}
  virtual void objectRows(int /*niobj*/) {}
  virtual void objectRow(int /*row*/) {}
  virtual void interceptTables() {}
  virtual void interceptAngle(int /*k*/) {}
};

// Writes the newest version. The sink receives the file in chunks of about
// 1 MiB; it returns false to stop (a failed write), and so does the encoder.
bool EncodeSession(const SessionData& d, const std::function<bool(const char*, qsizetype)>& sink,
                   SessionObserver* obs = nullptr);
QByteArray EncodeSession(const SessionData& d);

// Sizes a file may ask for before it is trusted; the pixels of its image are
// held to the limit of every image the program takes in (TailleImageAdmise).
struct SessionLimits {
  int32_t maxSide = 1000000;
};

// TooLarge: a sound file whose image is beyond the pixel limit.
enum class SessionStatus { Ok, NotSession, Damaged, TooLarge };
// Decode: the rows go into SessionData::image and carte. Check: the rows are
// only checked, to be decoded later by DecodeSessionRows (into arrays whose
// memory can be reused once the whole file is known to be sound).
enum class SessionRows { Decode, Check };
struct SessionReadResult {
  SessionStatus status = SessionStatus::Ok;
  bool finMissing = false;  // the end keyword was not where it belongs
  QString detail;           // what was wrong (for tests and diagnostics)
};

// Reads every version into d, checking every size, count, index and code
// before it is used. d is complete only when the status is Ok.
SessionReadResult DecodeSession(const char* data, size_t size, SessionData& d, const SessionLimits& lim = {},
                                SessionObserver* obs = nullptr, SessionRows rows = SessionRows::Decode);
// The rows of a file that DecodeSession checked, into arrays shaped for them.
bool DecodeSessionRows(const char* data, size_t size, const SessionData& d, Arr2<Pixel24>& image,
                       Arr2<int32_t>& carte, SessionObserver* obs = nullptr);
inline SessionReadResult DecodeSession(const QByteArray& b, SessionData& d, const SessionLimits& lim = {}) {
  return DecodeSession(b.constData(), size_t(b.size()), d, lim);
}

}  // namespace zel
