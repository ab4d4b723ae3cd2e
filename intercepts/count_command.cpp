/*
 * Runs the "Comptage" command in a fixed order: the filter, then the counting frame, then the
 * pixel counts, and the intercept count only after those. Results, the Fourier analysis, the
 * directions and the lamps follow only when the counted phase pixels are neither zero nor the
 * whole reference count. The two handlers react to settings changes: one dims the cyan lamp, the
 * other drops chord classes already counted and takes the new class width.
 */
#include "intercepts/count_command.h"

#include "intercepts/counting_frame.h"
#include "intercepts/intercept_count.h"
#include "intercepts/count_state.h"
#include "intercepts/settings_view.h"
#include "platform/dialogs.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

bool LanceComptage() {
  VueIntercepts& vue = Vue();
  InitialiseFiltre();
  if (!CadreComptage()) return false;
  ComptagePixels();
  // NpixPhase(8) is the sum of the phase counts set by ComptagePixels, and it stays 0 when no
  // phase is defined. A frame with no phase pixels, or one made only of phase pixels, takes the
  // "empty" branch.
  if (NpixPhase(8) != 0 && NpixPhase(8) != NpixCadre) {
    if (!ComptageIntercepts()) return false;
    vue.cacheCadres();
    vue.activeResultats();
    // A failed analysis reports itself; the counts and their lamp stand.
    vue.fourierEtRoses();
    RemplitDirectionsCSD();
    FeuxPrincipaux(false, false, FeuAllume(FeuVert), true);
    return true;
  }
  MsgBox(Lang("image vide", "image empty"), vbCritical);
  // Only the French interface shows the two counts behind the message.
  if (!Anglais()) MsgBox(FormatGeneral(NpixPhase(8)) + QStringLiteral("  ") + FormatGeneral(NpixCadre));
  FeuxPrincipaux(true, false, false, false);
  return false;
}

void ReglageInterceptsChange() {
  AllumeFeu(FeuCyan, false);
  Vue().rafraichit();
}

void PasCSDChange(const QString& texte) {
  // A positive CSDLmax marks chord classes counted with the old width; setting it to 0 makes the
  // next use recount them.
  if (CSDLmax > 0) {
    MsgBox(Lang("Recompter les intercepts par segments de ", "Recalculate intercepts with length of ") + texte +
           QStringLiteral(" pixels"));
    CSDLmax = 0;
    Vue().cacheResultatsCordes();
  }
  if (IsNumeric(texte)) {
    const double p = CRound(Val(texte));
    // Widths outside 1..32767 or non-numeric text keep the previous PasCSD, which fits in int16_t.
    if (p >= 1 && p <= 32767) PasCSD = int16_t(p);
  }
}

}  // namespace zel
