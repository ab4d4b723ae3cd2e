#pragma once
// The main window's side of "Calcul" and of its numeric boxes, on plain
// texts: the width check with the scale prompt, the key filter of the
// numeric boxes, the scale from the width box and the pixel and dpi units.
#include <QString>
#include <optional>

namespace zel {

// Width check and scale, the start of "Calcul" and "Comptage". `largeur` is
// the width box's text (normalised, and replaced by the answer when it is
// asked for until a number above 0 is typed); `echelle` receives the scale
// label. Returns false, after the size message, when there is no image.
bool LargeurEtEchelle(QString& largeur, QString& echelle);

// Key filter of a numeric box, run after every key release: a trailing foreign
// separator becomes the locale's, and a text that is no number loses its last
// character (a lone sign or separator stays when `debutPermis`). `caretFin`
// tells that the text changed and the caret goes after its last character.
QString FiltreNumerique(const QString& texte, bool debutPermis, bool* caretFin = nullptr);

// Enter in the width box: the scale from the width when an image is loaded
// (`colonnes` is the image-width label) and the width is a number above 0.
bool EchelleDepuisLargeur(const QString& largeur, const QString& colonnes, QString& echelle);

// Unit "pxl": width = Xmax, scale 1.
void UnitePixel(QString& largeur, QString& echelle);
// Unit "dpi": asks the resolution (the width text as default answer); with a
// number above 0 sets the scale in centimetres and the width in centimetres.
// Returns false, changing nothing, for any other answer.
bool UniteDpi(QString& largeur, QString& echelle);

}  // namespace zel
