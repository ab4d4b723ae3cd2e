#pragma once
// The four margins of the main window's image frame, which both the crop and
// the counting frame read.
#include <QString>

namespace zel {

enum MargeCadre { MargeGauche = 0, MargeHaut = 1, MargeDroite = 2, MargeBas = 3 };

// The question that asks for margin m (MargeCadre) again, in the current
// language; the input box is titled "Cadre".
QString QuestionMarge(int marge);

}  // namespace zel
