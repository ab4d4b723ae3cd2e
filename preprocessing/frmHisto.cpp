/*
 * Runs the grey-level histogram window. CalculHistogramme counts the levels of Image, shows the
 * mean and standard deviation and resets both bounds; Dessine then plots the counts stored by
 * HistoGris. The left and right mouse buttons set the lower and upper bounds, which are held as
 * label captions. From those captions the markers are placed, the share between the bounds is
 * shown and the two-bound threshold is applied.
 */
#include "preprocessing/frmHisto.h"

#include <algorithm>
#include <cmath>

#include "preprocessing/histogram.h"
#include "preprocessing/phase_palette.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {
// Plot geometry in the window's scale units.
constexpr double kLargeurHisto = 285, kHauteurHisto = 220, kBase = 200, kHaut = 50, kDecalage = 15;

// A bound is read back from its caption; text that is not a number gives 0, and the value is
// clamped to 0..255.
int Borne(const Label& l) { return std::clamp(l.Caption().trimmed().toInt(), 0, 255); }
}  // namespace

frmHisto::frmHisto()
    : Label1(this), Label2(this), Label3(this), Label4(this), Label5(this), Label6(this), Label7(this), Label8(this),
      Label9(this), Label10(this), Label11(this), LabelS1(this), LabelS2(this), Command1(this), Command2(this),
      Command3(this), Check2(this), Line1(this), Line2(this) {
  setWindowFlags(Qt::Tool);
  setCursor(Qt::CrossCursor);
  setCaption(QStringLiteral("Histogramme"));
  Move(0, 0, 8445, 4890);
  // The designed places hold the texts at a small font.
  QFont petite = font();
  petite.setPointSizeF(7.5);
  setFont(petite);

  Label1.Place(120, 120, 780, 240);
  Label3.Place(900, 120, 640, 240);
  Label2.Place(120, 360, 780, 240);
  Label4.Place(900, 360, 640, 240);
  LabelS1.Place(1560, 120, 580, 240);
  LabelS2.Place(2160, 120, 700, 240);
  Label7.Place(1560, 360, 580, 240);
  Label8.Place(2160, 360, 800, 240);
  Label9.Place(3000, 120, 700, 240);
  Label10.Place(3720, 120, 580, 240);
  Label6.Place(3000, 360, 700, 240);
  Label5.Place(3720, 360, 580, 240);
  Command1.Place(4320, 120, 1215, 240);
  Command2.Place(4320, 360, 1215, 240);
  for (int i = 0; i < 4; ++i) {
    check1_[size_t(i)] = std::make_unique<CheckBox>(this);
    Check1.add(i, check1_[size_t(i)].get());
    // All four boxes share one place; only the grey box (index 3), the one Dessine tests, is
    // shown.
    Check1(i).Place(5640, 360, 900, 240);
    Check1(i).setVisible(i == 3);
  }
  Command3.Place(6600, 360, 900, 240);
  Check2.Place(7560, 360, 700, 240);
  Check2.setCaption(QStringLiteral("Log"));
  Label11.Place(1560, 720, 6000, 240);
  Label11.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Label11.setForeColor(RGB(255, 0, 255));
  for (Label* l : {&LabelS1, &LabelS2}) l->setCaption(QStringLiteral("0"));
  Line1.setBorderColor(RGB(255, 0, 0));
  Line2.setBorderColor(RGB(0, 0, 255));

  Check2.Click = [this] {
    DessineHistogramme();
    Refresh();
  };
  Command1.Click = [this] {
    SeuillageHistogramme(1);
    Refresh();
  };
  Command2.Click = [this] {
    SeuillageHistogramme(-1);
    Refresh();
  };
  Command3.Click = [] { DessineHistogramme(); };
}

void frmHisto::Form_Load() {
  surface().BackColor = FromQColor(ColourForControl(vbWindowBackground, QPalette::Base));
  surface().SetScaleMode(kScalePixels);
  LangueHisto();
}

void frmHisto::Form_Resize() {
  // Index 256 of HistoGris is the count used as the plot's full height, so a redraw happens only
  // once counts exist.
  if (HistoGris(256) > 0) Dessine();
}

// Example: x = 20.4 gives CRound(5.4) = 5; x = 10 gives -5, clamped to 0; x = 300 gives 285,
// clamped to 255.
int frmHisto::NiveauSouris(double x) {
  const double v = CRound(x - kDecalage);
  if (v < 0) return 0;
  if (v >= 256) return 255;
  return int(v);
}

void frmHisto::PlaceRepere(LineCtl& line, int v) {
  Surface& s = surface();
  // Scale units go to pixels on the surface and then to twips, the unit passed to the line
  // control's coordinates.
  const double x = PixelsToTwips(s.ToPixelX(v + kDecalage));
  line.setCoords(x, PixelsToTwips(s.ToPixelY(kHaut)), x, PixelsToTwips(s.ToPixelY(kBase)));
}

void frmHisto::Souris(int button, double x, bool press) {
  const int v = NiveauSouris(x);
  Label5.setCaption(QString::number(v));
  AfficheComptes(int16_t(v));
  // Button 1 moves the lower bound and button 2 the upper one; any other button only shows the
  // level and its count.
  const bool gauche = button == 1, droit = button == 2;
  if (gauche) {
    LabelS1.setCaption(QString::number(v));
    PlaceRepere(Line1, v);
  } else if (droit) {
    LabelS2.setCaption(QString::number(v));
    PlaceRepere(Line2, v);
  }
  // A press always updates the share; a move only while one bound follows.
  if (press || gauche || droit) PourcentageSeuil();
}

void frmHisto::Form_MouseDown(int button, int, double x, double) { Souris(button, x, true); }
void frmHisto::Form_MouseMove(int button, int, double x, double) { Souris(button, x, false); }

void CalculHistogramme() {
  if (Xmax == 0 || Ymax == 0) return;  // no statistics of an empty picture
  frmHisto& f = form<frmHisto>();
  // Ticks the grey box, without which Dessine draws only the axes and markers.
  f.Check1(3).setValue(1);
  const StatistiquesGris st = ComptesNiveauxGris();
  f.Label3.setCaption(Format(st.moyenne, "0.0"));
  f.Label4.setCaption(Format(st.ecartType, "0.0"));
  f.LabelS1.setCaption(QStringLiteral("0"));
  f.LabelS2.setCaption(QStringLiteral("0"));
  DessineHistogramme();
}

void DessineHistogramme() { form<frmHisto>().Dessine(); }

void frmHisto::Dessine() {
  frmHisto& f = *this;
  Surface& s = f.surface();
  s.Cls();
  s.Scale(0, 0, kLargeurHisto, kHauteurHisto);
  s.DrawWidth = LargeurTraitFigures();
  // A baseline at 200 from x 14 to 270 and two side rules up to 50 frame the 256 bars.
  s.Line(14, kBase, 270, kBase, RGB(0, 0, 0));
  s.Line(14, kBase, 14, kHaut, RGB(0, 0, 0));
  s.Line(271, kBase, 271, kHaut, RGB(0, 0, 0));
  f.PlaceRepere(f.Line1, Borne(f.LabelS1));
  f.PlaceRepere(f.Line2, Borne(f.LabelS2));
  if (f.Check1(3).Value() != 1) return;
  const double M = HistoGris(256);
  const bool log = f.Check2.Value() == 1;
  // In log mode a count c rises to 150 × log(10c + 1) / log(10M + 1), so the largest count still
  // reaches 150: with M = 1000 and c = 10 the bar is about 75 high instead of 1.5 in linear mode.
  const double echelleLog = std::log(10.0 * M + 1.0);
  for (int v = 0; v <= 255; ++v) {
    const double c = HistoGris(v);
    double h = 0;
    // With M = 0 both scales would divide by zero, so every bar stays at height 0.
    if (M > 0) h = log ? 150.0 * std::log(10.0 * c + 1.0) / echelleLog : 150.0 * c / M;
    // Each level fills a one-unit box centred on v + 15, the same x that PlaceRepere uses for that
    // level.
    s.Line(v + 14.5, kBase, v + 15.5, kBase - h, RGB(200, 200, 200), true, true);
  }
}

void AfficheComptes(int16_t v) {
  // Only levels 0..255 have a count to show.
  if (v < 0 || v > 255) return;
  form<frmHisto>().Label10.setCaption(QString::number(HistoGris(v)));
}

void PourcentageSeuil() {
  frmHisto& f = form<frmHisto>();
  if (Xmax == 0 || Ymax == 0) return;
  // The bounds come from the captions, so a bound never set stays at 0.
  const float part = PartEntreBornes(Borne(f.LabelS1), Borne(f.LabelS2));
  f.Label8.setCaption(Format(double(part), "0.0%"));
}

void SeuillageHistogramme(int32_t s) {
  frmHisto& f = form<frmHisto>();
  SeuillageBande(s, Borne(f.LabelS1), Borne(f.LabelS2));
}

void LangueHisto() {
  frmHisto& f = form<frmHisto>();
  f.setCaption(Lang("Histogramme", "Histogram"));
  f.Command1.setCaption(Lang("[-Seuillage-]", "[-Threshold-]"));
  f.Command2.setCaption(Lang("-]Seuillage[-", "-]Threshold[-"));
  f.Command3.setCaption(Lang("redessiner", "refresh"));
  f.Check1(0).setCaption(Lang("Rouge", "Red"));
  f.Check1(1).setCaption(Lang("Vert", "Green"));
  f.Check1(2).setCaption(Lang("Bleu", "Blue"));
  f.Check1(3).setCaption(Lang("Gris", "Grey"));
  f.Check2.setCaption(QStringLiteral("Log"));
  f.Label1.setCaption(Lang("moyenne", "mean"));
  f.Label2.setCaption(Lang("écart-type", "St Dev"));
  f.Label6.setCaption(Lang("niv. gris", "greylevel"));
  f.Label7.setCaption(Lang("mode", "fraction"));
  f.Label9.setCaption(Lang("comptes", "count"));
  f.Label11.setCaption(Lang("Bouton Gauche = borne inférieure      Bouton Droit = borne supérieure",
                            "Left Button gauche = lower bound      Right Button = upper bound"));
}

}  // namespace zel
