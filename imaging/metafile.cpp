/*
 * Turns a saved vector list into the bytes of a Windows metafile and saves them through a file
 * dialog. ConstruitMetafichier first walks the whole list to check its indexes and find the
 * largest coordinate. It then picks one scale factor so every value fits 16 bits, and replays the
 * list through WmfWriter. WmfWriter appends records, tracks object-table slots, and writes the
 * 18-byte header over the room it kept in finish. EnregistreMetafichier asks for the path, builds
 * the bytes before touching the file, and writes them with FichierSur, reporting each failure in a
 * message box.
 */
#include "imaging/metafile.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "shared/ansi.h"
#include "shared/bytes.h"
#include "shared/errors.h"
#include "shared/lang.h"
#include "shared/numbers.h"

namespace zel {

namespace {

constexpr int16_t kPenSolid = 0;
constexpr int16_t kBrushSolid = 0;
constexpr int16_t kBrushNull = 1;
constexpr int16_t kPenWidthFigure = 32;
constexpr int16_t kPenWidthPath = 30;
constexpr double kMax16 = 32767.0;
constexpr qsizetype kHeaderBytes = 18;

// Error 9 with the subscript-out-of-range message, used for every bad index found in the list.
[[noreturn]] void outOfRange() {
  throw RuntimeError(9, QStringLiteral("EnregistreMetafichier"), Lang("Indice hors limites", "Subscript out of range"));
}

// Records with their object table: a new object takes the lowest free slot,
// as the platform's metafile device numbers them.
class WmfWriter {
 public:
  // The first 18 bytes are zeros kept for the header, which finish writes over them; every record
  // follows.
  explicit WmfWriter(size_t expectedBytes) : w_(body_) {
    body_.reserve(qsizetype(expectedBytes));
    body_.fill('\0', kHeaderBytes);
  }

  // Each parameter is one 16-bit word, so the record's size is 3 words plus params.size().
  void record(uint16_t function, std::initializer_list<int16_t> params) {
    begin(function, uint32_t(params.size()));
    for (int16_t p : params) w_.i16(p);
  }
  // Only the low three bytes are kept, the red, green and blue of a colour reference.
  void colourRef(int32_t c) { w_.u32(uint32_t(c) & 0x00FFFFFFu); }

  // Five parameter words: style, the width as a point's x, a zero y, then the two-word colour.
  int createPen(int16_t width, int32_t colour) {
    begin(kWmfCreatePenIndirect, 5);
    w_.i16(kPenSolid);
    w_.i16(width);
    w_.i16(0);
    colourRef(colour);
    return newSlot();
  }
  int createBrush(int32_t fill) {
    begin(kWmfCreateBrushIndirect, 4);
    // -1 paints no interior: it only ever stands behind open polylines.
    w_.i16(fill == -1 ? kBrushNull : kBrushSolid);
    colourRef(fill == -1 ? 0 : fill);
    w_.i16(0);
    return newSlot();
  }
  void select(int slot) { record(kWmfSelectObject, {int16_t(slot)}); }
  void release(int slot) {
    if (slot < 0) return;  // a stock object: nothing recorded
    record(kWmfDeleteObject, {int16_t(slot)});
    // Frees the slot so the next createPen or createBrush can take it again.
    used_[size_t(slot)] = false;
  }
  void poly(uint16_t function, const std::vector<int16_t>& xy) {
    begin(function, uint32_t(1 + xy.size()));
    // Point count first, then the x,y pairs, so xy must hold whole pairs.
    w_.i16(int16_t(xy.size() / 2));
    for (int16_t v : xy) w_.i16(v);
  }
  void textOut(const QByteArray& text, int16_t x, int16_t y) {
    // The count word is signed 16-bit, so text beyond 32767 bytes is cut.
    QByteArray s = text.left(32767);
    // Strings fill whole words: 5 bytes pad to 6, giving 1 + 3 + 2 = 6 parameter words (count,
    // string, y, x).
    qsizetype padded = s.size() + (s.size() & 1);
    begin(kWmfTextOut, uint32_t(1 + padded / 2 + 2));
    w_.i16(int16_t(s.size()));
    w_.bytes(s);
    if (s.size() & 1) w_.u8(0);
    w_.i16(y);
    w_.i16(x);
  }

  QByteArray finish() {
    record(kWmfEof, {});
    // The header, written last over the room kept for it.
    QByteArray h;
    ByteWriter w(h);
    w.u16(1);       // memory metafile, as files from the platform say
    w.u16(9);       // header size in words
    w.u16(0x0300);  // version
    // Whole file size in words, header included; every record has an even number of bytes, so the
    // division is exact.
    w.u32(uint32_t(body_.size() / 2));
    // The largest the object table ever grew, not the objects still alive.
    w.u16(uint16_t(maxObjects_));
    w.u32(maxRecord_);
    w.u16(0);
    std::memcpy(body_.data(), h.constData(), size_t(kHeaderBytes));
    // Moves the body out, so the writer must not be used afterwards.
    return std::move(body_);
  }

 private:
  void begin(uint16_t function, uint32_t paramWords) {
    // Two words for the size field and one for the function, then the parameters.
    uint32_t size = 3 + paramWords;
    maxRecord_ = std::max(maxRecord_, size);
    w_.u32(size);
    w_.u16(function);
  }
  // Lowest free slot first: with slots 0 and 1 in use and 0 released, the next object takes 0;
  // with none free, the table grows by one.
  int newSlot() {
    size_t i = 0;
    while (i < used_.size() && used_[i]) ++i;
    if (i == used_.size()) used_.push_back(true);
    else used_[i] = true;
    maxObjects_ = std::max(maxObjects_, int(used_.size()));
    return int(i);
  }

  QByteArray body_;
  ByteWriter w_;
  std::vector<bool> used_;
  int maxObjects_ = 0;
  uint32_t maxRecord_ = 0;
};

// A replayed coordinate: half the recorded value, in single precision.
float half(float v) { return 0.5f * v; }

}  // namespace

// Keeps the area ex·ey = (350·EchelleMeta)² with ex/ey = w/h. For example, w = 4 and h = 1 give q
// = 2, ex = 700·EchelleMeta and ey = 175·EchelleMeta.
void EtendueMetafichier(float w, float h, double& ex, double& ey) {
  float q = float(std::sqrt(double(w / h)));
  ex = double(350.0f * q * EchelleMeta);
  ey = double(350.0f / q * EchelleMeta);
}

QByteArray ConstruitMetafichier(const ListeMeta& liste, float w, float h) {
  const int32_t n = liste.Longueur();
  // An empty list is refused before anything is built.
  if (n < 1) outOfRange();
  // Written as a negated test so that NaN sides fail too.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h))
    throw RuntimeError(5, QStringLiteral("EnregistreMetafichier"),
                       Lang("Appel de procédure ou argument incorrect", "Invalid procedure call or argument"));

  double ex = 0, ey = 0;
  EtendueMetafichier(w, h, ex, ey);

  // Check the list and find the largest magnitude the records must hold.
  double largest = std::max(CRound(ex), CRound(ey));
  for (int i = 1; i <= n; ++i) {
    const EntreeMeta& e = liste(i);
    double x = half(e.MetaX), y = half(e.MetaY);
    if (!std::isfinite(x) || !std::isfinite(y))
      throw RuntimeError(kErrOverflow, QStringLiteral("EnregistreMetafichier"), Lang("Dépassement de capacité", "Overflow"));
    largest = std::max({largest, std::fabs(CRound(x)), std::fabs(CRound(y))});
    // Text codes run -2, -3, …, and code c names MetaTextes[-c - 2], so -c - 1 greater than the
    // size is past the end.
    if (e.MetaCouleur <= -2 && size_t(-e.MetaCouleur - 1) > liste.MetaTextes.size()) outOfRange();
    // A figure of MetaStyle entries starting at i must end by n: i = 9 with style 3 needs n ≥ 11.
    if (e.MetaCouleur >= 0 && e.MetaStyle >= 1 && i + e.MetaStyle - 1 > n) outOfRange();
  }
  // Beyond 16 bits every value shrinks by the same factor, keeping the shape.
  const double f = largest > kMax16 ? kMax16 / largest : 1.0;
  auto coord = [f](double v) { return int16_t(f == 1.0 ? CRound(v) : CRound(v * f)); };

  // About four bytes an entry, only a hint for the reservation.
  WmfWriter m(size_t(n) * 4 + 64);
  // Height then width: parameters are stored in reverse order, as with the x,y records below.
  m.record(kWmfSetWindowExt, {coord(ey), coord(ex)});
  // -1 stands for the stock objects still selected, which release skips.
  int pen = -1, brush = -1;
  int i = 1;
  while (i <= n) {
    const EntreeMeta& e = liste(i);
    int16_t x = coord(half(e.MetaX)), y = coord(half(e.MetaY));
    const int32_t c = e.MetaCouleur;
    // MetaCouleur ≤ -2 is text and -1 continues the line. A colour ≥ 0 starts a figure (MetaStyle
    // ≥ 1) or a path (MetaStyle -1); any other entry is skipped.
    if (c <= -2) {
      m.textOut(ToAnsi(liste.MetaTextes[size_t(-c - 2)]), x, y);
    } else if (c == -1) {
      m.record(kWmfLineTo, {y, x});
    } else if (e.MetaStyle >= 1) {
      // Each new object is selected before the old one is deleted, so a selected object is never
      // deleted.
      int nb = m.createBrush(e.MetaRemplissage);
      m.select(nb);
      m.release(brush);
      brush = nb;
      int np = m.createPen(kPenWidthFigure, c);
      m.select(np);
      m.release(pen);
      pen = np;
      m.record(kWmfMoveTo, {y, x});
      // The last entry of a figure is recorded but never drawn.
      const int drawn = e.MetaStyle - 1;
      // MetaStyle 4 moves to entry i and then draws entries i to i+2; with fewer than two points
      // only the move is recorded.
      if (drawn >= 2) {
        std::vector<int16_t> xy;
        xy.reserve(size_t(2 * drawn));
        for (int j = 0; j < drawn; ++j) {
          const EntreeMeta& p = liste(i + j);
          xy.push_back(coord(half(p.MetaX)));
          xy.push_back(coord(half(p.MetaY)));
        }
        m.poly(e.MetaRemplissage == -1 ? kWmfPolyline : kWmfPolygon, xy);
      }
      // Skips the whole figure, including its last entry, which is never drawn.
      i += e.MetaStyle;
      continue;
    } else if (e.MetaStyle == -1) {
      int np = m.createPen(kPenWidthPath, c);
      m.select(np);
      m.release(pen);
      pen = np;
      m.record(kWmfMoveTo, {y, x});
    }
    ++i;
  }
  // Deletes the last pen and brush before the end record and the header.
  m.release(pen);
  m.release(brush);
  return m.finish();
}

void EnregistreMetafichier(int16_t k) {
  CommonDialog dlg;
  dlg.FileName.clear();
  dlg.CancelError = true;
  dlg.DialogTitle = Lang("Enregistrement d'un fichier wmf", "Save Metafile");
  dlg.Filter = Lang("Méta fichier (*.wmf)|*.wmf|Tout fichier (*.*)|*.*", "Metafile (*.wmf)|*.wmf|Any file (*.*)|*.*");
  dlg.FilterIndex = 1;
  // Long names, path must exist; and a prompt before an existing file is replaced.
  dlg.Flags = 2103296 | cdlOFNOverwritePrompt;
  dlg.DefaultExt = QStringLiteral(".wmf");
  try {
    dlg.ShowSave();
  } catch (const RuntimeError& e) {
    // Cancelling returns without any message.
    if (e.number == kErrCancel) return;
    MsgBox(Lang("Erreur %1 au choix du fichier.", "Error %1 selecting file.").arg(e.number) + QStringLiteral("\r\n") +
               e.description,
           vbExclamation);
    return;
  }
  const QString path = dlg.FileName;

  QByteArray bytes;
  try {
    // k is checked against ListesMeta's bounds here so that a bad k is reported like the other
    // list errors.
    if (k < ListesMeta.lo() || k > ListesMeta.hi()) outOfRange();
    // Built wholly in memory before the file is opened, so a bad list leaves any existing file
    // untouched.
    bytes = ConstruitMetafichier(ListesMeta(k), TailleFenetres(0, k), TailleFenetres(1, k));
  } catch (const RuntimeError& e) {
    MsgBox(Lang("Erreur %1 à l'enregistrement du fichier.", "Error %1 saving file.").arg(e.number) +
               QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + e.description,
           vbExclamation);
    return;
  }

  // Written whole or not at all: an existing file is replaced only when complete.
  // Each message names the file, then says why.
  FichierSur file(path);
  if (!file.ouvre()) {
    MsgBox(AvecRaison(Lang("Erreur à la création du métafichier.", "Error creating the metafile.") +
                          QStringLiteral("\r\n") + path,
                      file.raison()),
           vbExclamation);
    return;
  }
  // The write and the check of the byte count must both succeed; either failure gets the closing
  // message.
  if (!file.ecrit(bytes) || !file.valide(bytes.size()))
    MsgBox(AvecRaison(Lang("Erreur à la fermeture du métafichier.", "Error closing the metafile.") +
                          QStringLiteral("\r\n") + path,
                      file.raison()),
           vbExclamation);
}

}  // namespace zel
