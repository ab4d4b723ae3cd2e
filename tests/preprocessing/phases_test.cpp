/*
 * Checks how ReordonnePhases compacts the eight phase slots, and also checks the pixel pick and
 * the phase palette controls. Compaction moves the defined slots to the front and sends a masked
 * phase to the last defined slot. It also rewrites rows 0 to 7 of TabPhases and moves the shared
 * palette colours along with their phases. Each table case starts from ResetAllState, a white
 * image and sentinel rows, builds its list with Prepare, then compares slots, palette, counters
 * and table rows with the expected values. The form tests register controls with
 * InstallePalettePhases, drive them by presses, clicks and list choices, then read back control
 * state, the pick and any dialogs shown.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "common/test_env.h"
#include "fixture.h"
#include "imaging/helpers.h"
#include "preprocessing/phase_palette.h"
#include "preprocessing/phases.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Colour of the phase that starts in slot k (distinct, never white).
Pixel24 Couleur(int k) { return Rvb(10 + k, 100 + 10 * k, 200 - k); }

// Starting state of slots A to H, where A is slot 0 and H is slot 7; Prepare applies vides after
// definies, so a letter in both ends disabled but keeps its texts.
struct Depart {
  const char* definies;  // letters of the defined slots
  const char* cochees;   // letters of the ticked ones
  char masque;           // letter chosen in the mask list, 0 = "no"
  const char* vides;     // letters defined, then emptied by a right press
};

// nomax and nbmax are the expected NomaxPhase and NbmaxPhases; masque is the expected l.mask,
// numbered as the mask list's items, 0 for none and 1 to 8 for slots 0 to 7.
struct Attendu {
  const char* ordre;  // former letter now in each defined slot, in slot order
  int nomax, nbmax, masque;
  std::array<int, 8> ligne;  // column 1 of rows 0..7 (99 = kept from before)
  PhasesResult resultat;
};

struct Cas {
  const char* nom;
  Depart depart;
  Attendu attendu;
};

// Written into column 1 of every row before a case, so a row still holding it was never written.
constexpr int kGarde = 99;

// Each ligne follows one pattern: rows 0 to nbmax hold the slots of the ticked phases in order,
// row nomax holds nomax, rows between them keep kGarde, and rows past nomax get -1. Here nbmax is
// the ticked count less one. For "B masked among A to D", rows 0 and 1 name A and C, row 2 is
// kept, row 3 holds 3 and rows 4 to 7 hold -1.
const Cas kCas[] = {
    {"B emptied between A and C", {"ABC", "AC", 0, "B"}, {"AC", 1, 1, 0, {0, 1, -1, -1, -1, -1, -1, -1}, PhasesResult::Ok}},
    {"B masked among A to D", {"ABCD", "AC", 'B', ""}, {"ACDB", 3, 1, 4, {0, 1, kGarde, 3, -1, -1, -1, -1}, PhasesResult::Ok}},
    {"A defined, none ticked", {"A", "", 0, ""}, {"A", 0, -1, 0, {0, -1, -1, -1, -1, -1, -1, -1}, PhasesResult::NoneChecked}},
    {"all eight ticked", {"ABCDEFGH", "ABCDEFGH", 0, ""}, {"ABCDEFGH", 7, 7, 0, {0, 1, 2, 3, 4, 5, 6, 7}, PhasesResult::Ok}},
    {"nothing defined", {"", "", 0, ""}, {"", -1, -1, 0, {-1, -1, -1, -1, -1, -1, -1, -1}, PhasesResult::NoneChecked}},
    {"gaps and an unticked phase", {"BDFH", "DH", 0, ""}, {"BDFH", 3, 1, 0, {1, 3, kGarde, 3, -1, -1, -1, -1}, PhasesResult::Ok}},
    {"mask already last", {"ABC", "AB", 'C', ""}, {"ABC", 2, 1, 3, {0, 1, 2, -1, -1, -1, -1, -1}, PhasesResult::Ok}},
    // A mask left on an emptied slot names no phase: it must not mask another.
    {"mask on an emptied slot", {"ABCD", "ABD", 'C', "C"}, {"ABD", 2, 2, 0, {0, 1, 2, -1, -1, -1, -1, -1}, PhasesResult::Ok}},
};

// The zero test matters because strchr finds the terminator when asked for '\0', so a masque of 0
// would otherwise count as contained.
bool Contient(const char* s, char c) { return c && std::strchr(s, c); }

// Every slot is first painted white; a defined slot is then enabled, ticked if listed, given texts
// carrying its letter and coloured with Couleur(k).
PhaseList Prepare(const Depart& d) {
  PhaseList l;
  for (int k = 0; k < 8; ++k) {
    const char c = char('A' + k);
    PhaseSlot& s = l.slot[size_t(k)];
    PalettePhases(k) = kWhite;
    if (Contient(d.definies, c)) {
      s.enabled = true;
      s.value = Contient(d.cochees, c) ? 1 : 0;
      s.name = QStringLiteral("phase %1").arg(c);
      s.mode = QStringLiteral("m%1").arg(c);
      s.objets = QStringLiteral("o%1").arg(c);
      PalettePhases(k) = Couleur(k);
    }
    if (Contient(d.vides, c)) {  // right press: white, disabled, unticked; name kept
      s.enabled = false;
      s.value = 0;
      PalettePhases(k) = kWhite;
    }
  }
  // The mask is stored 1-based, so letter B becomes 2, the same index B has in the mask list after
  // "no".
  if (d.masque) ChoisitMasque(l, d.masque - 'A' + 1), l.mask = d.masque - 'A' + 1;
  return l;
}

}  // namespace

using PhaseTable = AppTest;

// Runs every kCas case from a fresh state with a white 4 by 3 image loaded, so that
// ReordonnePhases does not stop with NoImage.
TEST_F(PhaseTable, CompactionCases) {
  for (const Cas& c : kCas) {
    SCOPED_TRACE(c.nom);
    ResetAllState();
    ChargeImage(4, 3, [](int, int) { return kWhite; });
    // Column 2 gets its own sentinel so the checks can tell which rows had their colour written.
    for (int r = 0; r <= 8; ++r) TabPhases(r, 1) = kGarde, TabPhases(r, 2) = 4242;
    PhaseList l = Prepare(c.depart);
    // The mask's 0-based slot before compaction, or -1 when there is none; it is compared below
    // with each slot's former letter.
    const int masqueAvant = c.depart.masque ? c.depart.masque - 'A' : -1;

    EXPECT_EQ(ReordonnePhases(l), c.attendu.resultat);
    EXPECT_EQ(NomaxPhase, c.attendu.nomax);
    EXPECT_EQ(NbmaxPhases, c.attendu.nbmax);
    EXPECT_EQ(l.mask, c.attendu.masque);

    // n is the number of defined slots after compaction; every slot from n up must equal a default
    // PhaseSlot and be white in the palette.
    const int n = int(std::strlen(c.attendu.ordre));
    for (int j = 0; j < 8; ++j) {
      SCOPED_TRACE(j);
      const PhaseSlot& s = l.slot[size_t(j)];
      if (j < n) {
        const char was = c.attendu.ordre[j];
        const int k = was - 'A';
        EXPECT_TRUE(s.enabled);
        EXPECT_EQ(PalettePhases(j), Couleur(k));
        EXPECT_EQ(s.name, QStringLiteral("phase %1").arg(was));
        EXPECT_EQ(s.mode, QStringLiteral("m%1").arg(was));
        EXPECT_EQ(s.objets, QStringLiteral("o%1").arg(was));
        // Only the phase that carried the mask is hidden and unticked, and only if a mask
        // survives; in "mask on an emptied slot" the expected masque is 0, so every slot stays
        // visible.
        const bool masquee = k == masqueAvant && c.attendu.masque != 0;
        EXPECT_EQ(s.visible, !masquee);
        EXPECT_EQ(s.value, !masquee && Contient(c.depart.cochees, was) ? 1 : 0);
      } else {
        EXPECT_EQ(s, PhaseSlot{});  // disabled, visible, unticked, nameless
        EXPECT_EQ(PalettePhases(j), kWhite);
      }
      const int slot = c.attendu.ligne[size_t(j)];
      EXPECT_EQ(TabPhases(j, 1), slot);
      // A kept row still holds 4242, a row naming no slot holds 16777215 (the packed value of
      // white), and any other row holds the packed palette colour of the slot it names.
      if (slot == kGarde)
        EXPECT_EQ(TabPhases(j, 2), 4242);
      else if (slot < 0)
        EXPECT_EQ(TabPhases(j, 2), 16777215);
      else
        EXPECT_EQ(TabPhases(j, 2), ColourValue(PalettePhases(slot)));
    }
    EXPECT_EQ(TabPhases(8, 1), kGarde);  // the totals row is not written
  }
}

// With no image loaded the slots equal their copy afterwards, and slot 2 keeps C's colour although
// compaction would have moved C to slot 1.
TEST_F(PhaseTable, NothingWithoutAnImage) {
  PhaseList l = Prepare({"ABC", "AC", 0, "B"});
  PhaseList avant = l;
  EXPECT_EQ(ReordonnePhases(l), PhasesResult::NoImage);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(l.slot[size_t(k)], avant.slot[size_t(k)]);
  EXPECT_EQ(NomaxPhase, -1);
  EXPECT_EQ(PalettePhases(2), Couleur(2));
}

TEST_F(PhaseTable, PickReadsTheClampedRoundedPixel) {
  ChargeImage(100, 80, [](int x, int y) { return Rvb(x, y, 7); });
  struct { float x, y; int col, row; } cas[] = {{-3, 2.5f, 0, 2}, {250, 10, 99, 10}, {3.5f, 79.6f, 4, 79}, {99.5f, -1, 99, 0}};
  for (auto c : cas) {
    LecturePixel(c.x, c.y);
    EXPECT_EQ(CouleurChoisie(1), c.col);
    EXPECT_EQ(CouleurChoisie(2), c.row);
    EXPECT_EQ(CouleurChoisie(3), 7);
    // Index 0 packs red plus 256 times green plus 65536 times blue, and CouleurCrayon takes the
    // same packed value.
    EXPECT_EQ(CouleurChoisie(0), c.col + 256 * c.row + 65536 * 7);
    EXPECT_EQ(CouleurCrayon, CouleurChoisie(0));
  }
}

// The main window's phase controls, as a stand-in window holds them.
namespace {
// The private arrays own the controls; the ControlArray members index them by raw pointer. The
// whole set is registered with InstallePalettePhases on construction and released with
// OubliePalettePhases on destruction.
class frmPhases : public Form {
 public:
  frmPhases() : Combo4(this), Command11(this), Shape8(this), Line1(this), Combo2(this), cmbLigne(this), Line2(this),
                lblIr(this), lblIv(this), lblIb(this) {
    // Slot 0 starts enabled, ticked and black (0); slots 1 to 7 start disabled, unticked and white
    // (16777215). The palette tests rely on this starting state.
    for (int k = 0; k < 8; ++k) {
      chk[size_t(k)] = std::make_unique<CheckBox>(this);
      faces[size_t(k)] = std::make_unique<CommandButton>(this);
      fleches[size_t(k)] = std::make_unique<CommandButton>(this, "<");
      noms[size_t(k)] = std::make_unique<TextBox>(this);
      modes[size_t(k)] = std::make_unique<Label>(this);
      objets[size_t(k)] = std::make_unique<Label>(this);
      chkPhase.add(k, chk[size_t(k)].get());
      cmdPhaseC.add(k, faces[size_t(k)].get());
      cmdPhase.add(k, fleches[size_t(k)].get());
      txtPhase.add(k, noms[size_t(k)].get());
      LabelMode.add(k, modes[size_t(k)].get());
      LabelObjets.add(k, objets[size_t(k)].get());
      chkPhase(k).setEnabled(k == 0);
      chkPhase(k).setValueSilently(k == 0 ? 1 : 0);
      cmdPhaseC(k).setBackColor(k == 0 ? 0 : 16777215);
    }
    for (int k = 0; k < 2; ++k) {
      opts[size_t(k)] = std::make_unique<OptionButton>(this);
      Option2.add(k, opts[size_t(k)].get());
    }
    Option2(0).setValueSilently(true);
    // "no" sits at index 0 and A to H at 1 to 8, so index i names slot i-1.
    Combo4.AddItem("no");
    for (int k = 0; k < 8; ++k) Combo4.AddItem(QString(QChar('A' + k)));
    // Both width lists show 1 to 5, so list index i stands for width i+1.
    for (int k = 1; k <= 5; ++k) Combo2.AddItem(QString::number(k)), cmbLigne.AddItem(QString::number(k));
    PhasePaletteControls c;
    c.window = this;
    c.chkPhase = &chkPhase; c.cmdPhaseC = &cmdPhaseC; c.cmdPhase = &cmdPhase; c.txtPhase = &txtPhase;
    c.LabelMode = &LabelMode; c.LabelObjets = &LabelObjets; c.Combo4 = &Combo4; c.Command11 = &Command11;
    c.CDg1 = &CDg1; c.Option2 = &Option2; c.Shape8 = &Shape8; c.Line1 = &Line1; c.Combo2 = &Combo2;
    c.cmbLigne = &cmbLigne; c.Line2 = &Line2; c.lblIr = &lblIr; c.lblIv = &lblIv; c.lblIb = &lblIb;
    // The lists are filled before the controls are handed over; the mask list is set to "no" only
    // afterwards.
    InstallePalettePhases(c);
    Combo4.setListIndex(0);
  }
  ~frmPhases() override { OubliePalettePhases(); }
  ControlArray<CheckBox> chkPhase;
  ControlArray<CommandButton> cmdPhaseC, cmdPhase;
  ControlArray<TextBox> txtPhase;
  ControlArray<Label> LabelMode, LabelObjets;
  ControlArray<OptionButton> Option2;
  ComboBox Combo4;
  CommandButton Command11;
  CommonDialog CDg1;
  Shape Shape8;
  LineCtl Line1;
  ComboBox Combo2, cmbLigne;
  LineCtl Line2;
  Label lblIr, lblIv, lblIb;

  // Mouse button 1 on a slot's arrow is a left press, which defines the slot; button 2 is a right
  // press, which empties it.
  void Gauche(int k) { cmdPhase(k).MouseDown(1, 0, 0, 0); }
  void Droit(int k) { cmdPhase(k).MouseDown(2, 0, 0, 0); }

 private:
  std::array<std::unique_ptr<CheckBox>, 8> chk;
  std::array<std::unique_ptr<CommandButton>, 8> faces, fleches;
  std::array<std::unique_ptr<TextBox>, 8> noms;
  std::array<std::unique_ptr<Label>, 8> modes, objets;
  std::array<std::unique_ptr<OptionButton>, 2> opts;
};

// Sets the pick in the same form as LecturePixel: for 12, 200, 34 the packed value is 12 + 51200 +
// 2228224 = 2279436.
void Choisit(int r, int g, int b) {
  CouleurChoisie(0) = r + 256 * g + 65536 * b;
  CouleurChoisie(1) = r, CouleurChoisie(2) = g, CouleurChoisie(3) = b;
}
}  // namespace

using PhasePalette = AppTest;

// A left press copies the current pick into the slot, enabling and ticking it, and accepts a
// colour already in use. A right press empties the slot. Neither press compacts. Clicking a slot's
// face paints Shape8 with that slot's colour.
TEST_F(PhasePalette, ButtonsDefineAndEmptySlotsWithoutCompacting) {
  frmPhases& f = form<frmPhases>();
  f.Gauche(1);  // before any pick: black
  EXPECT_TRUE(f.chkPhase(1).Enabled());
  EXPECT_EQ(f.chkPhase(1).Value(), 1);
  EXPECT_EQ(f.cmdPhaseC(1).BackColor(), 0);
  EXPECT_EQ(f.cmdPhaseC(1).ToolTipText(), "0 0 0");
  Choisit(12, 200, 34);
  f.Gauche(2);
  f.Gauche(3);  // the same colour twice is accepted
  EXPECT_EQ(PalettePhases(2), Rvb(12, 200, 34));
  EXPECT_EQ(PalettePhases(3), Rvb(12, 200, 34));
  EXPECT_EQ(f.cmdPhaseC(3).BackColor(), 12 + 256 * 200 + 65536 * 34);
  EXPECT_EQ(f.cmdPhaseC(3).ToolTipText(), "12 200 34");
  f.Droit(2);
  EXPECT_FALSE(f.chkPhase(2).Enabled());
  EXPECT_EQ(f.chkPhase(2).Value(), 0);
  EXPECT_EQ(f.cmdPhaseC(2).BackColor(), 16777215);
  EXPECT_EQ(f.cmdPhaseC(2).ToolTipText(), "");
  EXPECT_EQ(PalettePhases(2), kWhite);
  EXPECT_EQ(NomaxPhase, -1);  // nothing compacted yet
  f.cmdPhaseC(3).Click();
  EXPECT_EQ(f.Shape8.FillColor(), 12 + 256 * 200 + 65536 * 34);
  f.cmdPhaseC(5).Click();  // an empty slot paints white
  EXPECT_EQ(f.Shape8.FillColor(), 16777215);
}

// Choosing a slot's letter in the mask list hides and unticks that slot; choosing "no" again shows
// it but does not tick it again.
TEST_F(PhasePalette, MaskListHidesAndUnticksItsPhase) {
  frmPhases& f = form<frmPhases>();
  Choisit(1, 2, 3);
  f.Gauche(1);
  f.Combo4.setListIndex(2);  // "B"
  EXPECT_FALSE(f.chkPhase(1).Visible());
  EXPECT_EQ(f.chkPhase(1).Value(), 0);
  f.Combo4.setListIndex(0);  // "no": shown again, not ticked again
  EXPECT_TRUE(f.chkPhase(1).Visible());
  EXPECT_EQ(f.chkPhase(1).Value(), 0);
}

// Slot 0 is black from the constructor, slots 1 to 3 come from picks, D is unticked and B is
// masked. Compaction sends B last, so the names read n0, n2, n3, n1, and the ticked A and C end up
// in slots 0 and 1.
TEST_F(PhasePalette, CompactionRewritesTheControls) {
  ChargeImage(4, 3, [](int, int) { return kWhite; });
  frmPhases& f = form<frmPhases>();
  for (int k = 1; k <= 3; ++k) Choisit(10 * k, 20 * k, 30 * k), f.Gauche(k);
  for (int k = 0; k <= 3; ++k) f.txtPhase(k).setText(QString("n%1").arg(k)), f.LabelObjets(k).setCaption(QString::number(k));
  f.chkPhase(3).setValue(0);
  f.Combo4.setListIndex(2);  // mask B
  // Called without a list, it reads the installed controls and writes its result back to them.
  ReordonnePhases();
  const char* noms[] = {"n0", "n2", "n3", "n1"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(f.txtPhase(j).Text(), noms[j]);
    EXPECT_EQ(f.LabelObjets(j).Caption(), QString(noms[j]).mid(1));
  }
  EXPECT_EQ(f.Combo4.ListIndex(), 4);  // "D"
  EXPECT_FALSE(f.chkPhase(3).Visible());
  EXPECT_EQ(f.chkPhase(3).Value(), 0);
  EXPECT_EQ(f.cmdPhaseC(3).BackColor(), 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(f.cmdPhaseC(3).ToolTipText(), "10 20 30");
  EXPECT_EQ(f.chkPhase(2).Value(), 0);  // former D, unticked
  EXPECT_TRUE(f.chkPhase(2).Visible());
  EXPECT_FALSE(f.chkPhase(4).Enabled());
  EXPECT_EQ(NbmaxPhases, 1);
  // PhasesCochees returns the letters of the slots its predicate accepts; here that is the
  // enabled, ticked slots.
  EXPECT_EQ(PhasesCochees([&](int k) { return f.chkPhase(k).Enabled() && f.chkPhase(k).Value() == 1; }), "AB");
  EXPECT_TRUE(dialogs.shown.empty());

  // Unticking everything: compacted, then the message (critical icon).
  f.chkPhase(0).setValue(0);
  f.chkPhase(1).setValue(0);
  // English is chosen before the call, so the message checked is the English text.
  SetAnglais(true);
  ReordonnePhases();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "please select a valid color");
  EXPECT_EQ(dialogs.shown[0].style & vbCritical, vbCritical);
  EXPECT_EQ(NbmaxPhases, -1);
}

// Command11 opens the colour dialog. With Option2(0) the answer fills Shape8; with Option2(1) it
// colours Line1. Either way the answer becomes the pick, and a cancelled dialog changes nothing.
TEST_F(PhasePalette, ColourDialogSetsPaintOrPenAndThePick) {
  frmPhases& f = form<frmPhases>();
  f.Line1.setBorderColor(5);
  dialogs.answerColor(16711680);  // pure blue, tool "Peindre"
  f.Command11.Press();
  EXPECT_EQ(f.Shape8.FillColor(), 16711680);
  EXPECT_EQ(f.Line1.BorderColor(), 5);
  EXPECT_EQ(CouleurChoisie(0), 16711680);
  // 16711680 is 255 times 65536, so the components read 0, 0 and 255.
  EXPECT_EQ(CouleurChoisie(1), 0);
  EXPECT_EQ(CouleurChoisie(2), 0);
  EXPECT_EQ(CouleurChoisie(3), 255);
  EXPECT_EQ(dialogs.shown.back().title, "Couleur image");

  f.Option2(1).setValue(true);
  dialogs.answerColor(RGB(1, 2, 3));
  f.Command11.Press();
  EXPECT_EQ(f.Line1.BorderColor(), RGB(1, 2, 3));
  EXPECT_EQ(f.Shape8.FillColor(), 16711680);
  EXPECT_EQ(CouleurChoisie(2), 2);

  dialogs.answerColor(std::nullopt);  // cancel: nothing changes
  f.Command11.Press();
  EXPECT_EQ(CouleurChoisie(0), RGB(1, 2, 3));

  // List index 3 gives width 4; cmbLigne also sets LargeurTraitFigures.
  f.Combo2.setListIndex(3);
  EXPECT_EQ(f.Line1.BorderWidth(), 4);
  f.cmbLigne.setListIndex(2);
  EXPECT_EQ(f.Line2.BorderWidth(), 3);
  EXPECT_EQ(LargeurTraitFigures(), 3);
}

// Pixel (2, 1) holds 2+40, 1+50 and 60, which the red, green and blue readout labels show after
// the pick.
TEST_F(PhasePalette, PickShowsTheColourInTheReadout) {
  ChargeImage(3, 2, [](int x, int y) { return Rvb(x + 40, y + 50, 60); });
  frmPhases& f = form<frmPhases>();
  LecturePixel(2, 1);
  EXPECT_EQ(f.lblIr.Caption(), "42");
  EXPECT_EQ(f.lblIv.Caption(), "51");
  EXPECT_EQ(f.lblIb.Caption(), "60");
}
