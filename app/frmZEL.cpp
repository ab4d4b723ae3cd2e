/*
 * Builds the main window in code: four tab pages, a status strip beneath them with four lamps and
 * a palette strip, and the menu bar, with every control placed in twips. The constructor records
 * the window in instance, lays out the controls, then hands the event wiring to each module's
 * Branche or Installe function. Form_Load connects the shared lamp, phase, palette and population
 * readers to this window's controls and runs DemarrageZEL; Form_Unload runs ArretZEL. The readers
 * reach the window only through instance, which the destructor clears, so with no window they fall
 * back to defaults.
 */
#include "imaging/frmZEL.h"

#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>

#include "app/help_commands.h"
#include "app/window_commands.h"
#include "app/startup.h"
#include "app/frmContact.h"
#include "app/language.h"
#include "app/tabs.h"
#include "app/wiring/fabric.h"
#include "app/wiring/grainsize.h"
#include "app/wiring/imaging.h"
#include "imaging/helpers.h"
#include "imaging/lut.h"
#include "app/wiring/intercepts.h"
#include "objects/commands.h"
#include "objects/frmTableau.h"
#include "objects/tensor.h"
#include "app/wiring/preprocessing.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/types.h"
#include "app/wiring/centre_to_centre.h"
#include "app/wiring/morphology.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

namespace {

// Puts a control in its container at a place given in twips.
template <class W>
W& put(W& w, QWidget& parent, double left, double top, double width, double height) {
  // The control is parented before it is placed, so its twip coordinates are relative to that
  // page, frame or strip. The control is returned so a caption, text or enabled state can follow
  // in the same expression, as most calls below do.
  w.setParent(&parent);
  w.Place(left, top, width, height);
  w.show();  // shown with its container
  return w;
}

// Draws a line control from (x1, y1) to (x2, y2) in its container's twips, using the given border
// colour and width.
void putLine(LineCtl& l, QWidget& parent, double x1, double y1, double x2, double y2, int32_t colour, int width) {
  l.setParent(&parent);
  l.setBorderColor(colour);
  l.setBorderWidth(width);
  l.setCoords(x1, y1, x2, y2);
  l.show();
}

// A label with the single border that value read-outs have.
void framed(Label& l, int32_t back = vbWindowBackground) {
  // A box frame and an indent of 2 set read-outs apart from captions. The back defaults to the
  // window background; the phase tab passes pale green or pale cyan.
  l.setFrameShape(QFrame::Box);
  l.setBackColor(back);
  l.setIndent(2);
}

void colour(CommandButton& b, int32_t c) { b.setBackColor(c); }

QFont smallSerif() {
  QFont f;
  f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
  f.setPointSizeF(6.75);
  return f;
}

// Lamp colours, lit; a dark lamp shows the grey back.
constexpr int32_t kCouleursFeux[4] = {RGB(255, 50, 0), RGB(255, 200, 0), RGB(0, 255, 0), RGB(0, 250, 255)};
constexpr int32_t kFondFeux = RGB(80, 80, 80);
// Left positions, in twips, of the four lamps in the status strip, matched by index to
// kCouleursFeux.
constexpr double kXFeux[4] = {45, 240, 450, 645};

constexpr int32_t kVertCalcul = RGB(0, 255, 0);
constexpr int32_t kVertPale = RGB(192, 255, 192);
constexpr int32_t kVertMoyen = RGB(128, 255, 128);
constexpr int32_t kCyan = RGB(128, 255, 255);
constexpr int32_t kCyanPale = RGB(192, 255, 255);
constexpr int32_t kOrangePale = RGB(255, 224, 192);
constexpr int32_t kJaunePale = RGB(255, 255, 192);

// The window whose lamps and phase boxes the shared readers follow.
frmZEL* instance = nullptr;

}  // namespace

frmZEL::frmZEL() : HScroll1(Qt::Horizontal) {
  // Set first, so that the readers installed in Form_Load find this window. The destructor clears
  // it only while it still points here.
  instance = this;
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  QFont f;
  f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                 QStringLiteral("DejaVu Sans")});
  f.setPointSizeF(7.5);
  setFont(f);
  setCaption(QStringLiteral("Zelvanne"));

  menuBar_.setParent(this);
  body_.setParent(this);
  // The tab control and the status strip both live in body_; the menu bar stays outside it.
  SSTab1.setParent(&body_);
  SSTab1.Place(0, 0, 6735, 2775);
  SSTab1.addTab(&page0_, QStringLiteral("Image"));
  SSTab1.addTab(&page1_, QStringLiteral("Phases"));
  SSTab1.addTab(&page2_, QStringLiteral("Inertie"));
  SSTab1.addTab(&page3_, QStringLiteral("Intercepts"));

  construitOnglet0();
  construitOnglet1();
  construitOnglet2();
  construitOnglet3();
  construitBandeau();
  construitMenus();
  // Handlers are installed last, so the wiring modules find every control placed, every control
  // array filled and every menu entry in its submenu.
  installeGestionnaires();

  // The client area: menu bar on top (its height follows its captions), then
  // the designed 6735 x 3135 twips.
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->setMenuBar(&menuBar_);
  // The body is kept at a fixed size so the layout never stretches the twip-placed controls; the
  // stretch added below takes any extra height.
  body_.setFixedSize(TwipsToPixels(6750), TwipsToPixels(kHauteurUtile));
  disposition->addWidget(&body_, 0, Qt::AlignLeft | Qt::AlignTop);
  disposition->addStretch(1);
  // The outer size in twips; the layout fits the menu bar inside it.
  Move(0, 0, 6750, 3840);
  SSTab1.setTab(0);
  ChoisitLangue(false);  // French at design
}

frmZEL::~frmZEL() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------
void frmZEL::construitOnglet0() {
  QWidget& p = page0_;
  put(Label23, p, 60, 75, 480, 210).setCaption(QStringLiteral("image"));
  framed(put(LabelNomFichier, p, 560, 45, 3000, 240));
  put(Label27, p, 60, 345, 480, 210).setCaption(QStringLiteral("ZEL"));
  framed(put(lblFichierZEL, p, 560, 315, 3000, 240));
  put(Label11, p, 60, 615, 480, 210);
  put(txtTitre, p, 560, 585, 1800, 255);
  framed(put(LabelNomImage, p, 2420, 585, 1140, 240));

  put(Label2, p, 60, 945, 640, 210);
  framed(put(LabelColonnes, p, 720, 915, 680, 240));
  put(TextColonnes, p, 1460, 900, 960, 270);
  put(unité, p, 2480, 900, 760, 270);
  put(Label1, p, 60, 1260, 640, 210);
  framed(put(LabelLignes, p, 720, 1230, 680, 240));
  put(Label10, p, 1460, 1260, 600, 210);
  framed(put(lblEchelle, p, 2080, 1230, 1160, 240));
  put(Label33, p, 3300, 1260, 260, 210).setCaption(QStringLiteral("0"));
  // A grey rule separates the file fields from the four buttons below.
  putLine(Line4, p, 60, 1545, 3560, 1545, RGB(128, 128, 128), 1);

  put(Command7, p, 60, 1620, 1720, 285);
  put(Command4, p, 1840, 1620, 1720, 285);
  put(Command3, p, 60, 1935, 1720, 285);
  put(Command8, p, 1840, 1935, 1720, 285);
  // The four buttons share the small serif font.
  for (CommandButton* b : {&Command7, &Command4, &Command3, &Command8}) b->setFont(smallSerif());

  // Pixel read-out: image values and screen values.
  QFont serif = smallSerif();
  serif.setPointSizeF(8.25);
  put(Label30, p, 4020, 45, 460, 210).setCaption(QStringLiteral("image"));
  put(Label31, p, 4500, 45, 460, 210);
  Label* heads[5] = {&Label8, &Label9, &Label21, &Label20, &Label19};
  const char* headText[5] = {"Xi", "Yi", "Ri", "Vi", "Bi"};
  Label* image[5] = {&lblX, &lblY, &lblIr, &lblIv, &lblIb};
  Label* screen[5] = {&lblXw, &lblYw, &lblR, &lblV, &lblB};
  // Five rows, 240 twips apart starting at 285. Each row has a heading, the image value at 4020
  // and the screen value at 4500; e.g. the Ri row is at 285 + 480 = 765.
  for (int i = 0; i < 5; ++i) {
    double y = 285 + 240 * i;
    put(*heads[i], p, 3660, y, 340, 225).setCaption(QString::fromLatin1(headText[i]));
    heads[i]->setFont(serif);
    framed(put(*image[i], p, 4020, y, 460, 225));
    framed(put(*screen[i], p, 4500, y, 460, 225));
  }
  Label30.setFont(serif);
  Label31.setFont(serif);
  // Both buttons start disabled.
  put(Command9, p, 3660, 1560, 1300, 300).setEnabled(false);
  put(cmdFondBlanc, p, 3660, 1920, 1300, 300).setEnabled(false);

  // Tools of the image view.
  for (int k = 0; k < 4; ++k) {
    // Option2 indexes the member storage Option2_ from 0 to 3, one row each, 240 twips apart.
    Option2.add(k, &Option2_[k]);
    put(Option2_[k], p, 5040, 45 + 240 * k, 1000, 225);
  }
  ApplyForeColor(&Option2_[3], RGB(0, 0, 255));
  // Tool 0 is the starting choice.
  Option2(0).setValueSilently(true);
  put(Shape8, p, 6080, 45, 560, 300);
  Shape8.setFillStyle(kFillSolid);
  Shape8.setFillColor(0);
  put(Command11, p, 6080, 405, 560, 300).setEnabled(false);
  put(Combo2, p, 5040, 1065, 560, 270);
  putLine(Line3, p, 5700, 1200, 6600, 1200, 0, 1);
  // Line1 lies exactly over Line3 and starts hidden.
  putLine(Line1, p, 5700, 1200, 6600, 1200, 0, 1);
  Line1.hide();
  put(Command6, p, 5040, 1395, 700, 300).setEnabled(false);
  put(Combo1, p, 5800, 1410, 840, 270);
  put(Command5, p, 5040, 1755, 700, 300).setEnabled(false);
  put(txtDétail, p, 5800, 1770, 500, 270).setText(QStringLiteral("10"));
  // Placed and disabled, but hidden from the start.
  put(Command12, p, 5040, 2115, 700, 240).setEnabled(false);
  Command12.hide();
}

// ---------------------------------------------------------------------------
void frmZEL::construitOnglet1() {
  QWidget& p = page1_;
  put(TextEch, p, 60, 45, 300, 270).setText(QStringLiteral("1"));
  // lblUnité has two members: index 0 sits on this tab and index 1 on the inertia tab.
  lblUnité.add(0, &lblUnité_[0]);
  lblUnité.add(1, &lblUnité_[1]);
  put(lblUnité(0), p, 380, 75, 280, 210).setCaption(QStringLiteral("pxl"));
  put(Command14, p, 680, 45, 520, 270).setFont(smallSerif());
  put(Label6, p, 1220, 75, 560, 210).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  put(Combo4, p, 1800, 45, 580, 270);
  put(Label5, p, 2460, 75, 860, 210).setAlignment(Qt::AlignCenter);
  put(Label3, p, 3380, 75, 860, 210).setAlignment(Qt::AlignCenter);
  put(Check4, p, 4300, 60, 960, 240).setEnabled(false);
  put(Check3, p, 5260, 60, 1400, 240).setEnabled(false);

  // Eight phase rows, lettered A to H, 240 twips apart starting at 360. Only phase A starts
  // ticked, enabled, black and named "phase A". The other seven start unticked, disabled and
  // white.
  for (int k = 0; k < 8; ++k) {
    double y = 360 + 240 * k;
    chkPhase.add(k, &chkPhase_[k]);
    txtPhase.add(k, &txtPhase_[k]);
    cmdPhaseC.add(k, &cmdPhaseC_[k]);
    cmdPhase.add(k, &cmdPhase_[k]);
    LabelObjets.add(k, &LabelObjets_[k]);
    LabelMode.add(k, &LabelMode_[k]);
    LabelModeI.add(k, &LabelModeI_[k]);
    put(chkPhase(k), p, 45, y, 435, 225).setCaption(QString(QChar('A' + k)));
    chkPhase(k).setValueSilently(k == 0 ? 1 : 0);
    chkPhase(k).setEnabled(k == 0);
    put(txtPhase(k), p, 480, y, 1260, 225);
    put(cmdPhaseC(k), p, 1800, y, 270, 225);
    colour(cmdPhaseC(k), k == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    put(cmdPhase(k), p, 2100, y, 270, 225).setCaption(QStringLiteral("<"));
    // The objects and mode read-outs are pale green; the last column is pale cyan.
    framed(put(LabelObjets(k), p, 2460, y, 860, 225), kVertPale);
    framed(put(LabelMode(k), p, 3380, y, 860, 225), kVertPale);
    framed(put(LabelModeI(k), p, 4300, y, 860, 225), kCyanPale);
  }
  txtPhase(0).setText(QStringLiteral("phase A"));

  // Frame1 holds the seven staining options and Check2, and starts hidden.
  put(Frame1, p, 5240, 330, 1420, 1950);
  for (int k = 0; k < 7; ++k) {
    Option1.add(k, &Option1_[k]);
    put(Option1_[k], Frame1, 90, 195 + 240 * k, 1020, 225);
    Option1_[k].actsOnMouseDownOnly = true;  // staining acts on the left press only
  }
  Option1(0).setValueSilently(true);
  put(Check2, Frame1, 1140, 435, 240, 225);
  Frame1.hide();
}

// ---------------------------------------------------------------------------
void frmZEL::construitOnglet2() {
  QWidget& p = page2_;
  QFont serif = smallSerif();
  put(CmdB16, p, 60, 45, 1100, 480);
  // The bright green marks CmdB16, the one button on this tab enabled at start.
  colour(CmdB16, kVertCalcul);
  put(cmdSynth, p, 60, 585, 1100, 255).setCaption(QStringLiteral(">> Triaxelid"));
  put(CmdB11, p, 60, 855, 1100, 255);
  colour(CmdB11, kVertPale);

  // Figure rows: mean shape, mean tensor, rose and Rf/phi.
  put(CmdB1, p, 1220, 45, 1260, 255);
  put(CmdB6, p, 2500, 45, 380, 255);
  put(CmdB61, p, 2900, 45, 380, 255);
  put(CmdB8, p, 1220, 315, 1260, 255);
  put(CmdB9, p, 2500, 315, 380, 255);
  put(CmdB91, p, 2900, 315, 380, 255);
  // Green shades group the figure rows: pale for the first row, middle for the second.
  for (CommandButton* b : {&CmdB1, &CmdB6, &CmdB61}) colour(*b, kVertPale);
  for (CommandButton* b : {&CmdB8, &CmdB9, &CmdB91}) colour(*b, kVertMoyen);
  put(CmdB2, p, 1220, 585, 1400, 255);
  colour(CmdB2, kOrangePale);
  put(cmbRoseDirDL, p, 2640, 585, 640, 255);
  put(CmdB3, p, 1220, 855, 520, 255);
  colour(CmdB3, kJaunePale);
  put(ComboRfPhi, p, 1760, 855, 880, 255);
  // Tensor is index 0 and starts selected; Box is index 1.
  ComboRfPhi.AddItem(QStringLiteral("Tensor"));
  ComboRfPhi.AddItem(QStringLiteral("Box"));
  ComboRfPhi.setListIndex(0);
  put(chkRfm1, p, 2650, 870, 590, 225).setCaption(QStringLiteral("Rf-1"));
  put(chkRfRose, p, 3240, 870, 590, 225).setCaption(QStringLiteral("rose"));
  chkRfm1.setValueSilently(1);
  chkRfRose.setValueSilently(1);

  // Result and tool buttons.
  put(Command10, p, 3830, 45, 1500, 255);
  put(CmdB20, p, 3830, 315, 1500, 255);
  put(CmdB19, p, 3830, 585, 900, 255);
  put(CmdB18, p, 4750, 585, 580, 255);
  put(Command2, p, 3830, 855, 900, 255);
  put(CmdB17, p, 4750, 855, 580, 255);
  put(CmdB10, p, 3830, 1125, 900, 255).setCaption(QStringLiteral("--> image"));
  put(cmdB100, p, 4750, 1125, 580, 255).setCaption(QStringLiteral("wmf"));
  for (CommandButton* b : {&Command10, &CmdB20, &CmdB19, &CmdB18, &Command2, &CmdB17, &CmdB10, &cmdB100}) {
    colour(*b, kVertPale);
    b->setFont(serif);
  }
  // Every other button on this tab starts disabled, and so does ComboRfPhi.
  for (CommandButton* b : {&cmdSynth, &CmdB11, &CmdB1, &CmdB6, &CmdB61, &CmdB8, &CmdB9, &CmdB91, &CmdB2, &CmdB3,
                           &Command10, &CmdB18, &CmdB20, &CmdB19, &Command2, &CmdB17, &CmdB10, &cmdB100})
    b->setEnabled(false);
  ComboRfPhi.setEnabled(false);

  // Drawing options.
  chkTensorDir.add(0, &chkTensorDir_[0]);
  chkTensorDir.add(1, &chkTensorDir_[1]);
  put(chkTensor, p, 5400, 45, 800, 225);
  put(chkTensorDir(0), p, 6220, 45, 440, 225).setCaption(QStringLiteral("a"));
  put(chkEllipse, p, 5400, 285, 800, 225);
  put(chkTensorDir(1), p, 6220, 285, 440, 225).setCaption(QStringLiteral("b"));
  put(chkBox, p, 5400, 525, 800, 225);
  put(chkCircle, p, 5400, 765, 800, 225);
  // All six drawing options start ticked.
  for (CheckBox* c : {&chkTensor, &chkEllipse, &chkBox, &chkCircle, &chkTensorDir(0), &chkTensorDir(1)})
    c->setValueSilently(1);
  put(Slider1, p, 5400, 1020, 820, 255);
  // A factor from 1 to 10, moving one step per page, shown as "× 1" at start.
  Slider1.setRange(1, 10);
  Slider1.setPageStep(1);
  Slider1.setValue(1);
  put(Label4, p, 6240, 1035, 420, 210).setCaption(QString::fromUtf8("× 1"));
  put(cmbLigne, p, 5400, 1320, 560, 255);
  putLine(Line2, p, 6020, 1447, 6640, 1447, 0, 1);
  put(TextEchGr, p, 5400, 1620, 560, 255).setText(QStringLiteral("1"));
  put(lblUnité(1), p, 6020, 1650, 600, 210).setCaption(QStringLiteral("pxl"));
  put(Label12, p, 5400, 1905, 460, 210).setCaption(QStringLiteral("phase"));
  framed(put(lblP, p, 5880, 1890, 440, 225));
  framed(put(lblPcouleur, p, 6340, 1890, 300, 225));

  // Rose options and sub-populations.
  put(Frame2, p, 60, 1140, 3700, 900);
  ApplyBackColor(&Frame2, kOrangePale);
  put(LabelB5, Frame2, 60, 210, 930, 210);
  put(cmbStepAngle, Frame2, 1000, 180, 580, 255);
  put(Combo3, Frame2, 1600, 180, 610, 255);
  put(chkHisto, Frame2, 2230, 195, 640, 225).setCaption(QStringLiteral("histo"));
  put(chkFiltrage, Frame2, 2890, 195, 700, 225).setCaption(QStringLiteral("filtre"));
  put(HScroll1, Frame2, 60, 465, 1000, 210);
  // A range of 7 to 90 starting at 15, matching the "15°" read-out set just below.
  HScroll1.setRange(7, 90);
  HScroll1.setPageStep(10);
  HScroll1.setValue(15);
  framed(put(lbltxtK, Frame2, 1080, 450, 440, 225));
  lbltxtK.setCaption(QString::fromUtf8("15°"));
  put(CheckB1, Frame2, 1580, 450, 1900, 225);
  put(chkPop1, Frame2, 60, 675, 800, 210);
  put(chkPop2, Frame2, 900, 675, 700, 210);
  // All five boxes start ticked, and the whole frame starts hidden.
  for (CheckBox* c : {&chkHisto, &chkFiltrage, &CheckB1, &chkPop1, &chkPop2}) c->setValueSilently(1);
  Frame2.hide();

  // Axis orientation and the selected-object read-out.
  put(Label13, p, 60, 2115, 1480, 210);
  put(chkXY, p, 1560, 2100, 420, 225).setCaption(QStringLiteral("X"));
  // The X box is red, followed by the arrow captions for the axis directions.
  ApplyForeColor(&chkXY, RGB(255, 0, 0));
  put(Label28, p, 1980, 2100, 180, 225).setCaption(QString::fromUtf8("→"));
  put(txtXo, p, 2180, 2085, 420, 255).setText(QStringLiteral("0"));
  put(Label15, p, 2620, 2115, 150, 210).setCaption(QStringLiteral("Y"));
  put(Label14, p, 2780, 2100, 180, 225).setCaption(QString::fromUtf8("↓"));
  put(cmbYo, p, 2980, 2085, 700, 255);
  put(Label22, p, 3760, 2115, 540, 210);
  framed(put(lblNo, p, 4320, 2100, 480, 225));
  put(Label29, p, 4820, 2115, 120, 210).setCaption(QStringLiteral("r"));
  framed(put(lblObjR, p, 4960, 2100, 440, 225));
  put(Label32, p, 5420, 2115, 420, 210).setCaption(QStringLiteral("angle"));
  framed(put(lblObjAngle, p, 5860, 2100, 600, 225));
}

// ---------------------------------------------------------------------------
void frmZEL::construitOnglet3() {
  QWidget& p = page3_;
  put(Frame5, p, 60, 45, 3900, 2280);
  QFont titre;
  titre.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
  titre.setPointSizeF(9.75);
  titre.setBold(true);
  Frame5.setFont(titre);
  QFont normal = font();
  normal.setBold(false);
  normal.setPointSizeF(7.5);
  put(LabelC1, Frame5, 120, 345, 1080, 210);
  // The angular step defaults to 9.
  put(txtPasAngulaire, Frame5, 1260, 315, 640, 270).setText(QStringLiteral("9"));
  put(LabelC2, Frame5, 120, 705, 1080, 210);
  put(ComboC3, Frame5, 1260, 675, 640, 270);
  put(LabelC3, Frame5, 120, 1065, 1080, 210).setCaption(QStringLiteral("filtrage"));
  put(ComboC1, Frame5, 1260, 1035, 640, 270);
  ComboC1.setToolTipText(QStringLiteral("=> 10"));
  put(ComboPasCSD, Frame5, 1260, 1395, 640, 270);
  put(CmdC1, Frame5, 2040, 300, 1740, 420);
  put(CmdC2, Frame5, 2040, 780, 1740, 300).setCaption(QStringLiteral("Fourier + Roses"));
  put(CmdC3, Frame5, 2040, 1140, 1740, 300);
  put(CmdC5, Frame5, 2040, 1500, 1740, 300);
  colour(CmdC1, kCyan);
  // CmdC1 alone stays enabled; the other three are pale cyan and disabled.
  for (CommandButton* b : {&CmdC2, &CmdC3, &CmdC5}) {
    colour(*b, kCyanPale);
    b->setEnabled(false);
  }
  put(chkTrame, Frame5, 120, 1920, 3660, 240);
  // Each direct child of Frame5 gets the plain 7.5-point font, so only the frame's own title stays
  // bold at 9.75 points.
  for (QWidget* w : Frame5.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setFont(normal);

  put(Frame4, p, 4020, 45, 2640, 2280);
  put(txtTopImg, Frame4, 1020, 240, 600, 255);
  put(txtLeftImg, Frame4, 90, 720, 600, 255);
  put(txtRightImg, Frame4, 1950, 720, 600, 255);
  put(txtBottomImg, Frame4, 1020, 1200, 600, 255);
  // All four margins start at 0.
  for (TextBox* t : {&txtLeftImg, &txtTopImg, &txtRightImg, &txtBottomImg}) t->setText(QStringLiteral("0"));
  put(Shape10, Frame4, 720, 540, 1200, 620);
  Shape10.setFillStyle(kFillSolid);
  // A white rectangle framing a red-bordered inner one, with "x y" at its corner.
  Shape10.setFillColor(RGB(255, 255, 255));
  put(Shape12, Frame4, 840, 620, 960, 460);
  Shape12.setBorderColor(RGB(255, 0, 0));
  put(Label25, Frame4, 760, 560, 300, 180).setCaption(QStringLiteral("x y"));
  put(CmdC4, Frame4, 90, 1560, 600, 300);
  put(Command1, Frame4, 720, 1560, 900, 300);
  put(CmdC6, Frame4, 90, 1920, 2460, 300);
}

// ---------------------------------------------------------------------------
void frmZEL::construitBandeau() {
  QWidget& p = body_;
  // A black strip 375 twips high along the bottom of the body, beneath the tabs.
  put(Shape6, p, 0, 2760, 6735, 375);
  Shape6.setFillStyle(kFillSolid);
  Shape6.setFillColor(0);
  // Each lamp is filled with its own colour. AfficheFeu switches between solid fill (lit) and
  // transparent fill (dark, showing the grey back). The current state from FeuAllume is drawn at
  // once, so a lamp lit before this window exists shows lit.
  for (int k = 0; k < 4; ++k) {
    Feu.add(k, &Feu_[k]);
    put(Feu(k), p, kXFeux[k], 2820, 165, 255);
    Feu(k).kind = kShapeCircle;
    Feu(k).setFillColor(kCouleursFeux[k]);
    ApplyBackColor(&Feu(k), kFondFeux);
    AfficheFeu(k, FeuAllume(k));
  }
  put(Shape1, p, 900, 2805, 600, 285);
  Shape1.setFillStyle(kFillSolid);
  Shape1.setFillColor(RGB(255, 255, 255));
  put(Shape2, p, 1080, 2865, 240, 165);
  Shape2.kind = kShapeOval;
  Shape2.setFillStyle(kFillSolid);
  Shape2.setFillColor(0);
  put(Shape3, p, 1620, 2880, 300, 135).setBorderColor(RGB(128, 128, 128));
  put(Shape4v, p, 1980, 2880, 300, 135).setBorderColor(RGB(0, 160, 0));
  put(Shape8b, p, 2340, 2880, 300, 135).setBorderColor(RGB(0, 0, 200));
  put(Picture1, p, 2760, 2820, 2250, 255);
  Picture1.setPixelSize(Picture1.width(), Picture1.height());  // the picture exists before the window shows
  Picture1.setBackColor(RGB(128, 128, 128));
  Picture1.Cls();
  // White on black to match the strip, ticked at start.
  put(chkPal, p, 5040, 2820, 1000, 255).setCaption(QStringLiteral("palette"));
  ApplyForeColor(&chkPal, RGB(255, 255, 255));
  ApplyBackColor(&chkPal, 0);
  chkPal.setValueSilently(1);
}

// ---------------------------------------------------------------------------
void frmZEL::construitMenus() {
  // Creates the submenu, owned by the menu bar, and attaches m to the bar when parentMenu is null,
  // otherwise to that menu. Returns the submenu so entries can be added to it.
  auto heading = [this](Menu& m, QWidget* parentMenu) {
    auto* q = new QMenu(&menuBar_);
    m.setMenu(q);
    m.submenu = q;
    if (parentMenu == nullptr) menuBar_.addAction(&m);
    else parentMenu->addAction(&m);
    return q;
  };
  // Turns m into a separator and adds it to the menu it belongs to.
  auto separator = [](Menu& m, QMenu* in) {
    m.setSeparator(true);
    in->addAction(&m);
  };

  QMenu* fichier = heading(mnuFichier, nullptr);
  fichier->setSeparatorsCollapsible(true);  // no double rule while no recent entry shows
  for (Menu* m : {&mnuOuvrir, &mnuEnregistrer, &mnuEnregistrerPal}) fichier->addAction(m);
  separator(mnuFilebar0, fichier);
  fichier->addAction(&mnuOuvrirZEL);
  fichier->addAction(&mnuEnregistrerZEL);
  separator(mnuFilebar1, fichier);
  // Eleven recent-file entries, mnuF(0) to mnuF(10), each hidden until something shows it.
  Menu* recents[11] = {&mnuF0, &mnuF1, &mnuF2, &mnuF3, &mnuF4, &mnuF5, &mnuF6, &mnuF7, &mnuF8, &mnuF9, &mnuF10};
  for (int k = 0; k <= 10; ++k) {
    mnuF.add(k, recents[k]);
    fichier->addAction(recents[k]);
    recents[k]->setVisible(false);
  }
  separator(mnuFilebar2, fichier);
  fichier->addAction(&mnuImprimante);
  fichier->addAction(&mnuNB);
  fichier->addAction(&mnuQuitter);
  mnuNB.setCheckable(true);
  mnuEnregistrerPal.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  mnuOuvrirZEL.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuEnregistrerZEL.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuQuitter.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* pre = heading(mnuPrétraitement, nullptr);
  pre->addAction(&mnuInversion);
  mnuInversion.setCaption(QStringLiteral("Inver&sion"));
  QMenu* canaux = heading(mnuCanaux, pre);
  for (Menu* m : {&mnuCGris, &mnuCRouge, &mnuCVert, &mnuCBleu, &mnuCJaune, &mnuCCyan, &mnuCMagenta}) canaux->addAction(m);
  QMenu* indices = heading(mnuIndices, pre);
  for (Menu* m : {&mnuIndiceR, &mnuIndiceV, &mnuIndiceB, &mnuIndiceJ, &mnuIndiceC, &mnuIndiceM}) indices->addAction(m);
  QMenu* seuils = heading(mnuSeuillage, pre);
  for (Menu* m : {&mnuSeuilGris, &mnuSeuilNB, &mnuSeuilR, &mnuSeuilV, &mnuSeuilB}) seuils->addAction(m);
  for (Menu* m : {&mnuDensité3, &mnuDensité5, &mnuTrous, &mnuObjetsCoupés}) pre->addAction(m);
  QMenu* morpho = heading(mnuFiltrage, pre);
  for (Menu* m : {&mnuErosion, &mnuDilatation, &mnuOuverture, &mnuFermeture}) morpho->addAction(m);

  QMenu* exemples = heading(mnuExemples, nullptr);
  for (Menu* m : {&mnuEx1, &mnuEx2, &mnuEx3, &mnuEx4}) exemples->addAction(m);
  separator(mnuVide, exemples);
  for (Menu* m : {&mnuEx5, &mnuEx6, &mnuEx7, &mnuEx8}) exemples->addAction(m);
  mnuEx1.setCaption(QStringLiteral("2 &ellipses 1 rectangle"));
  mnuEx5.setCaption(QStringLiteral("&Quartzite (sample image)"));
  mnuEx6.setCaption(QStringLiteral("&Oolites (sample image)"));
  mnuEx7.setCaption(QStringLiteral("OPX &Bushveld (sample image)"));
  mnuEx8.setCaption(QStringLiteral("&Plagioclases (sample image)"));

  QMenu* options = heading(mnuOptions, nullptr);
  options->addAction(&mnuEnglish);
  options->addAction(&mnuFrançais);
  mnuEnglish.setCaption(QStringLiteral("&English"));
  mnuFrançais.setCaption(QString::fromUtf8("&Français"));
  separator(mnuVideO1, options);
  options->addAction(&mnuTexteLégendé);
  mnuTexteLégendé.setChecked_(true);
  // The window-size submenu starts with the middle size checked.
  QMenu* tailles = heading(mnuLargeWindow, options);
  for (Menu* m : {&mnuWindowP, &mnuWindowM, &mnuWindowG}) {
    tailles->addAction(m);
    m->setChecked_(m == &mnuWindowM);
  }

  QMenu* aide = heading(mnuAide, nullptr);
  for (Menu* m : {&mnuMenu, &mnuTheorie, &mnuContact}) aide->addAction(m);
}

// ---------------------------------------------------------------------------
void frmZEL::installeGestionnaires() {
  BranchePretraitement(*this);
  // ChoisitLangue sets the two check marks and the shared language flag; AppliqueLangue then
  // applies the captions.
  mnuEnglish.Click = [this] {
    ChoisitLangue(true);
    AppliqueLangue();
  };
  mnuFrançais.Click = [this] {
    ChoisitLangue(false);
    AppliqueLangue();
  };
  mnuContact.Click = [] {
    frmContact& c = form<frmContact>();
    c.Show();
    c.Refresh();
  };
  // Quitting unloads this window, which runs Form_Unload and therefore ArretZEL.
  mnuQuitter.Click = [this] { Unload(); };
  BrancheFigures(*this);
  BrancheImages(*this);
  BrancheOnglets(*this);
  BrancheIntercepts(*this);
  InstalleCommandesObjets(*this);
  InstalleTableau(*this);
  BrancheGranulometrie(*this);
  BrancheMorphologie(*this);
  BrancheCentreCentre(*this);
  BrancheAideEtPage(*this);
  InstalleExportTriaxelid(*this);
  BrancheCommandesFenetre(*this);
}

void frmZEL::ChoisitLangue(bool anglais) {
  mnuEnglish.setChecked_(anglais);
  mnuFrançais.setChecked_(!anglais);
  SetAnglais(anglais);
}

void frmZEL::AfficheFeu(int k, bool lit) {
  // An index with no lamp is ignored, e.g. AfficheFeu(4, true) does nothing.
  if (!Feu.has(k)) return;
  Feu(k).setFillStyle(lit ? kFillSolid : kFillTransparent);
}

void frmZEL::Form_Load() {
  SetMainForm(this);
  // Lamp changes made elsewhere redraw lamp k here; with no window the change is dropped.
  SetFeuListener([](int k, bool lit) {
    if (instance) instance->AfficheFeu(k, lit);
  });
  SetPhaseBoxReader([](int slot) {
    // Slot k counts only when chkPhase(k) is both enabled and ticked. At start, slot 0 gives true
    // and slot 1 false; a slot outside 0..7 always gives false.
    if (!instance || slot < 0 || slot > 7) return false;
    CheckBox& c = instance->chkPhase(slot);
    return c.Enabled() && c.Value() == 1;
  });
  SetBandePalette(&Picture1);
  // With no window the palette counts as on.
  SetLecteurPalette([] { return instance ? instance->chkPal.Value() == 1 : true; });
  chkPal.Click = [] { ChoixLUT(); };
  // A figure never starts another: ticking both population boxes runs nothing.
  SetControlesPopulation({[] { return instance ? instance->chkPop1.Value() : 1; },
                          [] { return instance ? instance->chkPop2.Value() : 1; },
                          [] {
                            // The reset callback ticks both boxes again without running their
                            // handlers, then repaints.
                            if (!instance) return;
                            instance->chkPop1.setValueSilently(1);
                            instance->chkPop2.setValueSilently(1);
                            instance->Refresh();
                          }});
  // Start-up runs last, once every reader and listener points at this window.
  DemarrageZEL(*this);
}

// Unloading the window runs the program's stop routine on it.
void frmZEL::Form_Unload() { ArretZEL(*this); }

}  // namespace zel
