/*
 * Draws the card of one object from TabObjets and the label map Carte. AfficheObjetSelectionne
 * takes the object number from the shown object table's current row, or else from the main
 * window's lblNo. It sends the table's top rows to the mean-tensor hook instead of drawing a card.
 * It then clears and shows the card, writes the caption and the line of lengths, and enlarges the
 * object's pixels by EchelleCarte about the window's centre. Last it overlays the shapes ticked in
 * the main window. TexteValeursObjet turns pixel lengths into the user's unit with the main
 * window's width field.
 */
#include "objects/frmObjetSel.h"

#include <cmath>

#include "imaging/frmZEL.h"
#include "imaging/helpers.h"
#include "objects/frmTableau.h"
#include "platform/dialogs.h"
#include "preprocessing/phase_palette.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

// The object table window while it is shown.
frmTableau* tableauMontreCarte() {
  // Null when the table is not loaded or is hidden; the card then falls back to lblNo.
  if (!isLoaded<frmTableau>() || !form<frmTableau>().Visible()) return nullptr;
  return &form<frmTableau>();
}

// A whole number of 1..niobj in the text, else 0.
int32_t numeroObjetCarte(const QString& t) {
  // Returns 0 for text that is not numeric, that has a fraction or that lies outside 1..niobj;
  // "3.5" and "0" both give 0.
  if (!IsNumeric(t)) return 0;
  const double v = Val(t);
  if (v != std::floor(v) || v < 1 || v > niobj) return 0;
  return int32_t(v);
}

bool cocheCarte(CheckBox* c) { return c && c->Value() == 1; }

QString nomPhaseCarte(frmZEL* z, int32_t n) {
  // Column 23 holds the phase rank. It is rounded and checked against TabPhases' first-index
  // bounds, and its slot must be 0..7 to index txtPhase; otherwise the name is empty.
  const double rang = CRound(TabObjets(n, 23));
  if (!z || rang < TabPhases.lo1() || rang > TabPhases.hi1()) return QString();
  const int32_t slot = TabPhases(int(rang), 1);
  return slot >= 0 && slot <= 7 ? z->txtPhase(slot).Text() : QString();
}

}  // namespace

QString TexteValeursObjet(int32_t n) {
  frmZEL* z = principale();
  // f is user units per pixel: a width of 500 over Xmax=1000 gives 0.5. It is used only when the
  // width text is numeric and Xmax is positive.
  double f = 1;
  QString U = QStringLiteral("pxl");
  if (z && IsNumeric(z->TextColonnes.Text()) && Xmax > 0) {
    f = Val(z->TextColonnes.Text()) / Xmax;
    U = z->unité.Text();
  }
  auto F = [](double v) { return Format(v, QStringLiteral("0.0000 ")); };
  // a' and b' are the max-minus-min extents from columns 18–21.
  const double ap = TabObjets(n, 18) - TabObjets(n, 19), bp = TabObjets(n, 20) - TabObjets(n, 21);
  // Columns 7 and 8 are doubled, so a and b are written as whole axes.
  QString l = QStringLiteral("a=") + F(2 * TabObjets(n, 7) * f) + U + QStringLiteral("  b=") + F(2 * TabObjets(n, 8) * f) + U +
              QStringLiteral("  d=") + F(TabObjets(n, 4) * f) + U + QStringLiteral("  a'=") + F(ap * f) + U +
              QStringLiteral("  b'=") + F(bp * f) + U + QStringLiteral("  r'=");
  // r' is written only when b' is positive; otherwise the line ends with "r'=".
  if (bp * f > 0) l += Format((ap * f) / (bp * f), QStringLiteral("0.00"));
  return l;
}

namespace {

void ecritValeursCarte(Surface& s, const QString& ligne) {
  s.CurrentX = 8;
  s.CurrentY = 8;
  s.Print(ligne);
}

}  // namespace

frmObjetSel::frmObjetSel() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QString::fromUtf8("Objet sélectionné"));
  Move(Left(), Top(), 6885, 6375);
  Surface& s = surface();
  // White background and solid fill; Cls then clears the card to that white.
  s.BackColor = RGB(255, 255, 255);
  s.FillStyle = kFillSolid;
  s.Cls();
}

void frmObjetSel::Form_Load() {
  surface().SetScaleMode(kScalePixels);
  LangueObjetSel();
}

void frmObjetSel::Form_MouseDown(int button, int, double, double) {
  // Only the right button (2) acts.
  if (button != 2) return;
  if (MsgBox(QString::fromUtf8("copier la fenêtre?"), vbOKCancel) == vbOK) CopieFenetre(*this);
}

void LangueObjetSel() { form<frmObjetSel>().setCaption(Lang("Objet sélectionné", "Selected object")); }

double EchelleCarte(double SW, double SH, double largeurBoite, double hauteurBoite) {
  // Example: a 400x300 card and a 40x20 box give min(10, 15)=10, so k=7.5.
  return 0.75 * std::min(SW / largeurBoite, SH / hauteurBoite);
}

void AfficheObjetSelectionne() {
  frmZEL* z = principale();
  // The orange fill is used when there is no main window or chkPal is ticked; otherwise the fill
  // is grey.
  const bool palette = !z || z->chkPal.Value() == 1;
  const int32_t remplissage = palette ? RGB(255, 200, 150) : RGB(200, 200, 200);
  const int32_t bordure = palette ? RGB(240, 170, 110) : RGB(170, 170, 170);
  if (niobj == 0) {
    MsgBox(QStringLiteral("No_Objet=0"), vbCritical);
    return;
  }
  frmTableau* t = tableauMontreCarte();
  // Rows 0–2 are not object rows. Rows 0 and 1 select row 1 with kind 1, row 2 gives kind 2, and
  // then the hook draws the mean tensor instead of a card.
  if (t && t->grdTableau.Row() < 3) {
    const int16_t kind = t->grdTableau.Row() < 2 ? 1 : 2;
    t->grdTableau.setRow(kind);
    CrochetTenseurMoyenFenetre()(kind);
    return;
  }

  frmObjetSel& carte = form<frmObjetSel>();
  Surface& s = carte.surface();
  s.Cls();
  const int trait = LargeurTraitFigures();
  s.DrawWidth = trait;
  s.FontSize = 6 * trait;
  // The card is shown before SW and SH are read from its scale size.
  carte.Show();
  const double SW = s.ScaleWidth(), SH = s.ScaleHeight();

  int32_t n = 0;
  if (t) {
    // Column 0 is selected so that the number is read from the row's first cell.
    t->grdTableau.setCol(0);
    n = numeroObjetCarte(t->grdTableau.TextMatrix(t->grdTableau.Row(), 0));
  } else if (z) {
    const QString no = z->lblNo.Caption();
    // A blank or "?" lblNo leaves n at 0, which leads to the error below.
    if (no != QLatin1String(" ") && no != QLatin1String("?")) n = numeroObjetCarte(no);
  }
  // An unusable number hides the card again after the message.
  if (n < 1 || n > niobj) {
    MsgBox(QStringLiteral("Objet/Object?"), vbCritical);
    carte.Hide();
    return;
  }

  const double d = TabObjets(n, 4), theta = TabObjets(n, 5), r = TabObjets(n, 6);
  carte.setCaption(QStringLiteral("#") + QString::number(n) + QStringLiteral(" : ") + nomPhaseCarte(z, n) +
                   QStringLiteral(" : d=") + Format(d, QStringLiteral("0.0")) + QStringLiteral(" : r=") +
                   Format(r, QStringLiteral("0.00")) + QStringLiteral(" angle=") +
                   Format(theta, QString::fromUtf8("0.0°")));
  const QString valeurs = TexteValeursObjet(n);
  ecritValeursCarte(s, valeurs);

  // u1 points along theta+90 degrees and carries the long axis; u2 points along theta+180 degrees.
  const double a1 = (theta + 90) * kPi / 180, a2 = (theta + 180) * kPi / 180;
  const QPointF u1(std::cos(a1), std::sin(a1)), u2(std::cos(a2), std::sin(a2));
  if (t) {
    t->grdTableau.setCol(0);
    // Selects columns 0 to 25, highlighting the table's whole current row.
    t->grdTableau.setColSel(25);
  }
  const float xc = float(TabObjets(n, 1)), yc = float(TabObjets(n, 2));
  const float L = float(TabObjets(n, 10)), T = float(TabObjets(n, 11));
  const float w = float(TabObjets(n, 12)), h = float(TabObjets(n, 13));
  const double k = EchelleCarte(SW, SH, w, h);
  const QPointF C(SW / 2, SH / 2);
  s.DrawWidth = trait;
  s.FillStyle = kFillSolid;

  // The object's pixels, each a square of side k centred at C + k (p - centre).
  const double x0 = SW / 2 - (xc - L - 0.5) * k, y0 = SH / 2 - (yc - T - 0.5) * k;
  // Scans the box widened by one pixel on its low sides, skips rows and columns outside the image
  // and keeps only pixels labelled n. From x0, a pixel at x spans C.x + (x - xc ± 0.5)·k.
  for (int y = int(T) - 1; y <= int(T - 1 + h); ++y) {
    if (y < 0 || y >= Ymax) continue;
    for (int x = int(L) - 1; x <= int(L - 1 + w); ++x) {
      if (x < 0 || x >= Xmax || Carte(x, y) != n) continue;
      const double X1 = x0 + (x - L - 1) * k, X2 = x0 + (x - L) * k;
      const double Y1 = y0 + (y - T - 1) * k, Y2 = y0 + (y - T) * k;
      // Each square is drawn twice, first in the fill colour and then with the border colour.
      s.Line(X1, Y1, X2, Y2, remplissage, true, true);
      s.FillColor = remplissage;
      s.Line(X1, Y1, X2, Y2, bordure, true, false);
    }
  }

  // Maps (p, q) in the object's axis frame, p along u1 and q along u2, to card coordinates.
  auto P = [&](double p, double q) { return C + k * (p * u1 + q * u2); };
  auto segment = [&](QPointF a, QPointF b, int32_t couleur) { s.Line(a.x(), a.y(), b.x(), b.y(), couleur); };
  // A curve every 2 degrees, t = 0 to 360, around C.
  auto courbe = [&](const std::function<QPointF(double)>& point, int32_t couleur) {
    QPolygonF pts;
    for (int deg = 0; deg <= 360; deg += 2) pts << point(deg * kPi / 180);
    s.Polyline(pts, couleur, s.DrawWidth);
  };
  auto ellipse = [&](double A, double B, int32_t couleur) {
    courbe(
        [&](double tt) {
          // The polar radius of an ellipse with semi-axes A and B at angle tt from its A axis:
          // tt=0 gives A and tt=90° gives B. The point is then turned by a1 so that A lies along
          // u1.
          const double rho = 1 / std::sqrt(std::pow(std::cos(tt) / A, 2) + std::pow(std::sin(tt) / B, 2));
          return C + k * rho * QPointF(std::cos(tt + a1), std::sin(tt + a1));
        },
        couleur);
  };
  const double p18 = TabObjets(n, 18), p19 = TabObjets(n, 19), p20 = TabObjets(n, 20), p21 = TabObjets(n, 21);
  // The box is the rectangle of the extents 18–21 in the axis frame, plus one line along each axis
  // through the centre.
  if (z && cocheCarte(&z->chkBox)) {
    const int32_t c = RGB(100, 200, 150);
    segment(P(p19, p21), P(p19, p20), c);
    segment(P(p19, p20), P(p18, p20), c);
    segment(P(p18, p20), P(p18, p21), c);
    segment(P(p18, p21), P(p19, p21), c);
    segment(P(p19, 0), P(p18, 0), c);
    segment(P(0, p20), P(0, p21), c);
  }
  if (z && cocheCarte(&z->chkCircle)) courbe([&](double tt) { return C + k * (d / 2) * QPointF(std::cos(tt), std::sin(tt)); }, RGB(0, 200, 0));
  const double aire = TabObjets(n, 3), a = TabObjets(n, 7), b = TabObjets(n, 8);
  // An ellipse of the object's area s with ratio r: A·B·π = s and A/B = r. With s=314.16 and r=4
  // this gives A=20 and B=5.
  if (z && cocheCarte(&z->chkEllipse)) ellipse(std::sqrt(aire * r / kPi), std::sqrt(aire / (r * kPi)), RGB(0, 150, 200));
  if (z && cocheCarte(&z->chkTensor)) ellipse(a, b, RGB(0, 0, 255));
  // chkTensorDir(1) draws the short axis, of length 2b along u2; chkTensorDir(0) draws the long
  // axis, of length 2a along u1.
  if (z && cocheCarte(&z->chkTensorDir(1))) segment(C - k * b * u2, C + k * b * u2, RGB(255, 0, 255));
  if (z && cocheCarte(&z->chkTensorDir(0))) {
    segment(C - k * a * u1, C + k * a * u1, RGB(255, 0, 0));
    // The line of lengths is written again after the red axis, then the line width returns to 1.
    ecritValeursCarte(s, valeurs);
    s.DrawWidth = 1;
  }
  carte.Refresh();
}

Hook<void(int16_t)>& CrochetTenseurMoyenFenetre() {
  // A function-local static: one hook shared by every caller, created on the first call.
  static Hook<void(int16_t)> h;
  return h;
}

}  // namespace zel
