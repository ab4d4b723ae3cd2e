/*
 * Links the main window's controls to the object routines. Each command reads its options from the
 * main window, such as the phase ticks, grey orientation, borders and mask list, and calls the
 * overload that takes those options. Routines owned by other windows are reached through the
 * `LiensObjets` links, which `InstalleCommandesObjets` fills and a reset empties. "Calcul" runs
 * the scale check, then the count, then direction staining, then enables the other commands. The
 * commands share the global `niobj`, `ModeCouleur` and `ObjetsOK` state with the routines they
 * call.
 */
#include "objects/commands.h"

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/image_view.h"
#include "objects/width_and_scale.h"
#include "objects/frmCodeCouleur.h"
#include "objects/image_shapes.h"
#include "objects/inspection.h"
#include "objects/labelling.h"
#include "objects/modal.h"
#include "platform/dialogs.h"
#include "preprocessing/phase_palette.h"
#include "preprocessing/whole_image_steps.h"
#include "platform/surface.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel {

// A function-local static, so the links exist on first use from any caller.
LiensObjets& LiensCommandesObjets() {
  static LiensObjets liens;
  return liens;
}

namespace {

// After a reset every link is empty and its callers skip it until `InstalleCommandesObjets` fills
// it again.
ZEL_ON_RESET([] { LiensCommandesObjets() = LiensObjets{}; });


// The enabled state and the tick of each box are read separately. The mask counts as chosen for
// any list entry after the first.
OptionsFraction optionsFraction(frmZEL& f) {
  OptionsFraction o;
  o.grainMoyActif = f.Check3.Enabled();
  o.grainMoyCoche = f.Check3.Value() == 1;
  o.bordureActif = f.Check4.Enabled();
  o.bordureCoche = f.Check4.Value() == 1;
  o.masque = f.Combo4.ListIndex() > 0;
  return o;
}

// Only captions that the result holds are written; the others keep their text. Nothing is shown
// when there is no main window or the fraction was not done.
void afficheFraction(const AffichageFraction& a) {
  frmZEL* f = principale();
  if (!f || !a.fait) return;
  for (int k = 0; k < 8; ++k) {
    if (a.LabelMode[size_t(k)]) f->LabelMode(k).setCaption(*a.LabelMode[size_t(k)]);
    if (a.LabelObjets[size_t(k)]) f->LabelObjets(k).setCaption(*a.LabelObjets[size_t(k)]);
    if (a.LabelModeI[size_t(k)]) f->LabelModeI(k).setCaption(*a.LabelModeI[size_t(k)]);
  }
  if (a.rectangleVisible && LiensCommandesObjets().rectangleMesure) LiensCommandesObjets().rectangleMesure(*a.rectangleVisible);
  f->Refresh();
}

template <class F>
void cacheSiCharge() {
  if (isLoaded<F>()) form<F>().Hide();
}

void montre(Form& f) {
  f.Show();
  f.Refresh();
}

}  // namespace

OptionsColoriage OptionsColoriageFenetre() {
  OptionsColoriage o;
  o.phaseCochee = [](int slot) { return PhaseCochee(slot); };
  if (frmZEL* f = principale()) {
    o.grisOrientation = f->Check2.Value() == 1;
    o.bordures = f->Check4.Value() == 1;
  }
  return o;
}

void CouleursObjets(int16_t mode) {
  if (niobj <= 0) return;
  // Returns before anything else when there are no objects, and selects the mode's option only
  // when the window has one.
  if (frmZEL* f = principale(); f && f->Option1.has(mode)) f->Option1(mode).setValue(true);
  CouleursObjets(mode, OptionsColoriageFenetre());
}

void ColoriageObjets(int16_t mode) {
  ColoriageObjets(mode, OptionsColoriageFenetre());
  if (LiensCommandesObjets().afficheImage) LiensCommandesObjets().afficheImage();
}

void NumerotationObjets() {
  LiensObjets& l = LiensCommandesObjets();
  Surface* vue = l.imageVue ? l.imageVue() : nullptr;
  if (!vue) return;
  frmZEL* f = principale();
  // Direction numbering needs the main window with its direction option selected; without the
  // window it is false.
  const bool direction = f && f->Option1(kColoriageDirection).Value();
  NumerotationObjets(*vue, OptionsColoriageFenetre(), direction);
  if (l.rafraichitVue) l.rafraichitVue();
}

void FractionModale() {
  frmZEL* f = principale();
  if (!f) {
    // Without a main window the fraction still runs, with default options and nothing displayed.
    FractionModale(OptionsFraction{});
    return;
  }
  afficheFraction(FractionModale(optionsFraction(*f)));
}

void ComptageObjets() {
  frmZEL& f = form<frmZEL>();
  OptionsComptage o;
  o.masque = f.Combo4.ListIndex() > 0;
  o.grisOrientation = f.Check2.Value() == 1;
  // Clears the eight mode and object captions, ticks every enabled phase, then compacts the phase
  // rows through the link.
  o.preparePhases = [&f] {
    for (int i = 0; i <= 7; ++i) {
      f.LabelMode(i).setCaption(QString());
      f.LabelObjets(i).setCaption(QString());
    }
    // Every defined phase takes part, the hidden mask phase too until the
    // compaction unticks it again.
    for (int i = 0; i <= 7; ++i)
      if (f.chkPhase(i).Enabled()) f.chkPhase(i).setValue(1);
    if (LiensCommandesObjets().reordonnePhases) LiensCommandesObjets().reordonnePhases();
  };
  o.fraction = optionsFraction(f);
  o.afficheFraction = afficheFraction;
  ComptageObjets(o);
}

bool EchelleAvantAnalyse(frmZEL& f) {
  QString largeur = f.TextColonnes.Text(), echelle = f.lblEchelle.Caption();
  // `LargeurEtEchelle` may rewrite the width text even when there is no image, so the box is
  // written back before the check. The scale label changes only when there is an image.
  const bool image = LargeurEtEchelle(largeur, echelle);
  f.TextColonnes.setText_(largeur);
  f.TextColonnes.repaint();
  if (!image) return false;
  f.lblEchelle.setCaption(echelle);
  f.Refresh();
  return true;
}

void CalculObjets() {
  frmZEL& f = form<frmZEL>();
  if (!EchelleAvantAnalyse(f)) return;

  ComptageObjets();
  // An empty count stops here, with its message, and the commands enabled below stay as they were.
  if (niobj == 0) {
    MsgBox(Lang("image vide", "image empty"), vbCritical);
    return;
  }
  // The direction mode is set in both the option and `ModeCouleur` before staining, so later
  // restaining uses the same mode.
  f.Option2(0).setValue(true);
  f.Option1(kColoriageDirection).setValue(true);
  ModeCouleur = kColoriageDirection;
  ColoriageObjets(kColoriageDirection);
  for (QWidget* w : std::initializer_list<QWidget*>{
           &f.Command2, &f.Command9, &f.Command10, &f.Check3, &f.Check4, &f.CmdB1, &f.CmdB6, &f.CmdB61, &f.CmdB8,
           &f.CmdB9, &f.CmdB91, &f.CmdB2, &f.CmdB3, &f.ComboRfPhi, &f.cmdSynth, &f.CmdB10, &f.cmdB100, &f.CmdB11,
           &f.CmdB17, &f.CmdB18, &f.CmdB19, &f.CmdB20})
    w->setEnabled(true);
  f.Frame1.setVisible(true);
  f.Frame2.setVisible(true);
  CrochetCommandesFry()(true);
  montre(form<frmCodeCouleur1>());
  // The lamps end with only green on.
  AllumeFeu(FeuRouge, false);
  AllumeFeu(FeuOrange, false);
  AllumeFeu(FeuVert, true);
}

void ChoixColoriage(int i) {
  frmZEL& f = form<frmZEL>();
  if (!f.Option1.has(i)) return;
  f.Option1(i).setValueSilently(true);
  ModeCouleur = int16_t(i);
  // "No staining" hides all four legend windows that are loaded and puts the plain image back
  // instead of staining.
  if (i == kColoriageAucun) {
    cacheSiCharge<frmCodeCouleur1>();
    cacheSiCharge<frmCodeCouleur2>();
    cacheSiCharge<frmCodeCouleur3>();
    cacheSiCharge<frmCodeCouleur4>();
    if (LiensCommandesObjets().reaffichageImage) LiensCommandesObjets().reaffichageImage();
    return;
  }
  ColoriageObjets(int16_t(i));
  // The legend of the mode is shown; the others are hidden.
  if (i != kColoriageDirection) cacheSiCharge<frmCodeCouleur1>();
  if (i != kColoriageIntensite) cacheSiCharge<frmCodeCouleur2>();
  if (i != kColoriageEllipse) cacheSiCharge<frmCodeCouleur3>();
  if (i != kColoriageBoite) cacheSiCharge<frmCodeCouleur4>();
  switch (i) {
    case kColoriageDirection: {
      frmCodeCouleur1& l = form<frmCodeCouleur1>();
      // The grey legend picture of the direction window shows only when grey orientation is
      // ticked.
      l.Picture1.setVisible(f.Check2.Value() == 1);
      montre(l);
      break;
    }
    case kColoriageIntensite: montre(form<frmCodeCouleur2>()); break;
    case kColoriageEllipse: montre(form<frmCodeCouleur3>()); break;
    case kColoriageBoite: montre(form<frmCodeCouleur4>()); break;
    default: break;
  }
}

// The handlers capture `f` by reference, so the window must outlive them.
void InstalleCommandesObjets(frmZEL& f) {
  LiensObjets& l = LiensCommandesObjets();
  l.afficheImage = [] { AfficheImage(); };
  l.reaffichageImage = [] { ReaffichageImage(1); };
  l.imageVue = []() -> Surface* { return isLoaded<frmVImage>() ? &form<frmVImage>().Picture2.surface() : nullptr; };
  l.rafraichitVue = [] {
    if (isLoaded<frmVImage>()) form<frmVImage>().Picture2.Refresh();
  };
  l.rectangleMesure = [](bool visible) {
    if (!isLoaded<frmVImage>()) return;
    frmVImage& v = form<frmVImage>();
    // The rectangle comes from `Cadres` row 0: the corner is shifted by the view origin and scaled
    // by `Zoom`, and the sizes are scaled by `Zoom`. For example, x = 100, VIxo = 40 and Zoom = 2
    // give a left edge of 120.
    if (visible)
      PlacePixels(v.RectangleMesure, (Cadres(0, 0) - VIxo) * Zoom, (Cadres(0, 1) - VIyo) * Zoom, Cadres(0, 2) * Zoom,
                  Cadres(0, 3) * Zoom);
    v.RectangleMesure.setVisible(visible);
  };
  l.reordonnePhases = [] { ReordonnePhases(); };

  f.CmdB16.Click = [] { CalculObjets(); };
  for (int i = 0; i <= 6; ++i)
    f.Option1(i).MouseDown = [i](int button, int, double, double) {
      // Only button 1 selects a mode; other presses do nothing.
      if (button == 1) ChoixColoriage(i);
    };
  f.Command2.Click = [] { NumerotationObjets(); };
  f.CmdB10.Click = [] {
    ColoriageObjets(ModeCouleur);
    DessinFormes();
  };
  f.cmdB100.Click = [] {
    PageBlanche();
    DessinFormes();
    // The metafile offer comes only when objects exist.
    if (niobj > 0) ProposeMetafichierFormes();
  };
  f.Slider1.Scroll = [&f] { f.Label4.setCaption(QString::fromUtf8("× ") + QString::number(f.Slider1.Value())); };
  f.Command14.Click = [] {
    // Does nothing without an image in memory. Mode 0 or below shows the plain image; any other
    // mode restains before the scale is drawn.
    if (!ImageEnMemoire()) return;
    if (ModeCouleur <= 0) ReaffichageImage(1);
    else ColoriageObjets(ModeCouleur);
    DessineEchelle();
  };
  auto corrections = [] {
    // The corrections run only once the objects have been computed (`ObjetsOK`).
    if (ObjetsOK) FractionModale();
  };
  f.Check3.Click = corrections;
  f.Check4.Click = corrections;

  // Numeric boxes: the text stays a number while it is typed.
  auto filtre = [](TextBox& box, bool debutPermis) {
    bool fin = false;
    const QString t = FiltreNumerique(box.Text(), debutPermis, &fin);
    if (t != box.Text()) box.setText(t);
    // When the filter reports `fin`, the cursor goes to the end of the filtered text.
    if (fin) box.setCursorPosition(int(t.size()));
  };
  f.TextColonnes.KeyUp = [&f, filtre](int keyCode, int) {
    filtre(f.TextColonnes, true);
    // Any width typed empties the scale; Return computes a new scale from the width and the column
    // label, and keeps the old label if that fails.
    if (!f.TextColonnes.Text().isEmpty()) f.lblEchelle.setCaption(QString());
    if (keyCode == vbKeyReturn) {
      QString e = f.lblEchelle.Caption();
      if (EchelleDepuisLargeur(f.TextColonnes.Text(), f.LabelColonnes.Caption(), e)) f.lblEchelle.setCaption(e);
    }
  };
  for (TextBox* b : {&f.TextEch, &f.TextEchGr, &f.txtXo})
    b->KeyUp = [b, filtre](int, int) { filtre(*b, true); };
  for (TextBox* b : {&f.txtDétail, &f.txtLeftImg, &f.txtTopImg, &f.txtRightImg, &f.txtBottomImg})
    b->KeyUp = [b, filtre](int, int) { filtre(*b, false); };
  f.txtPasAngulaire.KeyUp = [&f, filtre](int, int) {
    filtre(f.txtPasAngulaire, false);
    if (!f.txtPasAngulaire.Text().isEmpty()) AllumeFeu(FeuCyan, false);  // the counts are out of date
  };

  // Unit list: pixels and dots per inch set the scale at once; every choice
  // names the unit beside the scale-bar boxes.
  f.unité.Click = [&f, precedent = 2]() mutable {
    const QString u = f.unité.Text();
    if (u == QLatin1String("pxl")) {
      QString w = f.TextColonnes.Text(), e;
      UnitePixel(w, e);
      f.TextColonnes.setText(w);
      f.lblEchelle.setCaption(e);
    } else if (u == QLatin1String("dpi")) {
      QString w = f.TextColonnes.Text(), e = f.lblEchelle.Caption();
      // An answer that is no resolution above 0 changes nothing and goes
      // back to the unit chosen before.
      const bool ok = UniteDpi(w, e);
      if (ok) {
        f.TextColonnes.setText(w);
        f.lblEchelle.setCaption(e);
      }
      f.unité.setListIndex(ok ? 2 : precedent);
      // The return skips the unit labels and leaves `precedent` as it was.
      return;
    }
    precedent = f.unité.ListIndex();
    f.lblUnité(0).setCaption(u);
    f.lblUnité(1).setCaption(u);
    // The unit label of the centre-to-centre window joins here once it exists.
  };
}

// A function-local static hook that the higher-layer window fills; "Calcul" calls it with true.
Hook<void(bool)>& CrochetCommandesFry() {
  static Hook<void(bool)> h;
  return h;
}

}  // namespace zel
