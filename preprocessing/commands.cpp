/*
 * Binds the main window's pre-processing menu items to image routines. Relie wraps each routine so
 * that DemandeEffaceResultats runs after it. The histogram command does its own reset, and the
 * white-background button only opens its dialog.
 */
#include "preprocessing/commands.h"

#include <functional>

#include "preprocessing/frmFondBlanc.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/redisplay.h"
#include "preprocessing/whole_image_steps.h"
#include "shared/state.h"
#include "preprocessing/results_reset.h"

namespace zel {

namespace {
// Null items are skipped. Any earlier Click handler on the item is replaced.
void Relie(Menu* item, std::function<void()> routine) {
  if (!item) return;
  item->Click = [routine = std::move(routine)] {
    routine();
    DemandeEffaceResultats();
  };
}
}  // namespace

void CommandeHistogramme() {
  CalculHistogramme();
  // The histogram window is shown only for a non-empty image, but the reset runs either way.
  if (Xmax != 0 && Ymax != 0) {
    frmHisto& f = form<frmHisto>();
    f.Show();
    f.Refresh();
  }
  DemandeEffaceResultats();
}

void InstalleCommandesPretraitement(const CommandesPretraitement& c) {
  Relie(c.mnuInversion, [] {
    InversionImage();
    RedessineVue();
  });
  // Codes 0 to 6 and -1 to -6 are the conversion rules that ConversionGris defines.
  const std::pair<Menu*, int32_t> conversions[] = {
      {c.mnuCGris, 0},    {c.mnuCRouge, 1},   {c.mnuCVert, 2},    {c.mnuCBleu, 3},    {c.mnuCJaune, 4},
      {c.mnuCCyan, 5},    {c.mnuCMagenta, 6}, {c.mnuIndiceR, -1}, {c.mnuIndiceV, -2}, {c.mnuIndiceB, -3},
      {c.mnuIndiceJ, -4}, {c.mnuIndiceC, -5}, {c.mnuIndiceM, -6}};
  for (const auto& [item, code] : conversions) Relie(item, [n = code] { ConversionGris(n); });
  Relie(c.mnuSeuilR, [] { SeuillageCouleur(1); });
  Relie(c.mnuSeuilV, [] { SeuillageCouleur(2); });
  Relie(c.mnuSeuilB, [] { SeuillageCouleur(3); });
  Relie(c.mnuSeuilNB, [] { SeuillageNB(240); });
  Relie(c.mnuDensité3, [] { DensiteLocale(1); });
  Relie(c.mnuDensité5, [] { DensiteLocale(2); });
  // This is assigned directly rather than through Relie because CommandeHistogramme already calls
  // DemandeEffaceResultats itself.
  if (c.mnuSeuilGris) c.mnuSeuilGris->Click = CommandeHistogramme;
  if (c.cmdFondBlanc) c.cmdFondBlanc->Click = [] { form<frmFondBlanc>().Show(); };
}

}  // namespace zel
