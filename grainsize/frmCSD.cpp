/*
 * Drives the grain-size graph window and its two views from the table window's boxes and checks.
 * GraphiqueCSD checks seven limit boxes, copies the table and main window settings into a
 * ReglagesGrapheCSD, lets DessineGraphiqueCSD draw, and writes the regression results back into
 * the table's labels. HistogrammeCSD does the same for the "Data" view and fills the statistics
 * line. RedessineVueCSD picks the view from the table's ComboD1, and a click on the plot writes a
 * regression limit and then redraws through it. ImprimeCSD reuses GraphiqueCSD with surface codes
 * 3 and 13 for the page preview and the printer.
 */
#include "grainsize/frmCSD.h"

#include <QTextDocument>

#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "grainsize/frmTabCSD.h"
#include "grainsize/graph.h"
#include "grainsize/tables.h"
#include "imaging/helpers.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace fenetre_csd {

// Both views start with this test. With the table window closed or hidden there are no settings to
// read, so nothing is drawn.
bool tableVisible() { return isLoaded<frmTabCSD>() && form<frmTabCSD>().Visible(); }

// A limit box made a number: typed again in an input box while it is not one
// (or, for the axis, while it is not above 0). False when the prompt was
// cancelled, the box keeping its text.
bool valide(TextBox& b, const char* fr, const char* en, const QString& titre, bool positif) {
  // The text goes through ConvertitDecimale and is written back before the test, so the prompt
  // only appears for text that still fails after that.
  b.setText_(ConvertitDecimale(b.Text()));
  b.repaint();
  auto bon = [&] { return IsNumeric(b.Text()) && (!positif || Val(b.Text()) > 0); };
  // Each answer to the prompt is tested again, so the loop ends only on a usable number or on
  // Cancel. For a box with positif set, 0 or a negative value is asked for again.
  while (!bon()) {
    const std::optional<QString> t = InputBoxOrCancel(Lang(fr, en), titre);
    if (!t) return false;
    b.setText_(*t);
  }
  return true;
}

// A number the view reads; false when the box holds none usable.
bool nombrePositif(const QString& t, double& v) {
  const QString c = ConvertitDecimale(t);
  if (!IsNumeric(c)) return false;
  // v gets the value even when it is 0 or negative; only the return value tells the caller whether
  // it may be used.
  v = Val(c);
  return v > 0;
}

}  // namespace fenetre_csd

using namespace fenetre_csd;

frmCSD::frmCSD() : txtStatCSD(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("CSD"));
  Surface& s = surface();
  s.BackColor = RGB(255, 255, 255);
  s.ForeColor = RGB(0, 0, 0);
  s.Cls();
  txtStatCSD.Place(0, 0, 8295, 285);
  txtStatCSD.setLineWrapMode(QTextEdit::NoWrap);
  txtStatCSD.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtStatCSD.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtStatCSD.setFrameShape(QFrame::NoFrame);
  txtStatCSD.document()->setDocumentMargin(1);
  txtStatCSD.hide();
  Move(0, 0, 8415, 6900);
}

void frmCSD::Form_Load() {
  surface().SetScaleMode(kScalePixels);
  Move(20, 4000);
  Refresh();
}

void frmCSD::Form_MouseDown(int button, int, double x, double) {
  if (!isLoaded<frmTabCSD>()) return;
  frmTabCSD& t = form<frmTabCSD>();
  double lmax = 0;
  const QString c = ConvertitDecimale(t.txtLmax.Text());
  if (!IsNumeric(c)) return;
  lmax = Val(c);
  // The click's x, less 50 and clamped to 0..400, is read as a fraction of 400 of L max. With L
  // max 2, a click at x 250 gives k 200 and "1.000", and a click left of x 50 gives "0.000".
  double k = CRound(x - 50);
  if (k < 0) k = 0;
  if (k > 400) k = 400;
  const QString L = Format(k * lmax / 400, QStringLiteral("0.000"));
  // The left button sets the lower limit and the right button the upper one, in each regression
  // whose choice box (chkPenteO, chkPenteI) is ticked. Any other button changes nothing and skips
  // the redraw.
  if (button == 1) {
    if (t.chkPenteO.Value() == 1) t.txtClassMin.setText_(L);
    if (t.chkPenteI.Value() == 1) t.txtClassMinI.setText_(L);
  } else if (button == 2) {
    if (t.chkPenteO.Value() == 1) t.txtClassMax.setText_(L);
    if (t.chkPenteI.Value() == 1) t.txtClassMaxI.setText_(L);
  } else {
    return;
  }
  t.Refresh();
  RedessineVueCSD();
}

void GraphiqueCSD(Surface& s, int code) {
  // 1.
  if (CSDmaxNa == 0 || !tableVisible()) return;
  frmTabCSD& t = form<frmTabCSD>();
  frmCSD& g = form<frmCSD>();
  // 2.
  g.txtStatCSD.hide();
  // 3. The seven limit boxes.
  const QString csd = QStringLiteral("CSD"), csdI = QStringLiteral("CSD intercepts");
  // The first cancelled prompt ends the drawing. The later boxes are then left untested and the
  // regression labels keep their values.
  if (!valide(t.txtLmax, "L max :", "Max L :", csd, true)) return;
  if (!valide(t.txtLpas, "Graduation :", "Graduation :", csd, true)) return;
  if (!valide(t.txtMin, "Minimum :", "Minimum :", csd, false)) return;
  if (!valide(t.txtClassMin, "Classe L min :", "Min L class :", csd, false)) return;
  if (!valide(t.txtClassMax, "Classe L max :", "Max L class :", csd, false)) return;
  if (!valide(t.txtClassMinI, "Classe L min :", "Min L class :", csdI, false)) return;
  if (!valide(t.txtClassMaxI, "Classe L max :", "Max L class :", csdI, false)) return;

  ReglagesGrapheCSD r;
  r.lmax = Val(t.txtLmax.Text());
  r.lpas = Val(t.txtLpas.Text());
  r.pasPx = Val(t.ComboPasCSD.Text());
  r.classMin = Val(t.txtClassMin.Text());
  r.classMax = Val(t.txtClassMax.Text());
  r.classMinI = Val(t.txtClassMinI.Text());
  r.classMaxI = Val(t.txtClassMaxI.Text());
  r.histo = t.chkHisto.Value() == 1;
  r.histoLog = t.CheckD1.Value() == 1;
  r.enveloppes = t.CheckD4.Value() == 1;
  r.courbeI = t.chkCourbeI.Value() == 1;
  r.courbeO = t.chkCourbeO.Value() == 1;
  r.minO = t.chkMinO.Value() == 1;
  r.noLog = t.chkNoLog.Value() == 1;
  // Without a main window, the line width, unit and file name keep the defaults of
  // ReglagesGrapheCSD.
  if (frmZEL* z = principale()) {
    r.lw = arrondi(Val(z->cmbLigne.Text()));
    r.unite = z->unité.Text();
    r.fichier = z->lblFichierZEL.Caption();
  }
  r.cadre1 = t.Frame1.Caption();
  r.cadre2 = t.Frame2.Caption();
  r.cadre2Visible = t.Frame2.Visible();
  r.axes = t.ComboB1.Text();
  r.mesure = t.ComboB3.Text();
  r.mesureD = t.ComboB3.ListIndex() == 0;
  r.direction = t.ComboD2.Text();
  r.labelD13 = t.LabelD13.Caption();
  r.labelD14 = t.LabelD14.Caption();
  r.labelD20 = t.LabelD20.Caption();
  r.labelD21 = t.LabelD21.Caption();
  r.noI = t.lblNoI.Caption();
  r.penteI = t.lblPenteI.Caption();

  // 6. The window is cleared and shown first.
  if (code == 0) {
    s.Cls();
    g.Show();
  }
  const ResultatGrapheCSD res = DessineGraphiqueCSD(s, code, r);
  t.lblNo.setCaption(res.no);
  t.lblPente.setCaption(res.pente);
  // The intercept labels are written only when the result carries intercepts; otherwise they keep
  // their last values.
  if (res.intercepts) {
    t.lblNoI.setCaption(res.noI);
    t.lblPenteI.setCaption(res.penteI);
  }
  // 18.
  if (code == 0) {
    g.Refresh();
    g.Show();
  }
}

void GraphiqueCSD() { GraphiqueCSD(form<frmCSD>().surface(), 0); }

void HistogrammeCSD() {
  // 1, 2.
  if (!tableVisible()) return;
  frmTabCSD& t = form<frmTabCSD>();
  ReglagesHistoCSD r;
  // An axis without a length or a step cannot be drawn.
  if (!nombrePositif(t.txtLmax.Text(), r.lmax) || !nombrePositif(t.txtLpas.Text(), r.lpas)) return;
  r.pasPx = Val(t.ComboPasCSD.Text());
  r.log = t.CheckD1.Value() == 1;
  if (frmZEL* z = principale()) r.unite = z->unité.Text();
  // 3.
  frmCSD& g = form<frmCSD>();
  Surface& s = g.surface();
  s.Cls();
  g.Show();
  s.Scale(0, 0, 500, 300);
  // 4.
  if (TabCSD(1, 2) == 0) {
    MsgBox(QStringLiteral("vide/empty"), vbCritical);
    return;
  }
  const QString stat = DessineHistogrammeCSD(s, r);
  // 13, 14.
  g.txtStatCSD.setText_(stat);
  g.txtStatCSD.show();
  g.Refresh();
  g.Show();
}

void RedessineVueCSD() {
  if (!isLoaded<frmTabCSD>()) return;
  // Any view text other than "Data" draws the CSD graph.
  if (form<frmTabCSD>().ComboD1.Text() != QLatin1String("Data")) GraphiqueCSD();
  else HistogrammeCSD();
}

void ImprimeCSD() {
  if (niobj <= 0) return;
  // The view is read once, so the preview and the printing take the same branch. In the "Data"
  // branch the histogram is redrawn on the graph window, not on the page.
  const bool donnees = form<frmTabCSD>().ComboD1.Text() == QLatin1String("Data");
  frmPage& page = form<frmPage>();
  if (!donnees) GraphiqueCSD(page.surface(), 3);
  else HistogrammeCSD();
  page.Show();
  if (MsgBox(QStringLiteral("Impression?"), vbOKCancel) == vbOK) {
    // The data view puts no figure on the printed page.
    if (!donnees) ImprimePage([](Surface& s) { GraphiqueCSD(s, 13); });
    else HistogrammeCSD();
    page.Show();
  }
  page.surface().Cls();
  page.Hide();
}

}  // namespace zel
