/*
 * Gives each margin's prompt in the current language; any index outside 0–2 gets the bottom one.
 */
#include "imaging/margins.h"

#include "shared/lang.h"

namespace zel {

QString QuestionMarge(int m) {
  switch (m) {
    case MargeGauche: return Lang("Gauche :", "Left :");
    case MargeHaut: return Lang("Haut :", "Top :");
    case MargeDroite: return Lang("Droite :", "Right :");
    default: return Lang("Bas :", "Bottom :");
  }
}

}  // namespace zel
