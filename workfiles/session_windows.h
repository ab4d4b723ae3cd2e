#pragma once
// What the session writer and reader take from and give back to the windows:
// the values of the controls (main window, grain-size window) and the
// settings of other subsystems that the file keeps, and the calls into the
// windows that a reading makes, in the order of the reading. The main window
// installs its own implementation; until then a plain store keeps the values.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/dialogs.h"

namespace zel {

struct SessionSettings {
  // Main window, image tab and status strip.
  QString unite = QStringLiteral("cm");  // text of the unit box `unité`
  int uniteIndex = 2;                    // its list index
  QString TextEch;                       // scale-bar length as typed
  QString LabelNomImage, LabelNomFichier, lblFichierZEL;
  QString TextColonnes;                  // image width in user units
  QString LabelColonnes, LabelLignes, lblEchelle, Label33;
  QString txtTitre;
  // Phase rows A..H: name, check box enabled/ticked, colour button face and tooltip.
  std::array<QString, 8> txtPhase;
  std::array<bool, 8> chkPhaseEnabled{}, chkPhaseChecked{};
  std::array<int32_t, 8> cmdPhaseCColour{};
  std::array<QString, 8> cmdPhaseCTip;
  // Margins txtTopImg, txtBottomImg, txtLeftImg, txtRightImg.
  std::array<QString, 4> marges{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  bool chkXY = false;
  QString txtXo = QStringLiteral("0");
  int cmbYo = 0;
  // Objects: mask phase list, "grain moy", "+ bordures", modal-fraction labels.
  int Combo4 = 0;
  bool Check3 = false, Check4 = false;
  std::array<QString, 8> LabelMode, LabelObjets, LabelModeI;
  // Intercepts tab.
  QString txtPasAngulaire = QStringLiteral("5");
  int ComboC3 = 0;      // scan-line spacing - 1
  int ComboC1 = 2;      // counting filter 6, 8, 10
  int ComboPasCSD = 1;  // class width 2, 4 .. 28
  bool chkTrame = false;
  bool interceptButtons = false;  // CmdC2, CmdC3, CmdC5 enabled
  // Grain-size window frmTabCSD.
  QString txtClassMin, txtClassMax, txtClassMinI, txtClassMaxI;
  QString tabCsdPasCSD = QStringLiteral("4");  // text of its class-width list
  // Settings of other subsystems kept in the file.
  int32_t CSDsampling = 0, CSDHcm = 0;
};

class SessionWindows {
 public:
  virtual ~SessionWindows() = default;
  // The current values (the writer's sources; the reader starts from them).
  virtual SessionSettings read() = 0;
  // Writer: the counting-filter list has no selection; select its entry 0.
  virtual void selectDefaultFilter() = 0;
  // The main window's common dialog.
  virtual CommonDialog& dialog() = 0;

  // Reader, once the whole file has been read and checked, in this order.
  // Unloads the result windows, grain-size window short and hidden.
  virtual void closeWindows() = 0;
  // Selects the unit box entry; its handler runs.
  virtual void selectUnit(int listIndex) = 0;
  // Scale, names, sizes, width, title, phases, margins, axis; staining "aucune";
  // the image commands and result buttons enabled.
  virtual void applyImage(const SessionSettings& s) = 0;
  // Sets up and shows the image view for the new image (main window shown).
  virtual void showImage() = 0;
  // Mask list (entry 0 first), Check3, Check4, the three label rows, the
  // objects' regression bounds, the grain-size settings.
  virtual void applyObjects(const SessionSettings& s) = 0;
  // The object table is in place: centre-to-centre set-up, colours by phase.
  virtual void objectsLoaded() = 0;
  // No intercept counts: CmdC2, CmdC3, CmdC5 disabled.
  virtual void clearIntercepts() = 0;
  // Intercept settings, each selection running its handler: step box,
  // scan-line list, chkTrame, LabelModeI, margins, filter (and its weights),
  // class width, the intercepts' regression bounds.
  virtual void applyIntercepts(const SessionSettings& s) = 0;
  // Tables in place: buttons and angle list enabled, angle list filled.
  virtual void interceptsLoaded(const SessionSettings& s) = 0;
  // Completion: Label33, centre-to-centre values cleared, modal fractions
  // recomputed for files without the mean-grain column, image drawn,
  // centre-to-centre set-up, staining "aucune".
  virtual void complete(const SessionSettings& s, bool recomputeModalFractions) = 0;
};

// The installed windows (a SessionSettingsStore until the main window installs its own).
SessionWindows& CurrentSessionWindows();
// nullptr = back to the store.
void SetSessionWindows(SessionWindows* w);

// Keeps the values in memory and applies each group to them.
class SessionSettingsStore : public SessionWindows {
 public:
  SessionSettings values;
  CommonDialog cdg;
  SessionSettings read() override { return values; }
  void selectDefaultFilter() override { values.ComboC1 = 0; }
  CommonDialog& dialog() override { return cdg; }
  void closeWindows() override {}
  void selectUnit(int listIndex) override;
  void applyImage(const SessionSettings& s) override;
  void showImage() override {}
  void applyObjects(const SessionSettings& s) override;
  void objectsLoaded() override {}
  void clearIntercepts() override { values.interceptButtons = false; }
  void applyIntercepts(const SessionSettings& s) override;
  void interceptsLoaded(const SessionSettings& s) override { values.interceptButtons = s.interceptButtons; }
  void complete(const SessionSettings& s, bool) override { values.Label33 = s.Label33; }
};
SessionSettingsStore& DefaultSessionWindows();

}  // namespace zel
