/*
 * Hands the main window's controls to the pre-processing code. The phase-palette controls go into
 * one record, and the colour, index, threshold and density menus into another. The morphology
 * menus are passed directly. Then the cut-objects, tool-choice and hole-erasing handlers are set.
 */
#include "app/wiring/preprocessing.h"

#include "imaging/frmZEL.h"
#include "preprocessing/commands.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/frmPassages.h"
#include "preprocessing/cut_objects.h"
#include "workfiles/reset.h"
#include "preprocessing/phase_palette.h"
#include "app/wiring/view_tools.h"

namespace zel {

void BranchePretraitement(frmZEL& f) {
  // Every pointer refers to a control of f, so the record holds only while f lives; the destroyed
  // connection below unbinds it.
  PhasePaletteControls c;
  c.window = &f;
  c.chkPhase = &f.chkPhase;
  c.cmdPhaseC = &f.cmdPhaseC;
  c.cmdPhase = &f.cmdPhase;
  c.txtPhase = &f.txtPhase;
  c.LabelMode = &f.LabelMode;
  c.LabelObjets = &f.LabelObjets;
  c.Combo4 = &f.Combo4;
  c.Command11 = &f.Command11;
  c.CDg1 = &f.CDg1;
  c.Option2 = &f.Option2;
  c.Shape8 = &f.Shape8;
  c.Line1 = &f.Line1;
  c.Combo2 = &f.Combo2;
  c.cmbLigne = &f.cmbLigne;
  c.Line2 = &f.Line2;
  c.lblIr = &f.lblIr;
  c.lblIv = &f.lblIv;
  c.lblIb = &f.lblIb;
  InstallePalettePhases(c);
  // A later main window may already be bound when this one is freed.
  QObject::connect(&f, &QObject::destroyed, [w = static_cast<Form*>(&f)] { OubliePalettePhases(w); });

  CommandesPretraitement m;
  m.mnuInversion = &f.mnuInversion;
  m.mnuCGris = &f.mnuCGris;
  m.mnuCRouge = &f.mnuCRouge;
  m.mnuCVert = &f.mnuCVert;
  m.mnuCBleu = &f.mnuCBleu;
  m.mnuCJaune = &f.mnuCJaune;
  m.mnuCCyan = &f.mnuCCyan;
  m.mnuCMagenta = &f.mnuCMagenta;
  m.mnuIndiceR = &f.mnuIndiceR;
  m.mnuIndiceV = &f.mnuIndiceV;
  m.mnuIndiceB = &f.mnuIndiceB;
  m.mnuIndiceJ = &f.mnuIndiceJ;
  m.mnuIndiceC = &f.mnuIndiceC;
  m.mnuIndiceM = &f.mnuIndiceM;
  m.mnuSeuilGris = &f.mnuSeuilGris;
  m.mnuSeuilNB = &f.mnuSeuilNB;
  m.mnuSeuilR = &f.mnuSeuilR;
  m.mnuSeuilV = &f.mnuSeuilV;
  m.mnuSeuilB = &f.mnuSeuilB;
  m.mnuDensité3 = &f.mnuDensité3;
  m.mnuDensité5 = &f.mnuDensité5;
  m.cmdFondBlanc = &f.cmdFondBlanc;
  InstalleCommandesPretraitement(m);
  InstalleCommandesMorpho(&f.mnuErosion, &f.mnuDilatation, &f.mnuOuverture, &f.mnuFermeture);
  f.mnuObjetsCoupés.Click = [&f] {
    // Searches the phase chosen in Combo4, then empties the results.
    RechercheObjetsCoupes(f.Combo4.ListIndex());
    EffaceResultats();
  };
  // Each tool button captures its own index by value.
  for (int k = OutilPeindre; k <= OutilCalibration; ++k) f.Option2(k).Click = [k] { ChoixOutilVue(k); };
  // The phase index is read when the command runs; with no main window loaded, 0 is used.
  InstalleCommandeEffacer(&f.mnuTrous, [] { return isLoaded<frmZEL>() ? form<frmZEL>().Combo4.ListIndex() : 0; });
}

}  // namespace zel
