#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "common/test_env.h"
#include "fixture.h"
#include "preprocessing/commands.h"
#include "preprocessing/frmFondBlanc.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/histogram.h"
#include "preprocessing/whole_image_steps.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Stand-in for the main window's pre-processing menu.
class frmMenus : public Form {
 public:
  // Every one of the 21 menu pointers in c gets its own Menu, and cmdFondBlanc is pointed at the
  // button, before InstalleCommandesPretraitement(c) runs, so no field of c is unset when the
  // commands are installed.
  frmMenus() : cmdFondBlanc(this) {
    Menu** items[] = {&c.mnuInversion, &c.mnuCGris, &c.mnuCRouge, &c.mnuCVert, &c.mnuCBleu, &c.mnuCJaune,
                      &c.mnuCCyan, &c.mnuCMagenta, &c.mnuIndiceR, &c.mnuIndiceV, &c.mnuIndiceB, &c.mnuIndiceJ,
                      &c.mnuIndiceC, &c.mnuIndiceM, &c.mnuSeuilGris, &c.mnuSeuilNB, &c.mnuSeuilR, &c.mnuSeuilV,
                      &c.mnuSeuilB, &c.mnuDensité3, &c.mnuDensité5};
    // The table holds addresses of the pointers in c, so writing through *m fills c directly,
    // while the Menu itself stays owned by menus.
    for (Menu** m : items) {
      menus.push_back(std::make_unique<Menu>(this));
      *m = menus.back().get();
    }
    c.cmdFondBlanc = &cmdFondBlanc;
    InstalleCommandesPretraitement(c);
  }
  // The structure handed to InstalleCommandesPretraitement; tests reach each item through it.
  CommandesPretraitement c;
  CommandButton cmdFondBlanc;

 private:
  // Owns the Menu objects that c only points to, so they live exactly as long as the form.
  std::vector<std::unique_ptr<Menu>> menus;
};

// The fixed seed 5 makes every call load the same 30 x 20 pixels, which is what lets a pressed
// item be compared with a direct call.
void ImageAleatoire() {
  std::mt19937 rng(5);
  ChargeImage(30, 20, [&](int, int) { return Rvb(ValeurCanal(rng), ValeurCanal(rng), ValeurCanal(rng)); });
  // Sets the phase A colour, which the threshold and density routines paint kept pixels with.
  PalettePhases(0) = Rvb(10, 20, 30);
}

// Reset state: red lamp on, green and orange off.
bool ResultatsEffaces() { return FeuAllume(FeuRouge) && !FeuAllume(FeuVert) && !FeuAllume(FeuOrange); }

}  // namespace

using Commands = AppTest;

// The green lamp is lit before each press, so a passing ResultatsEffaces shows the item itself
// turned it off. mnuSeuilGris is left out of the table because it opens a window instead.
TEST_F(Commands, EachItemRunsItsRoutineThenResets) {
  frmMenus& f = form<frmMenus>();
  const CommandesPretraitement& c = f.c;
  struct { Menu* item; std::function<void()> routine; } cas[] = {
      {c.mnuCGris, [] { ConversionGris(0); }},     {c.mnuCRouge, [] { ConversionGris(1); }},
      {c.mnuCVert, [] { ConversionGris(2); }},     {c.mnuCBleu, [] { ConversionGris(3); }},
      {c.mnuCJaune, [] { ConversionGris(4); }},    {c.mnuCCyan, [] { ConversionGris(5); }},
      {c.mnuCMagenta, [] { ConversionGris(6); }},  {c.mnuIndiceR, [] { ConversionGris(-1); }},
      {c.mnuIndiceV, [] { ConversionGris(-2); }},  {c.mnuIndiceB, [] { ConversionGris(-3); }},
      {c.mnuIndiceJ, [] { ConversionGris(-4); }},  {c.mnuIndiceC, [] { ConversionGris(-5); }},
      {c.mnuIndiceM, [] { ConversionGris(-6); }},  {c.mnuSeuilNB, [] { SeuillageNB(240); }},
      {c.mnuSeuilR, [] { SeuillageCouleur(1); }},  {c.mnuSeuilV, [] { SeuillageCouleur(2); }},
      {c.mnuSeuilB, [] { SeuillageCouleur(3); }},  {c.mnuDensité3, [] { DensiteLocale(1); }},
      {c.mnuDensité5, [] { DensiteLocale(2); }},   {c.mnuInversion, [] { InversionImage(); }},
  };
  int i = 0;
  for (auto& k : cas) {
    SCOPED_TRACE(i++);
    ImageAleatoire();
    k.routine();
    // Taken before reloading; the second ImageAleatoire reseeds, so the item starts from exactly
    // the pixels the direct call saw.
    const Arr2<Pixel24> attendu = Image;
    ImageAleatoire();
    FeuxPrincipaux(false, false, true, false);
    k.item->Press();
    EXPECT_TRUE(Image == attendu);
    EXPECT_TRUE(ResultatsEffaces());

    // Without an image the item changes nothing but still resets.
    ResetAllState();
    FeuxPrincipaux(false, false, true, false);
    k.item->Press();
    EXPECT_TRUE(ResultatsEffaces());
    // Xmax still 0 shows the press created no picture.
    EXPECT_EQ(Xmax, 0);
  }
}

// The first press is made with no picture and only orange lit: no histogram window loads, yet the
// results are reset.
TEST_F(Commands, HistogramShowsItsWindowOnlyWithAnImage) {
  frmMenus& f = form<frmMenus>();
  FeuxPrincipaux(false, true, false, false);
  f.c.mnuSeuilGris->Press();
  EXPECT_FALSE(isLoaded<frmHisto>());
  EXPECT_TRUE(ResultatsEffaces());

  ImageAleatoire();
  FeuxPrincipaux(false, false, true, false);
  f.c.mnuSeuilGris->Press();
  ASSERT_TRUE(isLoaded<frmHisto>());
  EXPECT_TRUE(form<frmHisto>().Visible());
  EXPECT_GT(HistoGris(256), 0);
  EXPECT_TRUE(ResultatsEffaces());

  // Its threshold buttons do not reset again.
  FeuxPrincipaux(false, true, false, false);
  // Only orange is lit when the button is pressed; orange still on afterwards means this button
  // did not reset.
  form<frmHisto>().Command2.Press();
  EXPECT_TRUE(FeuAllume(FeuOrange));
}

TEST_F(Commands, WhiteBackgroundDialogConfirmsOrCancels) {
  frmMenus& f = form<frmMenus>();
  // The two pixels differ by one blue unit, so only an exact match with the picked colour may turn
  // white.
  ChargeImage(2, 1, [](int x, int) { return x == 0 ? Rvb(12, 200, 34) : Rvb(12, 200, 35); });
  FeuxPrincipaux(false, false, true, false);

  SetAnglais(true);
  f.cmdFondBlanc.Press();
  ASSERT_TRUE(isLoaded<frmFondBlanc>());
  frmFondBlanc& d = form<frmFondBlanc>();
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.Label1.Caption(), "The background color must be white, click on OK to set the current color to white");
  // The cancel caption stays "Annuler" even in English.
  EXPECT_EQ(d.CancelButton.Caption(), "Annuler");
  // The colour picked while the dialog is open is the one used.
  CouleurChoisie(1) = 12, CouleurChoisie(2) = 200, CouleurChoisie(3) = 34;
  // Cancel leaves pixel (0,0) at its colour even though it matches the picked colour.
  d.CancelButton.Press();
  CollectUnloadedForms();
  EXPECT_FALSE(isLoaded<frmFondBlanc>());
  EXPECT_EQ(Image(0, 0), Rvb(12, 200, 34));

  SetAnglais(false);
  f.cmdFondBlanc.Press();
  EXPECT_EQ(form<frmFondBlanc>().Label1.Caption(),
            "La couleur du fond doit être en blanc, cliquer sur OK pour transformer la couleur sélectionnée en blanc");
  dialogs.answerMsg(vbOK);
  form<frmFondBlanc>().OKButton.Press();
  CollectUnloadedForms();
  EXPECT_FALSE(isLoaded<frmFondBlanc>());
  // The message is the picked colour's three components separated by spaces.
  EXPECT_EQ(dialogs.countMsg("12 200 34"), 1);
  EXPECT_EQ(Image(0, 0), kWhite);
  EXPECT_EQ(Image(1, 0), Rvb(12, 200, 35));
  EXPECT_TRUE(FeuAllume(FeuVert));  // no reset
}
