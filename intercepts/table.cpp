/*
 * Builds the intercept count table as tab-separated text and puts it on the clipboard.
 * TableComptesIntercepts reads the shared count tables (NInter, EcartInter, HistoInter, NpixPhase)
 * plus the header texts passed in EnteteComptes. CopieComptesIntercepts fills that header from the
 * current view and shows progress while the text is built.
 */
#include "intercepts/table.h"

#include <QStringList>
#include <algorithm>

#include "intercepts/counting_frame.h"
#include "intercepts/count_state.h"
#include "intercepts/settings_view.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {
QString n(double x) { return FormatGeneral(x); }
}  // namespace

QString TableComptesIntercepts(const EnteteComptes& e) {
  const QString tab = QStringLiteral("\t"), fin = QStringLiteral("\r\n");
  QStringList l;
  l << Lang("Intercepts d'objets gris", "Intercepts of gray objects ");
  l << Lang("Titre", "Title") + tab + e.titre;
  l << QString();
  l << QStringLiteral("Image") + tab + e.image;
  l << QString();
  // Converted to double first, so the product of width and height cannot overflow int on large
  // images.
  l << Lang("Surface totale", "Image area") + tab + n(double(Xmax) * Ymax);
  l << Lang("Lignes", "Lines") + tab + n(Ymax) + tab + QStringLiteral("ang Xo") + tab + e.angleXo + tab +
           QStringLiteral("ang Yo") + tab + e.angleYo;
  l << Lang("Colonnes", "Columns") + tab + n(Xmax) + tab + e.colonnes + tab + e.unite;
  l << Lang("Surface analysée", "Analysis area") + tab + n(NpixCadre) + tab + n(SurfAnalyse(1));
  l << Lang("Pas angulaire", "Angular step") + tab + n(PasAngle) + tab + Lang("pas CSD", "CSD step") + tab + n(PasCSD);
  l << QStringLiteral("Delta") + tab + n(Interligne) + tab + Lang("Filtre", "Filter") + tab + n(2 * DemiFiltre);
  l << (Anglais() ? QStringLiteral("Analysis") + tab + n(niobj) + tab + QStringLiteral("objects")
                  : QStringLiteral("Analyse") + tab + QStringLiteral("globale"));
  // Class columns run 0..jMax, at most 129 of them. A negative CSDLmax still yields one column, so
  // the header and the rows keep the same width.
  const int jMax = std::clamp(CSDLmax, 0, 128);
  QString entete = QStringLiteral("Angle°") + tab + QStringLiteral("Intercepts") + tab + QStringLiteral("S") + tab;
  // Each header cell is a class centre: with PasCSD 4 the columns read 2, 6, 10, ...
  for (int j = 0; j <= jMax; ++j) entete += n(PasCSD / 2.0 + j * double(PasCSD)) + tab;
  l << entete;
  // With a mask phase selected the last phase is left out, and phases past 8 are never listed.
  const int derniere = std::min(e.masque ? NomaxPhase - 1 : NomaxPhase, 8);
  for (int i = 0; i <= derniere; ++i) {
    l << QStringLiteral("Phase") + tab + n(i);
    l << Lang("Surface phase", "Phase area") + tab + n(NpixPhase(i));
    // No angle before a first count (a step of 0 would never end).
    for (int a = 0; PasAngle > 0 && a <= 179; a += PasAngle) {
      QString ligne = n(a) + tab + n(NInter(i, a)) + tab + n(EcartInter(i, a)) + tab;
      for (int j = 0; j <= jMax; ++j) ligne += n(HistoInter(i, a, j)) + tab;
      l << ligne;
    }
  }
  // Lines end with CR LF, the last one included.
  return l.join(fin) + fin;
}

void CopieComptesIntercepts() {
  VueIntercepts& vue = Vue();
  InitialiseFiltre();
  QString texte;
  {
    Progress progres;
    progres.caption("Copie des comptes d'intercepts", "Copy intercepts data");
    progres.setMax(179);
    EnteteComptes e{vue.titre(), vue.legendeImage(), vue.angleXo(), vue.angleYo(), vue.texteColonnes(), vue.unite(),
                    vue.phaseMasque()};
    texte = TableComptesIntercepts(e);
  }
  ClipboardClear();
  ClipboardSetText(texte);
  MsgBox(Lang("Les données sont dans le presse papier", "Data in clipboard"));
}

}  // namespace zel
