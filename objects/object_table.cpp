/*
 * Builds the object table as text, one row at a time. TexteTableauObjets writes the header lines,
 * then the mean rows niobj+1 and niobj+2, then each object row, and ligneObjet turns one TabObjets
 * row into tab-ended fields. A converted table multiplies lengths by Echelle and areas by
 * SurfPixel. CouleursCelluleNumero stands apart and only works out the colours of a number cell.
 */
#include "objects/object_table.h"

#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {

const QChar kTab = QLatin1Char('\t');
const QString kFin = QStringLiteral("\r\n");

// Header texts take their language from e.anglais, while the progress caption and the mean-row
// labels go through Lang.
QString T(bool anglais, const char* fr, const char* en) { return QString::fromUtf8(anglais ? en : fr); }

// One row of the output table, columns 2 to 19, for TabObjets row i.
void ligneObjet(QString& out, int i, bool converti, int derniere) {
  const double E = converti ? Echelle : 1.0, S = converti ? SurfPixel : 1.0;
  // Index c holds output column c; indices 0 and 1 stay 0 because the caller writes column 1. When
  // converted, a and b (columns 12 and 13) are doubled as well as scaled.
  const double v[20] = {0,
                        0,
                        TabObjets(i, 23) + 1,
                        TabObjets(i, 1) * E,
                        TabObjets(i, 2) * E,
                        TabObjets(i, 3) * S,
                        TabObjets(i, 4) * E,
                        TabObjets(i, 15) * S,
                        TabObjets(i, 16) * S,
                        TabObjets(i, 17) * S,
                        TabObjets(i, 5),
                        TabObjets(i, 6),
                        converti ? 2 * TabObjets(i, 7) * Echelle : TabObjets(i, 7),
                        converti ? 2 * TabObjets(i, 8) * Echelle : TabObjets(i, 8),
                        TabObjets(i, 9),
                        TabObjets(i, 22),
                        converti ? Echelle * TabObjets(i, 18) - Echelle * TabObjets(i, 19)
                                 : TabObjets(i, 18) - TabObjets(i, 19),
                        converti ? Echelle * TabObjets(i, 20) - Echelle * TabObjets(i, 21)
                                 : TabObjets(i, 20) - TabObjets(i, 21),
                        TabObjets(i, 24),
                        TabObjets(i, 25) * E};
  // Mean rows start at column 5, where the caller's label plus four tabs has already reached.
  // Every field, including the last, ends with a tab.
  const int premiere = i > niobj ? 5 : 2;
  for (int c = premiere; c <= derniere; ++c) {
    out += FormatGeneral(v[c]);
    out += kTab;
  }
  out += kFin;
}

}  // namespace

QString TexteTableauObjets(const EnteteTableau& e, bool converti) {
  if (niobj <= 0) return QString();
  const bool en = e.anglais;
  const QString& u = e.unite;
  const QString u2 = u + QString::fromUtf8("²");

  Progress p(ProgressPlace::Centred, true);
  p.setMax(niobj);
  p.caption(Lang("Lectures des ", "Scanning ") + QString::number(niobj) + Lang(" objets", " objects"));

  QString out;
  out.reserve(qsizetype(niobj + 8) * 200);
  out += QStringLiteral("Date") + kTab + e.date + kTab + QStringLiteral("Caption") + kTab + e.titre;
  for (int i = 0; i < e.phases.size(); ++i) out += kTab + QString::number(i) + kTab + e.phases[i];
  out += kFin;
  out += QStringLiteral("Image:") + kTab + e.nomFichier + kFin;
  out += T(en, "Colonnes", "Columns") + kTab + QString::number(Xmax) + kTab + QStringLiteral("pixels") + kTab +
         e.largeur + kTab + u + kFin;
  // The empty fourth field puts SurfAnalyse(0) in column 5, under the unit on the Columns line.
  out += T(en, "Lignes", "Lines") + kTab + QString::number(Ymax) + kTab + QStringLiteral("pixels") + kTab + kTab +
         FormatGeneral(SurfAnalyse(0)) + kTab + T(en, "Surface analysée", "Analysis area") + kFin;
  if (converti) {
    const QString b = QStringLiteral(" ");
    // One entry per column from 1 to 18, lined up with the headers below; unitless columns get a
    // single space.
    const QStringList unites = {T(en, "Tableau converti en ", "Table converted in "), QString(), u, u, u2, u, u2,
                                u2, u2, b, b, u, u, b, b, u, u, b};
    out += unites.join(kTab) + kFin;
  }
  const QStringList entetes = {T(en, "n°obj.", "obj.#"), T(en, "n°phase", "phase #"), "xc", "yc", "s", "d", "xx",
                               "xy", "yy", QString::fromUtf8("angle°"), "a/b", "a", "b", "ed", "a'/b'", "a'", "b'",
                               "rd",
                               converti ? QStringLiteral("perim") : T(en, "périmètre", "perimeter")};
  out += entetes.join(kTab) + kFin;

  // The mean rows: "mean" up to column 19 in pixels (13 converted), "mean/A" up to 13.
  out += Lang("moyenne", "mean") + kTab + kTab + kTab + kTab;
  ligneObjet(out, niobj + 1, converti, converti ? 13 : 19);
  out += Lang("moy/A", "mean/A") + kTab + kTab + kTab + kTab;
  ligneObjet(out, niobj + 2, converti, 13);
  for (int i = 1; i <= niobj; ++i) {
    p.setValue(i);
    out += QString::number(i) + kTab;
    ligneObjet(out, i, converti, 19);
  }
  return out;
}

CouleursNumero CouleursCelluleNumero(int32_t c) {
  // c packs r + 256g + 65536b: c = 200 + 256*10 gives r 200, g 10 and b 0 (raised to 1), so the
  // text colour is 55, 245, 254.
  int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  if (r == 0) r = 1;
  if (g == 0) g = 1;
  if (b == 0) b = 1;
  CouleursNumero k;
  k.fond = r + 256 * g + 65536 * b;
  // For a mid grey (equal channels from 111 to 149), the inverse would be a nearly identical grey,
  // so the text is black from 128 up and white below.
  if (r == g && g == b && r > 110 && r < 150) {
    k.texte = r >= 128 ? 0 : 255 + 256 * 255 + 65536 * 255;
  } else {
    k.texte = (255 - r) + 256 * (255 - g) + 65536 * (255 - b);
  }
  return k;
}

}  // namespace zel
