/*
 * Keeps the fallback set of session windows. A process-wide SessionSettingsStore is what
 * CurrentSessionWindows hands out until SetSessionWindows installs another implementation. The
 * store's apply methods copy each group of fields from a reading into its own values, so a reading
 * done against the store ends with the values it would have put in the windows. A reset hook drops
 * any installed windows and empties the store's values.
 */
#include "workfiles/session_windows.h"

#include "shared/state.h"

namespace zel {

namespace {
// Not owned: SetSessionWindows only keeps the pointer, so the installed object must outlive its
// use or be cleared with nullptr.
SessionWindows* installed = nullptr;
// A fresh store for every test and every start.
ZEL_ON_RESET([] {
  installed = nullptr;
  DefaultSessionWindows().values = SessionSettings{};
});
}  // namespace

SessionSettingsStore& DefaultSessionWindows() {
  static SessionSettingsStore store;
  return store;
}

SessionWindows& CurrentSessionWindows() { return installed ? *installed : DefaultSessionWindows(); }

void SetSessionWindows(SessionWindows* w) { installed = w; }

void SessionSettingsStore::selectUnit(int listIndex) {
  // Index 2 gives "cm", matching the default in SessionSettings. An index outside 0..8 is still
  // stored, but the unit text keeps its previous value.
  static const char* const units[9] = {"\u00B5m", "mm", "cm", "dm", "m", "hm", "km", "pxl", "dpi"};
  values.uniteIndex = listIndex;
  if (listIndex >= 0 && listIndex < 9) values.unite = QString::fromUtf8(units[listIndex]);
}

void SessionSettingsStore::applyImage(const SessionSettings& s) {
  values.TextEch = s.TextEch;
  values.LabelNomImage = s.LabelNomImage;
  values.LabelNomFichier = s.LabelNomFichier;
  values.TextColonnes = s.TextColonnes;
  values.LabelColonnes = s.LabelColonnes;
  values.LabelLignes = s.LabelLignes;
  values.lblEchelle = s.lblEchelle;
  values.txtTitre = s.txtTitre;
  values.txtPhase = s.txtPhase;
  values.chkPhaseEnabled = s.chkPhaseEnabled;
  values.chkPhaseChecked = s.chkPhaseChecked;
  values.cmdPhaseCColour = s.cmdPhaseCColour;
  values.cmdPhaseCTip = s.cmdPhaseCTip;
  values.marges = s.marges;
  values.chkXY = s.chkXY;
  values.txtXo = s.txtXo;
  values.cmbYo = s.cmbYo;
}

void SessionSettingsStore::applyObjects(const SessionSettings& s) {
  values.Combo4 = s.Combo4;
  // The mask list hides and unticks the masked phase's box.
  if (s.Combo4 > 0 && s.Combo4 <= 8) values.chkPhaseChecked[size_t(s.Combo4 - 1)] = false;
  values.Check3 = s.Check3;
  values.Check4 = s.Check4;
  values.LabelMode = s.LabelMode;
  values.LabelObjets = s.LabelObjets;
  values.LabelModeI = s.LabelModeI;
  values.txtClassMin = s.txtClassMin;
  values.txtClassMax = s.txtClassMax;
  values.CSDsampling = s.CSDsampling;
  values.CSDHcm = s.CSDHcm;
}

void SessionSettingsStore::applyIntercepts(const SessionSettings& s) {
  values.txtPasAngulaire = s.txtPasAngulaire;
  values.ComboC3 = s.ComboC3;
  values.chkTrame = s.chkTrame;
  values.LabelModeI = s.LabelModeI;
  values.marges = s.marges;
  values.ComboC1 = s.ComboC1;
  values.ComboPasCSD = s.ComboPasCSD;
  // The grain-size window's class-width text is derived from the list index: index 0 gives "2",
  // index 1 gives "4", index 13 gives "28".
  values.tabCsdPasCSD = QString::number(2 * (s.ComboPasCSD + 1));
  values.txtClassMinI = s.txtClassMinI;
  values.txtClassMaxI = s.txtClassMaxI;
  values.interceptButtons = s.interceptButtons;
}

}  // namespace zel
