/*
 * Builds the morphology window and passes its control values to and from the computation layer.
 * The constructor lays out the controls in twips. It wires the measure list, the three check boxes
 * and "OK" to ComptageMorphologie, and the copy button to the clipboard. ComptageMorphologie
 * copies texts and captions into a ControlesMorpho and lets the computation rewrite them. It
 * writes back only as much as the returned outcome allows, then calls DessinHistogrammeMorpho,
 * which does the same with an AxesMorpho. Form_Load must call LangueMorpho before it selects the
 * first measure, so the class width is set when that first count runs.
 */
#include "spatial/frmMorpho.h"

#include "imaging/frmZEL.h"
#include "platform/services.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/types.h"
#include "spatial/morphology.h"

namespace zel {

namespace {

// A phase takes part when its box is ticked, enabled or not.
bool phaseCocheeMorpho(int slot) {
  // There may be no main window, and a slot may have no box; both cases count as unticked.
  frmZEL* z = principale();
  return z && z->chkPhase.has(slot) && z->chkPhase(slot).Value() != 0;
}

}  // namespace

frmMorpho::frmMorpho()
    : lblTitre(this), Combo1(this, true), Label2(this), Label3(this), txtMin(this), txtPas(this), Command2(this),
      Check1(this), Label1(this), Label4(this), Label5(this), txtLmin(this), txtLmax(this), txtLpas(this),
      CheckD2(this), LabelD6(this), lblNtot(this), Label6(this), lblMax(this), Label7(this), lblMoy(this),
      Label8(this), lblMin(this), CheckD1(this), Command1(this), RichTextBox1(this), Picture1(this) {
  setWindowFlags(Qt::Tool);
  setCaption(QStringLiteral("Mophologie"));
  Move(0, 0, 11205, 6405);

  lblTitre.Place(120, 60, 3000, 360);
  QFont gras = lblTitre.font();
  gras.setBold(true);
  gras.setPointSize(12);
  lblTitre.setFont(gras);
  lblTitre.setForeColor(RGB(0, 128, 0));
  lblTitre.setCaption(QStringLiteral("rapport de forme"));
  Combo1.Place(3240, 60, 900, 315);
  ApplyBackColor(&Combo1, RGB(192, 255, 192));
  QFont grasListe = Combo1.font();
  grasListe.setBold(true);
  Combo1.setFont(grasListe);

  Label2.Place(4320, 90, 780, 240);
  Label2.setCaption(QStringLiteral("minimum"));
  txtMin.Place(5100, 60, 700, 285);
  txtMin.setText(QStringLiteral("0"));
  Label3.Place(5880, 90, 900, 240);
  txtPas.Place(6780, 60, 700, 285);
  Command2.Place(7620, 45, 600, 330);
  Command2.setCaption(QStringLiteral("OK"));
  CheckD2.Place(8400, 75, 800, 270);
  CheckD2.setCaption(QStringLiteral("Filtre"));
  // These are the default smoothing weights below, at and above a class. The count divides them by
  // their sum, so 1, 3, 1 becomes 0.2, 0.6, 0.2.
  const char* poids[3] = {"1", "3", "1"};
  for (int j = 0; j < 3; ++j) {
    // filtre_ owns the three boxes; txtFiltre only indexes them by 0..2.
    filtre_[size_t(j)] = std::make_unique<TextBox>(this);
    txtFiltre.add(j, filtre_[size_t(j)].get());
    txtFiltre(j).Place(9240 + 420 * j, 60, 400, 285);
    txtFiltre(j).setText(QString::fromLatin1(poids[j]));
  }

  Check1.Place(4320, 495, 780, 270);
  Check1.setCaption(QStringLiteral("auto"));
  Check1.setValueSilently(1);
  Label1.Place(5100, 510, 780, 240);
  Label1.setCaption(QStringLiteral("minimum"));
  txtLmin.Place(5880, 480, 600, 285);
  txtLmin.setText(QStringLiteral("0"));
  Label4.Place(6540, 510, 880, 240);
  Label4.setCaption(QStringLiteral("maximum"));
  txtLmax.Place(7440, 480, 600, 285);
  txtLmax.setText(QStringLiteral("3"));
  Label5.Place(8100, 510, 900, 240);
  Label5.setCaption(QStringLiteral("graduation"));
  txtLpas.Place(9000, 480, 600, 285);
  txtLpas.setText(QStringLiteral("1"));
  CheckD1.Place(9840, 495, 700, 270);
  CheckD1.setCaption(QStringLiteral("log"));

  LabelD6.Place(120, 930, 240, 240);
  LabelD6.setCaption(QStringLiteral("N"));
  lblNtot.Place(360, 900, 1100, 270);
  lblNtot.setCaption(QStringLiteral("0"));
  Label8.Place(1560, 930, 360, 240);
  Label8.setCaption(QStringLiteral("min"));
  lblMin.Place(1920, 900, 700, 270);
  Label7.Place(2680, 930, 500, 240);
  lblMoy.Place(3180, 900, 660, 270);
  Label6.Place(3900, 930, 360, 240);
  Label6.setCaption(QStringLiteral("max"));
  lblMax.Place(4260, 900, 700, 270);
  for (Label* l : {&lblNtot, &lblMin, &lblMoy, &lblMax}) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Command1.Place(5100, 885, 900, 300);

  RichTextBox1.Place(120, 1320, 3000, 4560);
  RichTextBox1.setLineWrapMode(QTextEdit::NoWrap);
  Picture1.Place(3240, 1320, 7800, 4560);

  // The window is redrawn before the count, which can take a while on many objects.
  Combo1.Click = [this] {
    Refresh();
    ComptageMorphologie();
  };
  // Ticking a box recounts at once. The typed values in the text boxes only take effect through
  // "OK" or another of these triggers.
  for (CheckBox* c : {&Check1, &CheckD1, &CheckD2}) c->Click = [] { ComptageMorphologie(); };
  Command2.Click = [] { ComptageMorphologie(); };
  Command1.Click = [this] {
    ClipboardClear();
    // The box shows lines; the table goes out with its CR LF line ends.
    ClipboardSetText(RichTextBox1.Text().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  };
}

void frmMorpho::Form_Load() {
  Picture1.setBackColor(FromQColor(ColourForControl(vbWindowBackground, QPalette::Base)));
  Picture1.Cls();
  // The caption routine gives the class width its value, which the count run
  // by selecting the first measure reads.
  LangueMorpho();
  for (const char* m : {"r", "r'", "Ed", "Rd"}) Combo1.AddItem(QString::fromLatin1(m));
  // Selecting index 0 fires Combo1.Click, which runs the first count.
  Combo1.setListIndex(0);
}

void ComptageMorphologie() {
  frmMorpho& f = form<frmMorpho>();
  ControlesMorpho c;
  c.Combo1 = f.Combo1.Text();
  c.txtMin = f.txtMin.Text();
  c.txtPas = f.txtPas.Text();
  for (int j = 0; j < 3; ++j) c.txtFiltre[size_t(j)] = f.txtFiltre(j).Text();
  c.CheckD2 = f.CheckD2.Value() == 1;
  c.lblTitre = f.lblTitre.Caption();
  c.lblNtot = f.lblNtot.Caption();
  c.lblMin = f.lblMin.Caption();
  c.lblMoy = f.lblMoy.Caption();
  c.lblMax = f.lblMax.Caption();
  c.table = f.RichTextBox1.Text();

  // SansObjets leaves the window untouched. Refus still writes the title, the normalised minimum
  // and width, and N. Vide also clears the picture. Only Fait writes the statistics and the table
  // and redraws.
  const IssueMorpho issue = ComptageMorphologie(c, phaseCocheeMorpho);
  if (issue == IssueMorpho::SansObjets) return;
  f.lblTitre.setCaption(c.lblTitre);
  f.txtMin.setText(c.txtMin);
  f.txtPas.setText(c.txtPas);
  f.lblNtot.setCaption(c.lblNtot);
  if (issue == IssueMorpho::Vide) f.Picture1.Cls();
  if (issue != IssueMorpho::Fait) return;
  f.lblMin.setCaption(c.lblMin);
  f.lblMoy.setCaption(c.lblMoy);
  f.lblMax.setCaption(c.lblMax);
  // On a refusal or an empty count, the previous table and statistics stay in place.
  f.RichTextBox1.setText_(c.table);
  f.Refresh();
  DessinHistogrammeMorpho();
}

void DessinHistogrammeMorpho() {
  frmMorpho& f = form<frmMorpho>();
  AxesMorpho a;
  a.automatique = f.Check1.Value() == 1;
  a.txtLmin = f.txtLmin.Text();
  a.txtLmax = f.txtLmax.Text();
  a.txtLpas = f.txtLpas.Text();
  a.txtPas = f.txtPas.Text();
  a.log = f.CheckD1.Value() == 1;
  // The drawing may rewrite the axis texts, either computing them in auto mode or normalising
  // their decimal separator. So they are copied back afterwards.
  DessinHistogrammeMorpho(f.Picture1.surface(), a);
  f.txtLmin.setText(a.txtLmin);
  f.txtLmax.setText(a.txtLmax);
  f.txtLpas.setText(a.txtLpas);
  f.Picture1.Refresh();
  f.Refresh();
}

void LangueMorpho() {
  frmMorpho& f = form<frmMorpho>();
  f.setCaption(Lang("Mophologie", "Mophology"));
  f.Label3.setCaption(Lang("intervalle", "class size"));
  f.Label7.setCaption(Lang("moy", "mean"));
  f.Command1.setCaption(Lang("copier", "copy"));
  // A language change also resets the class width, written with the locale's separator.
  f.txtPas.setText(WithLocaleSeparator(QStringLiteral("0.1")));
}

}  // namespace zel
