#pragma once
// The centre-to-centre control window: a borderless panel docked under the
// main window holding every parameter of the analysis (kind of centre,
// radius and boundary, mask, symmetry, filters, display scale, covariogram
// ring, mean-shape ellipse, scale bar), the buttons that run it, the result
// labels, the compaction text Text1 and three lamps of its own.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmFryStat : public Form {
 public:
  frmFryStat();
  void Form_Load() override;

  // Shows lamp k (4..6) lit or dark.
  void AfficheFeu(int k, bool lit);

  Frame Frame1;

  // Computation.
  Label LabelB4;
  ComboBox ComboB1;
  CheckBox chkPixels;
  Label LabelB7;
  ComboBox cmbEchelleFry;
  CommandButton CmdB4, CmdB5, CmdB7;
  ScrollBar HScroll5{Qt::Horizontal, &Frame1};
  ScrollBar HScroll6{Qt::Horizontal, &Frame1};

  // Radius, boundary, mask and symmetry.
  Label lblRayonCCc, lblRayonCC, Label18, lblDmax;
  ScrollBar HScroll1{Qt::Horizontal, &Frame1};
  Label lblBordureCCc, lblBordureCC;
  ScrollBar HScroll2{Qt::Horizontal, &Frame1};
  CheckBox chkMasqueOn, chkSymétrie, Check1;
  PictureBox Picture2;  // pictogram of the boundary distance
  Shape Shape11;        // lamp housing
  ControlArray<Shape> Feu;  // (4..6) red, orange, green

  // Image mask.
  Frame Frame2;
  ControlArray<OptionButton> Option3;  // (0..2) none, rectangle, circle

  // Covariogram ring and mean-shape ellipse.
  Label lblRayonFryIc, lblRayonFryI;
  ScrollBar HScroll3{Qt::Horizontal, &Frame1};
  Label lblRayonFryEc, lblRayonFryE;
  ScrollBar HScroll4{Qt::Horizontal, &Frame1};
  CheckBox chkFry, chkFryElli;
  ComboBox Combo3;
  CommandButton CmdB12;

  // Results.
  Label Label4, lblObjCentre, Label5, lblObjTotal, Label7, lblCentres;
  Label Label6, lblDmoyD, lblC1, lblDmoyDm, lblC8;
  Label Label9, lblSmoy, lblC9;
  Label Label2, lblDmoy, lblC2;
  Label Label3, lblDmin, lblC3, lblDminN;
  Label Label1, lblDmaxc, lblC4;
  Label Label37, lblCvoisin, lblC5;
  Label Label39, lblSvoisin, lblC6;
  Label Label36, lblRvoisin, lblC7;

  // Picture and text commands, scale bar.
  CommandButton CmdB13, CmdB14, CmdB15, Command14;
  TextBox TextEch;
  ControlArray<Label> lblUnité;  // (0)
  CheckBox CheckB2;              // hidden: 1 after a point picture

  TextBox Text1;  // the compaction text (outside Frame1, hidden)

 private:
  Shape feu_[3];
  OptionButton option3_[3];
  Label unite_;
};

// Captions and tooltips in the current language.
void LangueFryStat();

}  // namespace zel
