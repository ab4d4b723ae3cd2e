// Main-window commands of no analysis: the copy of the image view, the copy
// with caption option, the mouse tools, the title keywords of "Image", the
// staining options, the buttons that need an image, the image items of the
// pre-processing menu and the figure-window sizes.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <optional>
#include <type_traits>

#include "app/frmSearch.h"
#include "app_fixture.h"
#include "fabric/result_windows.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmCodeCouleur.h"
#include "preprocessing/whole_image_steps.h"
#include "shared/lamps.h"
#include "spatial/frmFry.h"
#include "shared/state.h"
#include "workfiles/session_commands.h"

using namespace zel;
using namespace zel::test;

using MainCommands = MainWindowTest;

namespace {
void clic(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center()); }

template <class F>
bool montre() {
  return isLoaded<F>() && form<F>().Visible();
}
template <class F>
void cache() {
  if (isLoaded<F>()) form<F>().Hide();
}
}  // namespace

TEST_F(MainCommands, CopyImageAsksWithTheZoomAndCopiesTheViewOnOk) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1036, QLocale(QLocale::French, QLocale::France));
  // No image: nothing, not even the question.
  f.Command9.setEnabled(true);
  clic(f.Command9);
  EXPECT_TRUE(dialogs.shown.empty());

  f.mnuEx1.Press();
  f.Combo1.setListIndex(1);  // "/2"
  frmVImage& v = form<frmVImage>();
  ASSERT_TRUE(v.Visible());
  dialogs.shown.clear();
  dialogs.answerMsg(vbCancel);
  clic(f.Command9);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "copier l'image x 0,5 ?");
  EXPECT_EQ(services.clears, 0);
  EXPECT_TRUE(services.image.isNull());

  f.mnuEnglish.Press();
  dialogs.answerMsg(vbOK);
  clic(f.Command9);
  EXPECT_EQ(dialogs.shown.back().text, "copy image x 0,5 ?");
  EXPECT_EQ(services.clears, 1);
  ASSERT_FALSE(services.image.isNull());
  EXPECT_EQ(services.image.size(), v.Picture2.size());
  EXPECT_EQ(services.image, v.Picture2.surface().Picture().copy(0, 0, v.Picture2.width(), v.Picture2.height()));

  // The view hidden: nothing.
  v.Hide();
  dialogs.shown.clear();
  clic(f.Command9);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainCommands, CopyWithCaptionTogglesAndTheFigureRowFollows) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1033);
  f.mnuEx1.Press();
  EXPECT_TRUE(f.mnuTexteLégendé.Checked());
  f.CmdB8.Press();
  const QString avec = form<frmInertiaTAV>().Text1.Text();
  EXPECT_EQ(avec.count(QStringLiteral("\r\n")), 2);
  EXPECT_TRUE(avec.startsWith(QStringLiteral("File\tTitle")));

  f.mnuTexteLégendé.Press();
  EXPECT_FALSE(f.mnuTexteLégendé.Checked());
  f.CmdB8.Press();
  const QString sans = form<frmInertiaTAV>().Text1.Text();
  EXPECT_EQ(sans.count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(sans, avec.mid(avec.indexOf(QStringLiteral("\r\n")) + 2));

  f.mnuTexteLégendé.Press();
  EXPECT_TRUE(f.mnuTexteLégendé.Checked());
}

// The scale-line tool shows the pen sample, the others the paint swatch;
// the scale-line tool also says what to do.
// Each tool sets the pointer of the image view.
TEST_F(MainCommands, ToolClicksSwapThePenSampleAndThePaintSwatch) {
  frmZEL& f = demarre(1033);
  f.SSTab1.setTab(0);
  frmVImage& v = form<frmVImage>();
  struct Cas {
    int outil;
    bool ligne, pinceau;
    QCursor frmVImage::*pointeur;
  };
  for (const Cas& c : {Cas{3, true, false, &frmVImage::imgSélection}, Cas{1, false, true, &frmVImage::imgCrayon},
                       Cas{3, true, false, &frmVImage::imgSélection}, Cas{2, false, true, &frmVImage::imgEffacerObj},
                       Cas{3, true, false, &frmVImage::imgSélection}, Cas{0, false, true, &frmVImage::imgSélection}}) {
    SCOPED_TRACE(c.outil);
    dialogs.shown.clear();
    v.Picture2.setCursor(Qt::ArrowCursor);
    clic(f.Option2(c.outil));
    EXPECT_TRUE(f.Option2(c.outil).Value());
    EXPECT_EQ(f.Line1.isVisibleTo(&f), c.ligne);
    EXPECT_EQ(f.Shape8.isVisibleTo(&f), c.pinceau);
    EXPECT_EQ(v.Picture2.cursor().pixmap().cacheKey(), (v.*c.pointeur).pixmap().cacheKey());
    if (c.outil == 3) {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text, "Draw a line on the scale of the image");
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
    }
  }
}

// The title box doubles as a keyword field for "Image": "PL" or "pl" also
// shows the raw picture, "web" opens the help-archive tool instead.
TEST_F(MainCommands, ImageButtonReadsTheTitleKeywords) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre();
  f.Show();
  struct Cas {
    bool image;
    const char* titre;
    bool bascule, brute, outil, message;
  };
  for (const Cas& c : {Cas{false, "", false, false, false, true}, Cas{false, "PL", false, false, false, true},
                       Cas{false, "web", false, false, true, false}, Cas{true, "", true, false, false, false},
                       Cas{true, "PL", true, true, false, false}, Cas{true, "pl", true, true, false, false},
                       Cas{true, "Pl", true, false, false, false}, Cas{true, "web", false, false, true, false},
                       Cas{true, "Web", true, false, false, false}}) {
    SCOPED_TRACE(std::string(c.titre) + (c.image ? " with an image" : " without an image"));
    if (c.image && Xmax == 0) f.mnuEx1.Press();
    cache<frmImage>();
    cache<frmSearch>();
    const bool vue = montre<frmVImage>();
    f.txtTitre.setText(QString::fromLatin1(c.titre));
    dialogs.shown.clear();
    clic(f.Command4);
    EXPECT_EQ(montre<frmVImage>(), c.bascule ? !vue : vue);
    EXPECT_EQ(montre<frmImage>(), c.brute);
    EXPECT_EQ(montre<frmSearch>(), c.outil);
    EXPECT_EQ(dialogs.countMsg("Pas d'image en mémoire"), c.message ? 1 : 0);
    EXPECT_EQ(dialogs.shown.size(), c.message ? 1u : 0u);
  }
}

// The buttons that work on the image say so when there is none; "maximum"
// still clears the margins first.
TEST_F(MainCommands, ImageButtonsWithoutAnImageSaySo) {
  frmZEL& f = demarre(1033);
  f.txtLeftImg.setText("5");
  for (CommandButton* b : {&f.Command14, &f.CmdC4, &f.Command1, &f.CmdC6}) {
    SCOPED_TRACE(b->Caption().toStdString());
    ASSERT_TRUE(b->isEnabled());
    dialogs.shown.clear();
    clic(*b);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "No image in memory");
  }
  for (TextBox* t : {&f.txtLeftImg, &f.txtTopImg, &f.txtRightImg, &f.txtBottomImg}) EXPECT_EQ(t->Text(), "0");
  EXPECT_FALSE(isLoaded<frmVImage>() && form<frmVImage>().CadreObjet.Visible());
}

// Staining follows a left press on an option alone: a right click changes
// nothing, the keyboard moves the selection only. Each mode shows its own
// legend; "aucune" shows the plain image.
TEST_F(MainCommands, StainingFollowsTheLeftPressAlone) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre();
  f.Show();
  f.mnuEx1.Press();
  ASSERT_GT(niobj, 0);
  f.SSTab1.setTab(1);
  auto legendes = [] {
    return std::vector<bool>{montre<frmCodeCouleur1>(), montre<frmCodeCouleur2>(), montre<frmCodeCouleur3>(),
                             montre<frmCodeCouleur4>()};
  };
  auto presse = [&f](int i, Qt::MouseButton b) { QTest::mousePress(&f.Option1(i), b, {}, QPoint(4, 4)); };

  presse(6, Qt::LeftButton);
  EXPECT_EQ(ModeCouleur, 6);
  EXPECT_TRUE(f.Option1(6).Value());
  EXPECT_EQ(legendes(), (std::vector<bool>{false, false, false, true}));
  const Arr2<Pixel24> boite = Bitmap_image;

  QTest::mouseClick(&f.Option1(2), Qt::RightButton, {}, QPoint(4, 4));
  EXPECT_EQ(ModeCouleur, 6);
  EXPECT_TRUE(f.Option1(6).Value());
  EXPECT_FALSE(f.Option1(2).Value());

  // The windows the example opened are activated first; the main window
  // then takes the keyboard back.
  QCoreApplication::processEvents();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.Option1(6).setFocus();
  ASSERT_TRUE(f.Option1(6).hasFocus());
  QTest::keyClick(&f.Option1(6), Qt::Key_Up);
  EXPECT_TRUE(f.Option1(5).Value());
  EXPECT_EQ(ModeCouleur, 6);
  EXPECT_TRUE(Bitmap_image == boite);
  EXPECT_EQ(legendes(), (std::vector<bool>{false, false, false, true}));

  presse(1, Qt::LeftButton);
  EXPECT_EQ(ModeCouleur, 1);
  EXPECT_EQ(legendes(), (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(Bitmap_image == boite);
  presse(0, Qt::LeftButton);
  EXPECT_EQ(ModeCouleur, 0);
  EXPECT_EQ(legendes(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(Bitmap_image == Image);

  // With no staining, "--> image" stains in mode 0 and "Echelle" goes back
  // to the plain image.
  clic(f.CmdB10);
  EXPECT_FALSE(Bitmap_image == Image);
  clic(f.Command14);
  EXPECT_TRUE(Bitmap_image == Image);
}

// Each image item of the pre-processing menu rewrites the picture as its
// routine does and resets the results; the thresholds cut where they should.
// Without an image an item changes nothing and still resets.
TEST_F(MainCommands, PreprocessingItemsRewriteTheImageThenReset) {
  frmZEL& f = demarre();
  // Row 0 starts with pixels at the edges of the black-and-white and the red
  // thresholds; the rest is varied colour.
  const Pixel24 bords[5] = {Pixel24{239, 239, 239}, Pixel24{240, 240, 240}, Pixel24{99, 99, 201},
                            Pixel24{99, 99, 200}, Pixel24{99, 100, 201}};
  const QString chemin = TempDir() + QStringLiteral("/motif.bmp");
  ASSERT_TRUE(EcritFichier(chemin, Bmp24(24, 16, [&](int x, int y) { return y == 0 && x < 5 ? bords[x] : Motif(x, y); })));
  auto ouvre = [&] {
    dialogs.answerFile(chemin);
    f.mnuOuvrir.Press();
    ASSERT_EQ(Xmax, 24);
  };
  // Results as after "Calcul".
  auto resultats = [&] {
    FeuxPrincipaux(false, false, true, false);
    f.CmdB1.setEnabled(true);
  };
  auto effaces = [&] { return FeuAllume(FeuRouge) && !FeuAllume(FeuVert) && !f.CmdB1.isEnabled(); };

  struct Cas {
    Menu& item;
    std::function<void()> routine;
  };
  const Cas cas[] = {
      {f.mnuInversion, [] { InversionImage(); }},   {f.mnuCGris, [] { ConversionGris(0); }},
      {f.mnuCRouge, [] { ConversionGris(1); }},     {f.mnuCVert, [] { ConversionGris(2); }},
      {f.mnuCBleu, [] { ConversionGris(3); }},      {f.mnuCJaune, [] { ConversionGris(4); }},
      {f.mnuCCyan, [] { ConversionGris(5); }},      {f.mnuCMagenta, [] { ConversionGris(6); }},
      {f.mnuIndiceR, [] { ConversionGris(-1); }},   {f.mnuIndiceV, [] { ConversionGris(-2); }},
      {f.mnuIndiceB, [] { ConversionGris(-3); }},   {f.mnuIndiceJ, [] { ConversionGris(-4); }},
      {f.mnuIndiceC, [] { ConversionGris(-5); }},   {f.mnuIndiceM, [] { ConversionGris(-6); }},
      {f.mnuSeuilNB, [] { SeuillageNB(240); }},     {f.mnuSeuilR, [] { SeuillageCouleur(1); }},
      {f.mnuSeuilV, [] { SeuillageCouleur(2); }},   {f.mnuSeuilB, [] { SeuillageCouleur(3); }},
      {f.mnuDensité3, [] { DensiteLocale(1); }},    {f.mnuDensité5, [] { DensiteLocale(2); }},
  };
  // No image: nothing to change, the results are reset all the same.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.item.text().toStdString());
    resultats();
    c.item.Press();
    EXPECT_EQ(Xmax, 0);
    EXPECT_TRUE(effaces());
    EXPECT_TRUE(dialogs.shown.empty());
  }
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.item.text().toStdString());
    ouvre();
    c.routine();
    const Arr2<Pixel24> attendu = Image;
    ouvre();
    const Arr2<Pixel24> avant = Image;
    resultats();
    dialogs.shown.clear();
    c.item.Press();
    EXPECT_TRUE(Image == attendu);
    EXPECT_FALSE(Image == avant);
    EXPECT_TRUE(Bitmap_image == Image);
    EXPECT_TRUE(effaces());
    EXPECT_TRUE(dialogs.shown.empty());
    if (&c.item == &f.mnuSeuilNB || &c.item == &f.mnuSeuilR) {
      const bool rouge = &c.item == &f.mnuSeuilR;
      for (int x = 0; x < 5; ++x) {
        const bool phaseA = rouge ? x == 2 : x != 1;
        EXPECT_EQ(Image(x, 0), phaseA ? PalettePhases(0) : kWhite) << x;
      }
    }
  }
}

// The figure-window sizes: one check mark among three; the six figure
// windows loaded hidden at the size, or resized where they stand; a window
// loaded later takes the size chosen.
TEST_F(MainCommands, FigureSizeItemsSizeTheSixFigureWindows) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  SetScreenSizeTwips(1600 * 15, 1200 * 15);
  frmZEL& f = demarre();
  struct Fenetre {
    std::function<bool()> chargee;
    std::function<Form&()> fenetre;
    bool deuxTiers;  // placed two thirds across
  };
  auto de = [](auto* type, bool deuxTiers) {
    using T = std::remove_pointer_t<decltype(type)>;
    return Fenetre{[] { return isLoaded<T>(); }, []() -> Form& { return form<T>(); }, deuxTiers};
  };
  const Fenetre fenetres[] = {de((frmDirectionRfPhi*)nullptr, false), de((frmInertiaTAV*)nullptr, false),
                              de((frmInertiaTAVa*)nullptr, false),    de((frmInterceptsTAV*)nullptr, false),
                              de((frmFry*)nullptr, true),             de((frmDirectionTAV*)nullptr, false)};
  int chargees = 0;  // by the item itself; the start-up's caption pass loads some

  struct Cas {
    Menu& item;
    double twips;
  };
  for (const Cas& c : {Cas{f.mnuWindowP, 5600}, Cas{f.mnuWindowG, 12000}, Cas{f.mnuWindowG, 12000}}) {
    SCOPED_TRACE(c.twips);
    std::vector<std::optional<QPoint>> avant;
    for (const Fenetre& w : fenetres) avant.push_back(w.chargee() ? std::optional(w.fenetre().pos()) : std::nullopt);
    c.item.Press();
    EXPECT_EQ(f.mnuWindowP.Checked(), &c.item == &f.mnuWindowP);
    EXPECT_FALSE(f.mnuWindowM.Checked());
    EXPECT_EQ(f.mnuWindowG.Checked(), &c.item == &f.mnuWindowG);
    for (size_t k = 0; k < std::size(fenetres); ++k) {
      SCOPED_TRACE(k);
      Form& w = fenetres[k].fenetre();
      EXPECT_FALSE(w.Visible());
      EXPECT_NEAR(w.Width(), c.twips, 15);
      EXPECT_NEAR(w.Height(), c.twips, 15);
      // A window loaded here stands at a third of the free space; one
      // already loaded keeps its corner.
      if (avant[k]) {
        EXPECT_EQ(w.pos(), *avant[k]);
      } else {
        ++chargees;
        const double libre = 1600 * 15 - c.twips;
        EXPECT_NEAR(w.Left(), fenetres[k].deuxTiers ? libre * 2 / 3 : libre / 3, 15);
        EXPECT_NEAR(w.Top(), (1200 * 15 - c.twips) / 3, 15);
      }
    }
  }

  EXPECT_GT(chargees, 0);

  // The example open unloads the figure windows; the mean tensor drawn
  // afterwards stands in a window of the size chosen (its frame, known once
  // shown, comes on top).
  f.mnuWindowP.Press();
  f.mnuEx1.Press();
  ASSERT_GT(niobj, 0);
  f.CmdB8.Press();
  frmInertiaTAV& t = form<frmInertiaTAV>();
  EXPECT_TRUE(t.Visible());
  EXPECT_NEAR(t.Width(), 5600, 100);
  EXPECT_NEAR(t.surface().Picture().width(), 5600 / 15, 2);
}
