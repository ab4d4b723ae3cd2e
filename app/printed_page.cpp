#include "app/printed_page.h"

#include <array>

#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "imaging/vectors.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/errors.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel {

namespace {

// The figures record every drawing into the saved list of their window; the
// page cells must not take the place of what the windows show, or a later
// metafile of a window would hold a page cell.
class GardeListesFigures {
 public:
  GardeListesFigures() {
    for (size_t k = 0; k < kListes.size(); ++k) {
      listes_[k] = ListesMeta(kListes[k]);
      tailles_[k] = {TailleFenetres(0, kListes[k]), TailleFenetres(1, kListes[k])};
    }
  }
  ~GardeListesFigures() {
    for (size_t k = 0; k < kListes.size(); ++k) {
      ListesMeta(kListes[k]) = listes_[k];
      TailleFenetres(0, kListes[k]) = tailles_[k][0];
      TailleFenetres(1, kListes[k]) = tailles_[k][1];
    }
  }
  GardeListesFigures(const GardeListesFigures&) = delete;
  GardeListesFigures& operator=(const GardeListesFigures&) = delete;

 private:
  static constexpr std::array<int16_t, 3> kListes{kListeFormeMoyenne, kListeTenseurMoyen, kListeRoseDirections};
  std::array<ListeMeta, 3> listes_;
  std::array<std::array<float, 2>, 3> tailles_{};
};

}  // namespace

void DessinePageFigures(Surface& cible, int base) {
  // Each routine may take 10 off its cell: every call gets its own.
  int16_t cell = int16_t(base + 1);
  DessinFormeMoyenne(cible, 0, cell);
  cell = int16_t(base + 2);
  DessinFormeMoyenne(cible, 1, cell);
  cell = int16_t(base + 3);
  DessinTenseurMoyen(cible, 1, cell);
  cell = int16_t(base + 4);
  DessinTenseurMoyen(cible, 2, cell);
  cell = int16_t(base + 5);
  DessinRfPhi(cible, 0, cell);
  cell = int16_t(base + 6);
  DessinRoseDirections(cible, cell);
}

void CommandePage() {
  if (niobj < 1) return;
  GardeListesFigures garde;
  frmPage& page = form<frmPage>();
  DessinePageFigures(page.surface(), 0);
  page.Show();
  // The same French text in both languages.
  if (MsgBox(QStringLiteral("Impression?"), vbOKCancel) == vbOK) {
    ImprimePage([](Surface& s) { DessinePageFigures(s, 10); });
  }
  page.surface().Cls();
  page.Hide();
}

void ChoixImprimante() {
  CommonDialog& cd = form<frmZEL>().CDg1;
  cd.CancelError = true;
  try {
    cd.ShowPrinter();
  } catch (const RuntimeError& e) {
    if (e.number == kErrCancel) return;
    MsgBox(QStringLiteral("Error ") + QString::number(e.number) + QStringLiteral(" selecting printer.\r\n") +
               e.description,
           vbOKOnly);
  }
}

void BasculeNoirEtBlanc() {
  Menu& m = form<frmZEL>().mnuNB;
  m.setChecked_(!m.Checked());
}

}  // namespace zel
