#pragma once
// The object table as tab-separated text for a spreadsheet, in pixels or
// converted to the user's unit, and the colours of an object's number cell.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zel {

// What the header lines read from the main window.
struct EnteteTableau {
  QString date;          // mm-dd-yyyy
  QString titre;         // txtTitre
  QStringList phases;    // txtPhase(0..NbmaxPhases)
  QString nomFichier;    // LabelNomFichier
  QString largeur;       // TextColonnes
  QString unite;         // unité
  bool anglais = false;  // language of the header lines
};

// The whole text (TAB between fields, CR LF after lines) of TabObjets rows
// 1..niobj+2; empty when there is no object. The progress bar follows the
// object rows; the mean-row labels follow Anglais() as they are written.
QString TexteTableauObjets(const EnteteTableau& e, bool converti);

// Colours (r + 256g + 65536b) of the number cell of an object of a phase of
// colour c: the back colour with no channel at 0, and a readable text colour.
struct CouleursNumero {
  int32_t fond, texte;
};
CouleursNumero CouleursCelluleNumero(int32_t c);

}  // namespace zel
