#pragma once
// The main window: menu bar, four tabs (image, phases, object analysis,
// intercepts) and the status strip with the four lamps. Its controls are the
// settings every subsystem reads; other modules assign their handlers to
// these members (form<frmZEL>().CmdB16.Click = ...). Positions are in twips
// of the client area below the menu bar.
// This header is what the main window shows of itself, placed below every
// subsystem so that any of them may read its controls; the window is built,
// and its handlers installed, in app/ (app/frmZEL.cpp, app/wiring/).
// Its load routine is the start-up of the whole program (app/startup.h): the
// first touch of form<frmZEL>() chooses the language from the locale and shows
// the information window; tests pick French with SetEnvironnementDemarrage.
#include <QMenuBar>
#include <QWidget>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

namespace zel {

class frmZEL : public Form {
 public:
  frmZEL();
  ~frmZEL() override;

  void Form_Load() override;
  void Form_Unload() override;

  // Containers come first: members are destroyed in reverse order, so every
  // control leaves its container before the container goes.
 private:
  QMenuBar menuBar_;
  QWidget body_;

 public:
  TabStrip SSTab1;

 private:
  QWidget page0_, page1_, page2_, page3_;

 public:
  Frame Frame1, Frame2, Frame4, Frame5;

 private:
  CheckBox chkPhase_[8];
  TextBox txtPhase_[8];
  CommandButton cmdPhaseC_[8], cmdPhase_[8];
  Label LabelObjets_[8], LabelMode_[8], LabelModeI_[8];
  OptionButton Option1_[7], Option2_[4];
  Label lblUnité_[2];
  CheckBox chkTensorDir_[2];
  Shape Feu_[4];

 public:
  // Tab 0 "Image": file names, size and scale, pixel read-out, tools.
  Label Label23, LabelNomFichier, Label27, lblFichierZEL, Label11, LabelNomImage, Label33;
  TextBox txtTitre;
  Label Label2, LabelColonnes, Label1, LabelLignes, Label10, lblEchelle;
  TextBox TextColonnes;
  ComboBox unité;
  Label Label30, Label31, Label8, Label9, lblX, lblY, lblXw, lblYw;
  Label Label21, Label20, Label19, lblIr, lblIv, lblIb, lblR, lblV, lblB;
  ControlArray<OptionButton> Option2;  // (0..3) mouse tool of the image view
  Shape Shape8;                        // paint colour
  CommandButton Command11, cmdFondBlanc, Command9, Command6, Command5, Command12;
  CommandButton Command3, Command8, Command7, Command4;
  ComboBox Combo1, Combo2;
  LineCtl Line3, Line1, Line4;
  TextBox txtDétail;

  // Tab 1 "Phases": eight phase rows A..H, mask, corrections, staining.
  ControlArray<CheckBox> chkPhase;        // (0..7)
  ControlArray<TextBox> txtPhase;         // (0..7)
  ControlArray<CommandButton> cmdPhaseC;  // (0..7) phase colour
  ControlArray<CommandButton> cmdPhase;   // (0..7) "<"
  ControlArray<Label> LabelObjets, LabelMode, LabelModeI;  // (0..7)
  Label Label5, Label3, Label6;
  ComboBox Combo4;
  CheckBox Check4, Check3, Check2;
  ControlArray<OptionButton> Option1;  // (0..6) staining modes, in Frame1
  TextBox TextEch;
  ControlArray<Label> lblUnité;  // (0) tab 1, (1) tab 2
  CommandButton Command14;

  // Tab 2 "Inertie": "Calcul", figures, drawing options, rose and Rf/phi
  // options, axis orientation, selected-object read-out.
  CommandButton CmdB16, cmdSynth, CmdB11, CmdB1, CmdB6, CmdB61, CmdB8, CmdB9, CmdB91, CmdB2, CmdB3;
  ComboBox cmbRoseDirDL, ComboRfPhi;
  CheckBox chkRfm1, chkRfRose;
  CommandButton Command10, CmdB18, CmdB20, CmdB19, Command2, CmdB17, CmdB10, cmdB100;
  CheckBox chkTensor, chkEllipse, chkBox, chkCircle;
  ControlArray<CheckBox> chkTensorDir;  // (0) long axis, (1) short axis
  Slider Slider1;
  Label Label4;
  ComboBox cmbLigne;
  LineCtl Line2;
  TextBox TextEchGr;
  Label LabelB5;  // Frame2 from here to chkPop2
  ComboBox cmbStepAngle, Combo3;
  CheckBox chkHisto, chkFiltrage, CheckB1, chkPop1, chkPop2;
  ScrollBar HScroll1;
  Label lbltxtK;
  Label Label13, Label28, Label14, Label15;
  CheckBox chkXY;
  TextBox txtXo;
  ComboBox cmbYo;
  Label Label22, lblNo, Label29, lblObjR, Label32, lblObjAngle, Label12, lblP, lblPcouleur;

  // Tab 3 "Intercepts": counting (Frame5) and measuring window (Frame4).
  Label LabelC1, LabelC2, LabelC3;
  TextBox txtPasAngulaire;
  ComboBox ComboC3, ComboC1, ComboPasCSD;
  CommandButton CmdC1, CmdC2, CmdC3, CmdC5;
  CheckBox chkTrame;
  TextBox txtLeftImg, txtTopImg, txtRightImg, txtBottomImg;
  Shape Shape10, Shape12;
  Label Label25;
  CommandButton CmdC4, Command1, CmdC6;

  // Status strip.
  Shape Shape6;                // black band
  ControlArray<Shape> Feu;     // (0..3) red, orange, green, cyan
  Shape Shape1, Shape2;        // eraser colour; colour under the mouse
  Shape Shape3, Shape4v, Shape8b;
  PictureBox Picture1;         // palette bar
  CheckBox chkPal;

  // The common dialog shared by the file, colour and printer commands.
  CommonDialog CDg1;

  // Menus. A heading item carries its submenu.
  Menu mnuFichier, mnuOuvrir, mnuEnregistrer, mnuEnregistrerPal, mnuFilebar0, mnuOuvrirZEL,
      mnuEnregistrerZEL, mnuFilebar1;
  Menu mnuF0, mnuF1, mnuF2, mnuF3, mnuF4, mnuF5, mnuF6, mnuF7, mnuF8, mnuF9, mnuF10;
  ControlArray<Menu> mnuF;  // the same eleven recent entries by number (0..10)
  Menu mnuFilebar2, mnuImprimante, mnuNB, mnuQuitter;
  Menu mnuPrétraitement, mnuInversion, mnuCanaux, mnuCGris, mnuCRouge, mnuCVert, mnuCBleu, mnuCJaune,
      mnuCCyan, mnuCMagenta, mnuIndices, mnuIndiceR, mnuIndiceV, mnuIndiceB, mnuIndiceJ, mnuIndiceC,
      mnuIndiceM, mnuSeuillage, mnuSeuilGris, mnuSeuilNB, mnuSeuilR, mnuSeuilV, mnuSeuilB, mnuDensité3,
      mnuDensité5, mnuTrous, mnuObjetsCoupés, mnuFiltrage, mnuErosion, mnuDilatation, mnuOuverture,
      mnuFermeture;
  Menu mnuExemples, mnuEx1, mnuEx2, mnuEx3, mnuEx4, mnuVide, mnuEx5, mnuEx6, mnuEx7, mnuEx8;
  Menu mnuOptions, mnuEnglish, mnuFrançais, mnuVideO1, mnuTexteLégendé, mnuLargeWindow, mnuWindowP,
      mnuWindowM, mnuWindowG;
  Menu mnuAide, mnuMenu, mnuTheorie, mnuContact;

  // Sets both language check marks and the language flag; captions nothing.
  void ChoisitLangue(bool anglais);
  // Shows lamp k (0..3) lit or dark.
  void AfficheFeu(int k, bool lit);
  // The menu bar (tests read its layout).
  QMenuBar& BarreMenus() { return menuBar_; }
  // Height in twips of the client area the controls need below the menu bar.
  static constexpr double kHauteurUtile = 3135;

 private:
  void construitOnglet0();
  void construitOnglet1();
  void construitOnglet2();
  void construitOnglet3();
  void construitBandeau();
  void construitMenus();
  void installeGestionnaires();
};

// The main window when it is loaded; never loads it.
inline frmZEL* principale() { return isLoaded<frmZEL>() ? &form<frmZEL>() : nullptr; }

}  // namespace zel
