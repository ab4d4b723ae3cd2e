/*
 * Connects the main window's controls to the population figures. It registers two functions: one
 * copies the window's settings into an OptionsFigures before a figure is drawn, and the other
 * writes back what the figure changed. It also registers a reader that gets the result-window
 * width from the size menu. The figure buttons draw on their own window's surface, with a cell
 * counter that starts at 0 on each click, and the rose options redraw only the direction figures
 * whose windows are visible.
 */
#include "app/wiring/fabric.h"

#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fabric/options.h"
#include "imaging/helpers.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

namespace {

// The main window while it is loaded.

void lit(OptionsFigures& o) {
  // With the main window not loaded, `o` is left exactly as it came in.
  frmZEL* p = principale();
  if (!p) return;
  frmZEL& z = *p;
  o.cmbLigne = z.cmbLigne.Text();
  o.mnuNB = z.mnuNB.Checked();
  o.mnuTexteLegende = z.mnuTexteLégendé.Checked();
  o.chkXY = z.chkXY.Value() == 1;
  o.txtXo = z.txtXo.Text();
  o.cmbYo = z.cmbYo.Text();
  o.lblFichierZEL = z.lblFichierZEL.Caption();
  o.txtTitre = z.txtTitre.Text();
  o.chkPop1 = z.chkPop1.Value() == 1;
  o.chkPop2 = z.chkPop2.Value() == 1;
  // Eight phase boxes, 0 to 7: the active flag comes from Enabled and the checked flag from Value
  // == 1.
  for (int k = 0; k <= 7; ++k) {
    o.phaseActive[size_t(k)] = z.chkPhase(k).Enabled();
    o.phaseCochee[size_t(k)] = z.chkPhase(k).Value() == 1;
  }
  o.unite = z.unité.Text();
  o.TextEchGr = z.TextEchGr.Text();
  o.chkCircle = z.chkCircle.Value() == 1;
  o.chkEllipse = z.chkEllipse.Value() == 1;
  o.chkTensor = z.chkTensor.Value() == 1;
  o.chkTensorDir = {z.chkTensorDir(0).Value() == 1, z.chkTensorDir(1).Value() == 1};
  o.cmbRoseDirDL = z.cmbRoseDirDL.ListIndex();
  o.cmbStepAngle = z.cmbStepAngle.Text();
  o.HScroll1 = z.HScroll1.Value();
  o.Combo3 = z.Combo3.ListIndex();
  o.chkFiltrage = z.chkFiltrage.Value() == 1;
  o.chkHisto = z.chkHisto.Value() == 1;
  o.CheckB1 = z.CheckB1.Value() == 1;
  o.lbltxtK = z.lbltxtK.Caption();
  // The label's colour travels with its caption so that `ecrit` can restore both.
  o.lbltxtKCouleur = z.lbltxtK.ForeColor();
  o.ComboRfPhi = z.ComboRfPhi.Text();
  o.chkRfm1 = z.chkRfm1.Value() == 1;
  o.chkRfRose = z.chkRfRose.Value() == 1;
  o.chkPal = z.chkPal.Value() == 1;
  // The companion export window while it is shown.
  if (isLoaded<frmExportTriaxelid>()) {
    frmExportTriaxelid& e = form<frmExportTriaxelid>();
    o.exportVisible = e.Visible();
    o.exportOption = 0;
    for (int i = 0; i <= 2; ++i)
      if (e.Option1(i).Value()) o.exportOption = i;
    o.exportDivisions = {e.Combo3(0).ListIndex(), e.Combo3(1).ListIndex()};
  }
}

// Only what a figure changed goes back, silently: no handler runs.
void ecrit(const OptionsFigures& o) {
  frmZEL* p = principale();
  if (!p) return;
  frmZEL& z = *p;
  // Each value is compared before it is set, so an unchanged field is not rewritten.
  if (z.txtXo.Text() != o.txtXo) z.txtXo.setText_(o.txtXo);
  if (z.cmbStepAngle.Text() != o.cmbStepAngle) z.cmbStepAngle.setText(o.cmbStepAngle);
  bool change = false;
  // Changes a box only when its state differs from the wanted one, and records that a refresh is
  // due.
  auto coche = [&change](CheckBox& c, bool v) {
    if ((c.Value() == 1) != v) {
      c.setValueSilently(v ? 1 : 0);
      change = true;
    }
  };
  coche(z.chkPop1, o.chkPop1);
  coche(z.chkPop2, o.chkPop2);
  for (int k = 0; k <= 7; ++k)
    if (z.chkPhase(k).Enabled()) coche(z.chkPhase(k), o.phaseCochee[size_t(k)]);
  if (z.lbltxtK.Caption() != o.lbltxtK) z.lbltxtK.setCaption(o.lbltxtK);
  if (z.lbltxtK.ForeColor() != o.lbltxtKCouleur) z.lbltxtK.setForeColor(o.lbltxtKCouleur);
  // The window is refreshed only when at least one check box actually flipped.
  if (change) z.Refresh();
}

void tenseur(int16_t kind) {
  // The counter is passed by reference and starts at 0 on every click.
  int16_t cell = 0;
  DessinTenseurMoyen(form<frmInertiaTAV>().surface(), kind, cell);
}

void rose() {
  int16_t cell = 0;
  DessinRoseDirections(form<frmDirectionTAV>().surface(), cell);
}

void rfPhi() {
  int16_t cell = 0;
  DessinRfPhi(form<frmDirectionRfPhi>().surface(), 0, cell);
}

// The Rf/phi diagram again, when its window is open.
void redessineRfPhi() {
  if (form<frmDirectionRfPhi>().Visible()) rfPhi();
}

void formeMoyenne(int16_t kind) {
  int16_t cell = 0;
  DessinFormeMoyenne(form<frmInertiaTAVa>().surface(), kind, cell);
}

void largeurFenetres(frmZEL& z, Menu& choisi, double twips) {
  // Checks the chosen size item, unchecks the other two, then applies the width to the result
  // windows.
  for (Menu* m : {&z.mnuWindowP, &z.mnuWindowM, &z.mnuWindowG}) m->setChecked_(m == &choisi);
  AppliqueTailleResultats(twips);
}

}  // namespace

void RedessineFiguresDirections() {
  // Each direction figure is redrawn only if its window is visible; `redessineRfPhi` makes the
  // same check for its own window.
  if (form<frmDirectionTAV>().Visible()) rose();
  redessineRfPhi();
}

void BrancheFigures(frmZEL& z) {
  SetLiaisonOptionsFigures({lit, ecrit});
  // Gives 8000 when the main window is not loaded; otherwise P gives 5600, M gives 8000, and
  // anything else gives 12000, including no item checked.
  SetLecteurTailleResultats([] {
    frmZEL* p = principale();
    if (!p) return 8000.0;
    return p->mnuWindowP.Checked() ? 5600.0 : p->mnuWindowM.Checked() ? 8000.0 : 12000.0;
  });
  z.CmdB8.Click = [] { tenseur(1); };
  z.CmdB9.Click = [] { tenseur(2); };
  z.CmdB91.Click = [] { tenseur(3); };
  z.CmdB2.Click = [] { rose(); };
  z.CmdB3.Click = [] { rfPhi(); };
  z.CmdB1.Click = [] { formeMoyenne(0); };
  z.CmdB6.Click = [] { formeMoyenne(1); };
  z.CmdB61.Click = [] { formeMoyenne(2); };
  for (CheckBox* c : {&z.chkRfm1, &z.chkRfRose}) c->Click = [] { redessineRfPhi(); };
  z.ComboRfPhi.Click = [] { redessineRfPhi(); };
  for (CheckBox* c : {&z.CheckB1, &z.chkFiltrage, &z.chkHisto, &z.chkPop1, &z.chkPop2})
    c->Click = [] { RedessineFiguresDirections(); };
  for (ComboBox* c : {&z.Combo3, &z.cmbStepAngle}) c->Click = [] { RedessineFiguresDirections(); };
  auto legende = [&z] {
    // Shows the scroll value in degrees, e.g. 15 becomes "15°", then redraws; the scroll bar and
    // the rose direction list share this handler.
    z.lbltxtK.setCaption(QString::number(z.HScroll1.Value()) + QStringLiteral("°"));
    RedessineFiguresDirections();
  };
  z.HScroll1.Change = legende;
  z.cmbRoseDirDL.Click = legende;
  // These assign the handlers outright, replacing any earlier one, so a handler chained after them
  // must be installed later.
  z.mnuWindowP.Click = [&z] { largeurFenetres(z, z.mnuWindowP, 5600); };
  z.mnuWindowM.Click = [&z] { largeurFenetres(z, z.mnuWindowM, 8000); };
  z.mnuWindowG.Click = [&z] { largeurFenetres(z, z.mnuWindowG, 12000); };
}

}  // namespace zel
