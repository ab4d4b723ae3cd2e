/*
 * Connects the intercept-count routines to the main window. A view class answers the routines'
 * questions by reading the main window's boxes, lists and check boxes. It also calls the hooks of
 * one shared LiensIntercepts record when another window has installed them, and falls back to the
 * main window's controls otherwise. BrancheIntercepts installs a fresh view, replacing any earlier
 * one, and removes it when the window is destroyed. It then sets the handlers of the count,
 * result, copy, framing and settings controls.
 */
#include "app/wiring/intercepts.h"

#include <memory>

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "intercepts/counting_frame.h"
#include "intercepts/count_command.h"
#include "intercepts/fourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "intercepts/table.h"
#include "intercepts/settings_view.h"
#include "objects/commands.h"
#include "preprocessing/phase_palette.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

// A function-local static gives one record for the whole program, built on the first call, so
// hooks installed before or after the main window are seen alike.
LiensIntercepts& LiensInterceptsPrincipaux() {
  static LiensIntercepts l;
  return l;
}

namespace {

// Any code other than left, top or right falls to the bottom box.
TextBox& boiteMarge(frmZEL& z, int m) {
  switch (m) {
    case MargeGauche: return z.txtLeftImg;
    case MargeHaut: return z.txtTopImg;
    case MargeDroite: return z.txtRightImg;
    default: return z.txtBottomImg;
  }
}

// Row k of Cadres holds image x, y, width and height; the position is shifted by the view origin,
// then scaled by Zoom. Example: Cadres(k, 0) = 50, VIxo = 10, Zoom = 2 gives x = 80.
void placeCadre(Shape& forme, int k) {
  PlacePixels(forme, (Cadres(k, 0) - VIxo) * Zoom, (Cadres(k, 1) - VIyo) * Zoom, Zoom * Cadres(k, 2),
              Zoom * Cadres(k, 3));
}

// The windows as the intercept routines see them.
class VueFenetres : public VueIntercepts {
 public:
  explicit VueFenetres(frmZEL& z) : z_(z) {}

  QString texteFiltre() override { return z_.ComboC1.Text(); }
  QString texteMarge(int m) override { return boiteMarge(z_, m).Text(); }
  void ecritMarge(int m, const QString& t) override {
    TextBox& b = boiteMarge(z_, m);
    b.setText_(t);
    b.repaint();
  }
  // Any value other than 1 counts as unticked.
  bool demiFiltre() override { return z_.chkTrame.Value() == 1; }
  // Masking is on when any entry past the first is chosen.
  bool phaseMasque() override { return z_.Combo4.ListIndex() > 0; }
  bool bordures() override { return z_.Check4.Value() == 1; }
  QString textePasAngulaire() override { return z_.txtPasAngulaire.Text(); }
  void ecritPasAngulaire(const QString& t) override {
    z_.txtPasAngulaire.setText_(t);
    z_.txtPasAngulaire.repaint();
  }
  int indexInterligne() override { return z_.ComboC3.ListIndex(); }
  // Only enabled boxes among slots 0 to 7 are ticked; disabled ones keep their value before the
  // phases are reordered.
  void cochePhasesEtReordonne() override {
    for (int k = 0; k <= 7; ++k)
      if (z_.chkPhase(k).Enabled()) z_.chkPhase(k).setValue(1);
    ReordonnePhases();
  }
  void ecritLabelModeI(int k, const QString& t) override { z_.LabelModeI(k).setCaption(t); }
  void rafraichit() override { z_.Refresh(); }
  QString titre() override { return z_.txtTitre.Text(); }
  // The image window's caption is read only when that window is already loaded; otherwise the
  // result is an empty string.
  QString legendeImage() override { return isLoaded<frmVImage>() ? form<frmVImage>().Caption() : QString(); }
  QString angleXo() override { return z_.txtXo.Text(); }
  QString angleYo() override { return z_.cmbYo.Text(); }
  QString texteColonnes() override { return z_.TextColonnes.Text(); }
  QString unite() override { return z_.unité.Text(); }
  // An installed hook wins; without one the main window's own spacing list is read.
  QString textePasCSD() override {
    auto& f = LiensInterceptsPrincipaux().textePasCSD;
    return f ? f() : z_.ComboPasCSD.Text();
  }
  // Without a hook, the alternate sampling counts as off.
  bool echantillonnageAlt() override {
    auto& f = LiensInterceptsPrincipaux().echantillonnageAlt;
    return f && f();
  }
  void remplitDirections(const QStringList& e) override {
    if (auto& f = LiensInterceptsPrincipaux().remplitDirections) f(e);
  }
  void cacheResultatsCordes() override {
    if (auto& f = LiensInterceptsPrincipaux().cacheResultatsCordes) f();
  }
  // Frame row 1 goes to CadreObjetW and row 2 to CadreObjet, both in view pixels.
  void montreCadres() override {
    frmVImage& v = form<frmVImage>();
    placeCadre(v.CadreObjetW, 1);
    placeCadre(v.CadreObjet, 2);
    v.CadreObjet.show();
    v.CadreObjetW.show();
    v.Picture2.Refresh();
  }
  void cacheCadres() override {
    frmVImage& v = form<frmVImage>();
    v.CadreObjet.hide();
    v.CadreObjetW.hide();
  }
  // The three result buttons are enabled together once a count has results.
  void activeResultats() override {
    for (CommandButton* b : {&z_.CmdC2, &z_.CmdC3, &z_.CmdC5}) b->setEnabled(true);
  }
  bool fourierEtRoses() override {
    auto& f = LiensInterceptsPrincipaux().fourierEtRoses;
    return f ? f() : FourierEtRoses();
  }

 private:
  frmZEL& z_;
};

}  // namespace

void BrancheIntercepts(frmZEL& z) {
  // Held across calls, so a second call frees the earlier view and installs the new one.
  static std::unique_ptr<VueFenetres> vue;
  vue = std::make_unique<VueFenetres>(z);
  InstalleVueIntercepts(vue.get());
  // The view goes with the window.
  QObject::connect(&z, &QObject::destroyed, [] {
    // The view is uninstalled only while it is still the installed one, so the routines are not
    // left holding a freed object.
    if (&Vue() == vue.get()) InstalleVueIntercepts(nullptr);
    vue.reset();
  });

  z.CmdC1.Click = [&z] {
    // A failed scale check stops the count before any earlier results are emptied.
    if (!EchelleAvantAnalyse(z)) return;
    if (auto& f = LiensInterceptsPrincipaux().videResultats) f();
    // The column width is passed through ConvertitDecimale before the count reads it.
    z.TextColonnes.setText_(ConvertitDecimale(z.TextColonnes.Text()));
    LanceComptage();
  };
  z.CmdC2.Click = [] { AnalyseFourierRoses(); };
  z.CmdC3.Click = [] { CopieComptesIntercepts(); };
  // The framing box: "OK" applies the margins, "maximum" clears them first.
  z.CmdC4.Click = [] {
    if (ImageEnMemoire()) CadreComptage();
  };
  z.Command1.Click = [&z] {
    // The margins are reset even with no image; the frame is drawn only when an image is in
    // memory.
    for (TextBox* b : {&z.txtLeftImg, &z.txtBottomImg, &z.txtRightImg, &z.txtTopImg}) b->setText_(QStringLiteral("0"));
    if (ImageEnMemoire()) CadreComptage();
  };
  InscritFenetreTaille<frmInterceptsTAV>();
  z.ComboC1.Click = [] { ReglageInterceptsChange(); };
  z.ComboC3.Click = [] { ReglageInterceptsChange(); };
  z.ComboPasCSD.Click = [&z] {
    PasCSDChange(z.ComboPasCSD.Text());
    // The CSD window is told the new index only if it installed its hook.
    if (auto& f = LiensInterceptsPrincipaux().pasCSDGranulometrie) f(z.ComboPasCSD.ListIndex());
  };
}

}  // namespace zel
