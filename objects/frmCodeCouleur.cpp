/*
 * Builds the colour-legend pictures by painting on white RGB32 images with QPainter, and shows
 * each in a small tool window. Each concrete window passes its sizes to the shared base
 * constructor. The base constructor places the picture box and wires a right-click copy to the
 * clipboard. The window then paints its picture into the box and adds its number labels at fixed
 * heights to the right of it. Form_Load switches the window to pixel scale, puts it under the main
 * window's right edge, 64 units below its bottom, and sets captions through LangueCodeCouleur.
 */
#include "objects/frmCodeCouleur.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/lang.h"

namespace zel {

namespace {

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// The 19 colours of the class bars and swatches, top to bottom.
const int kNuancier[19][3] = {
    {224, 224, 224}, {239, 207, 207}, {255, 191, 191}, {223, 159, 127}, {191, 127, 64},
    {223, 95, 63},   {255, 63, 63},   {255, 128, 32},  {255, 192, 15},  {224, 240, 0},
    {160, 239, 31},  {64, 223, 63},   {63, 208, 96},   {63, 192, 143},  {63, 191, 191},
    {63, 144, 207},  {63, 63, 255},   {96, 32, 255},   {144, 16, 255}};

QImage blanche(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Paints 19 swatches in one column, right-aligned 4 pixels from the right edge, one every 8 pixels
// from y=4 and each 6 pixels tall. As bars they shrink with integer division from 62 pixels (i=0)
// through 39 (i=9: 62-423/18) to 15 (i=18); otherwise every swatch is 6 wide.
void nuancier(QPainter& p, int largeur, bool barres) {
  for (int i = 0; i < 19; ++i) {
    const QColor c = rgb(kNuancier[i][0], kNuancier[i][1], kNuancier[i][2]);
    const int droite = largeur - 4;
    const int longueur = barres ? 62 - (i * 47) / 18 : 6;
    p.fillRect(droite - longueur, 4 + 8 * i, longueur, 6, c);
  }
}

}  // namespace

QImage ImageLegendeOrientation(bool gris) {
  // Wedges of 15 degrees centred on the multiples of 15 degrees, from the
  // horizontal turning anticlockwise; opposite wedges share their colour.
  static const int couleurs[12][3] = {{0, 255, 255},   {48, 255, 191}, {112, 255, 127}, {176, 255, 64},
                                      {255, 255, 0},   {255, 191, 63}, {255, 127, 127}, {255, 64, 176},
                                      {255, 0, 240},   {191, 63, 255}, {127, 127, 255}, {63, 191, 255}};
  static const int gris12[12] = {50, 78, 110, 138, 170, 198, 230, 202, 170, 142, 110, 82};
  // The grey variant is drawn on a slightly larger image than the colour one.
  const int w = gris ? 169 : 160, h = gris ? 161 : 158;
  QImage img = blanche(w, h);
  QPainter p(&img);
  const QPointF c(w / 2.0, h / 2.0);
  // Leaves a 5-pixel margin: for the colour image, 158/2-5 gives a radius of 74.
  const double r = std::min(w, h) / 2.0 - 5;
  const QRectF disque(c.x() - r, c.y() - r, 2 * r, 2 * r);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 24; ++i) {
    const int k = i % 12;
    p.setBrush(gris ? rgb(gris12[k], gris12[k], gris12[k]) : rgb(couleurs[k][0], couleurs[k][1], couleurs[k][2]));
    // Qt pie angles are in sixteenths of a degree, counted anticlockwise from three o'clock. Wedge
    // i starts at 15i-7.5 degrees, e.g. -120/16 for i=0, so it is centred on 15i. Wedges i and
    // i+12 use colour k.
    p.drawPie(disque, int((15 * i - 7.5) * 16), 15 * 16);
  }
  p.setPen(QPen(Qt::white, 1));
  const double pi = 4 * std::atan(1.0);
  // White separators along the wedge borders at 15i+7.5 degrees; the sine is subtracted because
  // image y grows downward.
  for (int i = 0; i < 24; ++i) {
    const double a = (15 * i + 7.5) * pi / 180;
    p.drawLine(c, QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)));
  }
  return img;
}

QImage ImageLegendeIntensite() {
  QImage img = blanche(160, 159);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Ellipses of one area and growing elongation, coloured from violet to green.
  static const int couleurs[6][3] = {{191, 0, 255}, {127, 32, 255}, {63, 63, 255},
                                     {63, 127, 223}, {63, 191, 191}, {63, 223, 63}};
  static const double rapports[6] = {1, 1.5, 2, 3, 4, 6};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    // a·b is always 81, so every ellipse has the same area and only the ratio a/b changes; ratio 4
    // gives a=18 and b=4.5.
    const double a = 9 * std::sqrt(rapports[i]), b = 9 / std::sqrt(rapports[i]);
    p.setBrush(rgb(couleurs[i][0], couleurs[i][1], couleurs[i][2]));
    p.drawEllipse(QPointF(40, 14 + 26 * i), a, b);
  }
  // Antialiasing is switched off again so the swatch rectangles keep hard edges.
  p.setRenderHint(QPainter::Antialiasing, false);
  nuancier(p, 160, true);
  return img;
}

QImage ImageLegendeSurface(bool boite) {
  QImage img = blanche(160, 159);
  QPainter p(&img);
  // Rows from the largest excess of area (top) to none (bottom).
  static const int chaudes[5][3] = {{255, 63, 63}, {255, 128, 32}, {224, 240, 0}, {63, 191, 191}, {144, 16, 255}};
  static const int jauneViolet[5][3] = {{255, 192, 15}, {160, 239, 31}, {63, 192, 143}, {63, 63, 255}, {144, 16, 255}};
  const auto& couleurs = boite ? jauneViolet : chaudes;
  p.setPen(Qt::NoPen);
  for (int r = 0; r < 5; ++r) {
    const QColor c = rgb(couleurs[r][0], couleurs[r][1], couleurs[r][2]);
    const int y = 16 + 30 * r;
    // A rectangle with notches cut into its top edge.
    const int profondeur = 8 - 2 * r;
    p.fillRect(8, y - 9, 52, 18, c);
    if (profondeur > 0)
      for (int n = 0; n < 3; ++n) p.fillRect(14 + 16 * n, y - 9, 7, profondeur, Qt::white);
    // An ellipse with a bite out of its top.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(QPointF(102, y), 24, 11);
    // Bite radius is 9, 7, 5, 3 and then 1; since 1 is not above 1, the bottom ellipse stays
    // whole.
    const double morsure = 9 - 2 * r;
    if (morsure > 1) {
      QPainterPath trou;
      // The bite circle is centred 10 pixels above the ellipse centre, just inside its top at
      // y-11.
      trou.addEllipse(QPointF(102, y - 10), morsure, morsure);
      ellipse = ellipse.subtracted(trou);
    }
    p.fillPath(ellipse, c);
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  // Only the short 6-pixel swatches, not the bars.
  nuancier(p, 160, false);
  return img;
}

frmCodeCouleurBase::frmCodeCouleurBase(double width, double height, double pictureHeight, bool white)
    : Image1(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Move(0, 0, width, height);
  if (white) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
  }
  Image1.Place(0, 0, 2400, pictureHeight);
  // Only button 2 (the right button) acts; after an OK it replaces the clipboard with a copy of
  // the picture shown.
  Image1.MouseDown = [this](int button, int, double, double) {
    if (button != 2) return;
    if (MsgBox(QStringLiteral("copier la fenêtre?"), vbOKCancel) != vbOK) return;
    ClipboardClear();
    ClipboardSetImage(Image1.surface().Picture().copy());
  };
}

void frmCodeCouleurBase::addLabel(const char* text, double top) {
  auto l = std::make_unique<Label>(this, QString::fromLatin1(text));
  // Labels sit at x=2400, just right of the 2400-wide picture area.
  l->Place(2400, top, 255, 255);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont f = l->font();
  f.setPointSizeF(6.5);
  l->setFont(f);
  Labels.push_back(std::move(l));
}

// The box is sized to the image, the image is drawn into it and the image is also set as the box's
// background.
void frmCodeCouleurBase::setPicture(PictureBox& box, const QImage& img) {
  box.setPixelSize(img.width(), img.height());
  box.surface().DrawImage(0, 0, img);
  box.surface().SetBackground(img);
}

void frmCodeCouleurBase::Form_Load() {
  surface().SetScaleMode(kScalePixels);
  // Skipped when there is no main window.
  if (Form* m = MainForm()) Move(m->Left() + m->Width() - Width(), m->Top() + m->Height() + 64);
  LangueCodeCouleur();
}

// The grey picture is placed over the colour one but starts hidden.
frmCodeCouleur1::frmCodeCouleur1() : frmCodeCouleurBase(2400, 2370, 2370, false), Picture1(this) {
  setPicture(Image1, ImageLegendeOrientation(false));
  Picture1.Place(0, 0, 2535, 2415);
  setPicture(Picture1, ImageLegendeOrientation(true));
  Picture1.setVisible(false);
}

frmCodeCouleur2::frmCodeCouleur2() : frmCodeCouleurBase(2685, 2370, 2385, true) {
  setPicture(Image1, ImageLegendeIntensite());
  const struct { const char* t; double y; } labels[] = {{"25", 0},     {"10", 360},   {"6", 720},
                                                        {"5", 900},    {"4", 1080},   {"3", 1320},
                                                        {"2", 1680},   {"1.5", 1920}, {"1", 2160}};
  for (const auto& l : labels) addLabel(l.t, l.y);
}

frmCodeCouleur3::frmCodeCouleur3() : frmCodeCouleurBase(2685, 2400, 2385, true) {
  setPicture(Image1, ImageLegendeSurface(false));
  const struct { const char* t; double y; } labels[] = {{"100", 340}, {"90", 520}, {"40", 720},
                                                        {"20", 960},  {"10", 1200}, {"5", 1480},
                                                        {"2", 1800},  {"1", 1980},  {"0", 2160}};
  for (const auto& l : labels) addLabel(l.t, l.y);
}

frmCodeCouleur4::frmCodeCouleur4() : frmCodeCouleurBase(2685, 2370, 2385, true) {
  setPicture(Image1, ImageLegendeSurface(true));
  const struct { const char* t; double y; } labels[] = {{"100", 600}, {"50", 975}, {"30", 1320},
                                                        {"20", 1680}, {"10", 1920}, {"0", 2160}};
  for (const auto& l : labels) addLabel(l.t, l.y);
}

// Addresses the four legends, loading (hidden) those that are not loaded.
void LangueCodeCouleur() {
  form<frmCodeCouleur1>().setCaption(QStringLiteral("Orientation"));
  form<frmCodeCouleur2>().setCaption(Lang("Intensité", "Intensity"));
  form<frmCodeCouleur3>().setCaption(QStringLiteral("Ellipse / A"));
  form<frmCodeCouleur4>().setCaption(Lang("Boîte / A", "Box / A"));
}

}  // namespace zel
