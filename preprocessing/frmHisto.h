#pragma once
// The grey-level histogram window: plot, statistics, and a lower and upper
// bound set with the left and right mouse buttons for the two-bound threshold.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmHisto : public Form {
 public:
  frmHisto();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;

  Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11;
  Label LabelS1, LabelS2;
  CommandButton Command1, Command2, Command3;
  ControlArray<CheckBox> Check1;  // (0..3), only 3 shown
  CheckBox Check2;
  LineCtl Line1, Line2;

  // Grey level under the mouse at x (scale units), clamped to 0..255.
  static int NiveauSouris(double x);
  // Puts a bound marker at level v.
  void PlaceRepere(LineCtl& line, int v);
  // Draws the plot (DessineHistogramme on this window).
  void Dessine();

 private:
  void Souris(int button, double x, bool press);
  std::array<std::unique_ptr<CheckBox>, 4> check1_;
};

// Counts the grey levels of Image, shows the mean and standard deviation,
// puts both bounds to 0 and draws (loads the window). Nothing without an image.
void CalculHistogramme();
// Draws the plot from the stored counts and the bounds.
void DessineHistogramme();
// Shows the count of level v.
void AfficheComptes(int16_t v);
// Shows the share of pixels between the bounds.
void PourcentageSeuil();
// Two-bound threshold with the window's bounds: s >= 0 keeps the band, s < 0 the rest.
void SeuillageHistogramme(int32_t s);
// Texts of the window in the current language.
void LangueHisto();

}  // namespace zel
