#include "imaging/frmDetail.h"

#include <vector>

#include "imaging/helpers.h"
#include "imaging/main_window_links.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

frmDetail::frmDetail() : Picture1(this) {
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  Move(0, 0, 3510, 3495);
  setFixedSize(size());
  Picture1.Place(120, 120, 3255, 3255);
}

void frmDetail::Form_Load() { LangueDetail(); }
void frmDetail::Form_Resize() { LangueDetail(); }

void LangueDetail() { form<frmDetail>().setCaption(Lang("Détail", "Detail")); }

namespace {

constexpr int kCMax = 32767;  // the half size is a 16-bit integer

// The half size from the main window's box; a size below 1 (or no number)
// is reported and replaced by 1.
int demiCote() {
  auto& l = LiensPrincipaux();
  QString texte = l.texteDetail ? l.texteDetail() : QStringLiteral("10");
  texte = ConvertitDecimale(texte);
  if (l.fixeTexteDetail) l.fixeTexteDetail(texte);
  double c = IsNumeric(texte) ? CRound(Val(texte)) : 0;
  if (c > 0) return int(std::min<double>(c, kCMax));
  MsgBox(QStringLiteral("trop petit - too small: ") + texte, vbExclamation);
  if (l.fixeTexteDetail) l.fixeTexteDetail(QStringLiteral("1"));
  return 1;
}

// For each device pixel along a side of `longueur` pixels cut into n unit
// squares, the square it shows (square k starts at round(k * longueur / n)).
std::vector<int> carres(int longueur, int n) {
  std::vector<int> k(size_t(std::max(longueur, 0)), n - 1);
  int p = 0;
  for (int u = 0; u < n && p < longueur; ++u) {
    int fin = u + 1 < n ? int(CRound(double(u + 1) * longueur / n)) : longueur;
    for (; p < fin && p < longueur; ++p) k[size_t(p)] = u;
  }
  return k;
}

}  // namespace

void AfficheDetail(int32_t x, int32_t y) {
  if (!isLoaded<frmDetail>() || !form<frmDetail>().Visible()) return;
  const int c = demiCote();
  const int n = 2 * c + 1;
  Surface& s = form<frmDetail>().Picture1.surface();
  s.Scale(0, 0, n, n);

  // Each unit square filled with its pixel's colour, grey outside the image:
  // the picture is written once whatever the size of the square.
  QImage& img = s.Picture();
  if (img.format() != QImage::Format_RGB32) img = img.convertToFormat(QImage::Format_RGB32);
  const int W = img.width(), H = img.height();
  const std::vector<int> kx = carres(W, n), ky = carres(H, n);
  const QRgb gris = qRgb(128, 128, 128);
  std::vector<QRgb> ligne(static_cast<size_t>(n));
  int derniere = -c - 1;  // no row of squares yet
  for (int py = 0; py < H; ++py) {
    const int i = ky[size_t(py)] - c;
    if (i != derniere) {
      derniere = i;
      const int yy = y + i;
      for (int j = -c; j <= c; ++j) {
        const int xx = x + j;
        QRgb& q = ligne[size_t(j + c)];
        if (xx >= 0 && xx < Xmax && yy >= 0 && yy < Ymax) {
          const Pixel24 p = Bitmap_image(xx, yy);
          q = qRgb(p.r, p.g, p.b);
        } else {
          q = gris;
        }
      }
    }
    auto* d = reinterpret_cast<QRgb*>(img.scanLine(py));
    for (int px = 0; px < W; ++px) d[px] = ligne[size_t(kx[size_t(px)])];
  }

  const bool dedans = x >= 0 && x < Xmax && y >= 0 && y < Ymax;
  const int32_t centre = dedans ? ColourValue(Bitmap_image(x, y)) : RGB(128, 128, 128);
  const int32_t marque = 16777215 - centre;
  s.Line(c, c, c + 1, c + 1, marque, true);
  s.ForeColor = marque;
  s.Print(QString::number(x) + QLatin1Char(' ') + QString::number(y));
  s.ForeColor = 0;
  form<frmDetail>().Picture1.Refresh();
}

}  // namespace zel
