#pragma once
// What the intercept routines read and write on the windows: the intercept
// settings, margins, phase boxes and labels of the main window, the class
// settings of the grain-size window and the frames of the image view. The
// routines stay free of widgets; the main window installs its own view, and
// until it does (and in tests) a plain view with the start-up values serves.
#include <QString>
#include <QStringList>

#include "imaging/margins.h"

namespace zel {

class VueIntercepts {
 public:
  virtual ~VueIntercepts() = default;

  // Main window: settings of the count.
  virtual QString texteFiltre() = 0;                    // ComboC1
  virtual QString texteMarge(int marge) = 0;            // txtLeftImg, txtTopImg, txtRightImg, txtBottomImg
  virtual void ecritMarge(int marge, const QString& texte) = 0;
  virtual bool demiFiltre() = 0;                        // chkTrame ticked
  virtual bool phaseMasque() = 0;                       // Combo4 on a mask phase (index not 0)
  virtual bool bordures() = 0;                          // Check4 ticked
  virtual QString textePasAngulaire() = 0;              // txtPasAngulaire
  virtual void ecritPasAngulaire(const QString& texte) = 0;
  virtual int indexInterligne() = 0;                    // ComboC3 list index
  // Ticks every enabled phase box, then compacts the phases (ReordonnePhases).
  virtual void cochePhasesEtReordonne() = 0;
  virtual void ecritLabelModeI(int k, const QString& texte) = 0;
  virtual void rafraichit() = 0;                        // repaint of the main window

  // Main window and image view: the header of the count table.
  virtual QString titre() = 0;                          // txtTitre
  virtual QString legendeImage() = 0;                   // caption of the image view
  virtual QString angleXo() = 0;                        // txtXo
  virtual QString angleYo() = 0;                        // cmbYo
  virtual QString texteColonnes() = 0;                  // TextColonnes
  virtual QString unite() = 0;                          // unité

  // Grain-size window.
  virtual QString textePasCSD() = 0;                    // frmTabCSD.ComboPasCSD
  virtual bool echantillonnageAlt() = 0;                // frmTabCSD.Check1 "alt size sampling"
  virtual void remplitDirections(const QStringList& entrees) = 0;  // frmTabCSD.ComboD2, "mean" shown
  virtual void cacheResultatsCordes() = 0;              // frmTabCSD.Frame2 hidden

  // Image view: CadreObjetW and CadreObjet placed on Cadres rows 1 and 2.
  virtual void montreCadres() = 0;
  virtual void cacheCadres() = 0;

  // After a count: CmdC2, CmdC3, CmdC5 enabled; the Fourier analysis and the
  // roses (false when the analysis failed).
  virtual void activeResultats() = 0;
  virtual bool fourierEtRoses() = 0;
};

// The plain view: every control as a value, with the start-up values.
class VueInterceptsSimple : public VueIntercepts {
 public:
  QString filtre = QStringLiteral("10");
  QString marges[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  bool trame = false, masque = false, bord = false;
  QString pasAngulaire = QStringLiteral("9");
  int interligne = 0;
  QString labelModeI[8];
  QString txtTitre, legende, xo = QStringLiteral("0"), yo = QStringLiteral("+90");
  QString colonnes = QStringLiteral("1"), unites = QStringLiteral("cm");
  QString pasCSD = QStringLiteral("4");
  bool alt = false;
  QStringList directions;
  bool cadresVisibles = false, resultatsActifs = false, cordesVisibles = true;
  int fouriers = 0;

  QString texteFiltre() override { return filtre; }
  QString texteMarge(int m) override { return marges[m]; }
  void ecritMarge(int m, const QString& t) override { marges[m] = t; }
  bool demiFiltre() override { return trame; }
  bool phaseMasque() override { return masque; }
  bool bordures() override { return bord; }
  QString textePasAngulaire() override { return pasAngulaire; }
  void ecritPasAngulaire(const QString& t) override { pasAngulaire = t; }
  int indexInterligne() override { return interligne; }
  void cochePhasesEtReordonne() override {}
  void ecritLabelModeI(int k, const QString& t) override { labelModeI[k] = t; }
  void rafraichit() override {}
  QString titre() override { return txtTitre; }
  QString legendeImage() override { return legende; }
  QString angleXo() override { return xo; }
  QString angleYo() override { return yo; }
  QString texteColonnes() override { return colonnes; }
  QString unite() override { return unites; }
  QString textePasCSD() override { return pasCSD; }
  bool echantillonnageAlt() override { return alt; }
  void remplitDirections(const QStringList& e) override { directions = e; }
  void cacheResultatsCordes() override { cordesVisibles = false; }
  void montreCadres() override { cadresVisibles = true; }
  void cacheCadres() override { cadresVisibles = false; }
  void activeResultats() override { resultatsActifs = true; }
  bool fourierEtRoses() override { ++fouriers; return true; }
};

// The view the routines use; nullptr puts the plain view back.
VueIntercepts& Vue();
void InstalleVueIntercepts(VueIntercepts* vue);

}  // namespace zel
