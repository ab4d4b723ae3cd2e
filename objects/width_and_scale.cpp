/*
 * Checks the image-width text, derives the scale from it, and writes it as Echelle with SurfPixel
 * as its square. It also filters the numeric boxes key by key and switches between the pixel and
 * dpi units. Every path that sets a scale goes through fixeEchelle, so the two globals and the
 * six-decimal label always change together. The functions work on plain strings that the caller
 * copies to and from its boxes.
 */
#include "objects/width_and_scale.h"

#include "imaging/helpers.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {
// A width or a resolution must be a number above 0: 0 or less would give a
// zero or negative pixel size.
bool positif(const QString& t) { return IsNumeric(t) && Val(t) > 0; }

// A 10 cm width over Xmax = 500 gives Echelle 0.02, the label "0.000000"-formatted as 0.020000,
// and SurfPixel 0.0004.
void fixeEchelle(double e, QString& echelle) {
  Echelle = e;
  echelle = Format(Echelle, QStringLiteral("0.000000"));
  SurfPixel = Echelle * Echelle;
}
}  // namespace

bool LargeurEtEchelle(QString& largeur, QString& echelle) {
  largeur = ConvertitDecimale(largeur);
  // With no image, the scale would divide by zero.
  if (Xmax == 0 || Ymax == 0) {
    MsgBox(QStringLiteral("Xmax=") + QString::number(Xmax) + QStringLiteral(" Ymax=") + QString::number(Ymax) +
               QStringLiteral("?????????"),
           vbCritical);
    return false;
  }
  if (!positif(largeur)) {
    largeur.clear();
    // Asks again after every answer that is not a number above 0, showing the question as an error
    // message in between.
    while (largeur.isEmpty()) {
      const QString question = Lang("Largeur de l'image en centimètres?", "Image width in centimetres?");
      largeur = InputBox(question, QStringLiteral("Missing scale"));
      if (positif(largeur)) break;
      MsgBox(question, vbCritical);
      largeur.clear();
    }
  }
  fixeEchelle(Val(largeur) / Xmax, echelle);
  return true;
}

// Example: with a foreign separator ',' and a locale separator '.', "3," becomes "3.". A
// non-numeric "3a" becomes "3", and both cases ask for the caret to move to the end.
QString FiltreNumerique(const QString& texte, bool debutPermis, bool* caretFin) {
  QString t = texte;
  if (caretFin) *caretFin = false;
  const int n = int(t.size());
  if (n == 0) return t;
  if (!DécimaleF.isEmpty() && t.endsWith(DécimaleF)) {
    t = t.left(n - 1) + DécimaleV;
    if (caretFin) *caretFin = true;
  }
  const bool debut = t == QLatin1String("-") || t == QLatin1String("+") || t == DécimaleV;
  if (!IsNumeric(t) && !(debutPermis && debut)) {
    t = t.left(n - 1);
    if (caretFin) *caretFin = true;
  }
  return t;
}

bool EchelleDepuisLargeur(const QString& largeur, const QString& colonnes, QString& echelle) {
  // Needs a numeric image-width label and a positive Xmax before dividing.
  if (colonnes.isEmpty() || !IsNumeric(colonnes) || Xmax <= 0) return false;
  if (!positif(largeur)) return false;
  fixeEchelle(Val(largeur) / Xmax, echelle);
  return true;
}

void UnitePixel(QString& largeur, QString& echelle) {
  largeur = QString::number(Xmax);
  Echelle = 1;
  echelle = QStringLiteral("1");
  SurfPixel = 1;
}

// 254 dpi gives 2.54 / 254 = 0.01 cm per pixel, so Xmax = 1000 gives a width of 10.
bool UniteDpi(QString& largeur, QString& echelle) {
  const QString reponse = InputBox(Lang("Points par pouce ?", "Dot per inch ?"), QStringLiteral("DPI"), largeur);
  if (!positif(reponse)) return false;
  const double dpi = Val(reponse);
  fixeEchelle(2.54 / dpi, echelle);
  largeur = FormatGeneral(Xmax * 2.54 / dpi);
  return true;
}

}  // namespace zel
