#pragma once
// The intercept method on the main window: its view of the windows, the
// "Comptage", "Fourier + Roses" and "Copier comptes" buttons, the framing box ("OK",
// "maximum") and the intercept settings (filter, spacing, class width).
#include <QStringList>
#include <functional>

namespace zel {

class frmZEL;

// What other subsystems provide to the count; each may stay empty until its
// owner installs it.
struct LiensIntercepts {
  std::function<bool()> fourierEtRoses;                       // replaces FourierEtRoses after a count
  std::function<bool()> echantillonnageAlt;                   // frmTabCSD.Check1 ticked
  std::function<QString()> textePasCSD;                       // frmTabCSD.ComboPasCSD (else the main window's)
  std::function<void(const QStringList&)> remplitDirections;  // frmTabCSD.ComboD2
  std::function<void()> cacheResultatsCordes;                 // frmTabCSD.Frame2 hidden
  std::function<void(int index)> pasCSDGranulometrie;         // frmTabCSD.ComboPasCSD follows, CmdD2 red
  std::function<void()> videResultats;                        // text of frmResults emptied
};
LiensIntercepts& LiensInterceptsPrincipaux();

// Installs the view and the handlers; the main window's construction runs it.
void BrancheIntercepts(frmZEL& z);

}  // namespace zel
