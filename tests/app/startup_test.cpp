// Start-up, start screen and shut-down of the application.
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/frmContact.h"
#include "imaging/frmPatienter.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/vectors.h"
#include "intercepts/count_state.h"
#include "objects/colour_codes.h"
#include "spatial/frmFryStat.h"
#include "app_fixture.h"
#include "imaging/tiff_images.h"
#include "imaging/helpers.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using zel::test::MainWindowTest;

using Startup = MainWindowTest;

// The user's default language identifier chooses the language: only French
// (France) is French; the other French locales get English.
TEST_F(Startup, LanguageIdentifierChoosesTheCaptions) {
  struct Case {
    int id;
    bool english;
  };
  for (Case c : {Case{1036, false}, Case{3084, true}, Case{2060, true}, Case{1033, true}}) {
    SCOPED_TRACE(c.id);
    frmZEL& f = demarre(c.id);
    EXPECT_EQ(Anglais(), c.english);
    EXPECT_EQ(f.mnuEnglish.Checked(), c.english);
    EXPECT_EQ(f.mnuFrançais.Checked(), !c.english);
    EXPECT_EQ(f.Caption(), c.english ? "Zelvane" : "Zelvanne");
    EXPECT_EQ(f.CmdB16.Caption(), c.english ? "Start" : "Calcul");
    EXPECT_EQ(f.SSTab1.TabCaption(2), c.english ? "Inertia" : "Inertie");
    EXPECT_EQ(f.mnuFichier.Caption(), c.english ? "&File" : "&Fichier");
    // The caption pass also captions the information window it loads.
    ASSERT_TRUE(isLoaded<frmContact>());
    EXPECT_EQ(form<frmContact>().Caption(), c.english ? "Zelvane" : "Zelvanne");
    UnloadAllForms();
  }
}

// Language identifiers of locales, as the platform numbers them.
TEST_F(Startup, LocaleGivesItsLanguageIdentifier) {
  struct Case {
    QLocale locale;
    int id;
  };
  for (const Case& c : {Case{QLocale(QLocale::French, QLocale::France), 1036},
                        Case{QLocale(QLocale::French, QLocale::Canada), 3084},
                        Case{QLocale(QLocale::French, QLocale::Belgium), 2060},
                        Case{QLocale(QLocale::English, QLocale::UnitedStates), 1033},
                        Case{QLocale(QLocale::German, QLocale::Germany), 0}}) {
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(LangueIdDeLocale(c.locale), c.id);
  }
  // Without an injected identifier the locale decides.
  EnvironnementDemarrage e;
  e.locale = QLocale(QLocale::French, QLocale::Canada);
  e.ligneCommande = QString();
  SetEnvironnementDemarrage(e);
  form<frmZEL>();
  EXPECT_TRUE(Anglais());
}

// The defaults the start-up leaves: lists, shared values, decimal texts,
// placement, lamps and the start screen.
TEST_F(Startup, LeavesTheDefaultsAndTheStartScreen) {
  SetScreenSizeTwips(19200, 14400);
  frmZEL& f = demarre(1036, QLocale(QLocale::French, QLocale::France));

  struct List {
    const char* name;
    ComboBox& box;
    int count;
    const char* shown;
  };
  for (const List& l : {List{"unité", f.unité, 9, "cm"}, List{"cmbYo", f.cmbYo, 2, "+90"},
                        List{"cmbRoseDirDL", f.cmbRoseDirDL, 6, "1"}, List{"cmbLigne", f.cmbLigne, 5, "1"},
                        List{"Combo1", f.Combo1, 5, "x1"}, List{"ComboC1", f.ComboC1, 3, "10"},
                        List{"Combo2", f.Combo2, 5, "1"}, List{"Combo3", f.Combo3, 2, "FH"},
                        List{"Combo4", f.Combo4, 9, "no"}, List{"cmbStepAngle", f.cmbStepAngle, 16, "5"},
                        List{"ComboC3", f.ComboC3, 10, "1"}, List{"ComboPasCSD", f.ComboPasCSD, 14, "4"}}) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.box.ListCount(), l.count);
    EXPECT_EQ(l.box.Text(), QString::fromUtf8(l.shown));
  }
  EXPECT_EQ(f.unité.List(0), QString::fromUtf8("µm"));
  EXPECT_EQ(f.ComboPasCSD.List(13), "28");
  EXPECT_EQ(f.cmbStepAngle.List(15), "90");

  EXPECT_EQ(Zoom, 1.0);
  EXPECT_EQ(FacteurSurface, 1.0);
  EXPECT_EQ(VIactif, -1);
  EXPECT_EQ(PalettePhases(0), kBlack);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(PalettePhases(k), kWhite);
  EXPECT_EQ(niobjmax, 16000);
  EXPECT_EQ(ExpGroupe, 4);
  EXPECT_EQ(ExpSousPop, 2);
  EXPECT_EQ(ExpXi, "0");
  EXPECT_EQ(ExpYi, "0");
  // The TIFF colour map: three grey ramps, its last entry unset.
  for (auto [k, v] : {std::pair{0, 0}, {255, 255}, {256, 0}, {511, 255}, {512, 0}, {767, 255}, {768, 0}})
    EXPECT_EQ(TiffColorMap(k), v) << k;
  EXPECT_EQ(TiffAPalette, 0);

  // Decimal comma locale.
  EXPECT_EQ(f.TextEchGr.Text(), "0,1");
  EXPECT_EQ(DécimaleV, ",");
  EXPECT_EQ(DécimaleF, ".");
  EXPECT_EQ(f.Label33.Caption(), "");

  // Top right of the screen, 20 twips from both edges.
  EXPECT_EQ(f.Top(), 20);
  EXPECT_EQ(f.Left() + f.Width(), 19200 - 20);

  // Only the red lamp; the centre-to-centre lamps in their first state.
  EXPECT_TRUE(FeuAllume(0));
  EXPECT_FALSE(FeuAllume(1) || FeuAllume(2) || FeuAllume(3));
  EXPECT_TRUE(FeuAllume(4));
  EXPECT_FALSE(FeuAllume(5) || FeuAllume(6));

  // The start screen: main window hidden, information window shown, the
  // wait notice hidden, the window opening on tab 0.
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(form<frmContact>().Visible());
  EXPECT_TRUE(isLoaded<frmPatienter>());
  EXPECT_FALSE(form<frmPatienter>().Visible());
  EXPECT_EQ(f.SSTab1.Tab(), 0);
  EXPECT_EQ(MainForm(), &f);
  EXPECT_TRUE(sorties.empty());

  // The wait notice is centred on the screen and French in both languages.
  frmPatienter& w = form<frmPatienter>();
  EXPECT_EQ(w.Left(), (19200 - w.Width()) / 2);
  EXPECT_EQ(w.Top(), (14400 - w.Height()) / 2);
  EXPECT_EQ(w.Label1.Caption(), QString::fromUtf8("Merci de patienter pendant la mise à jour de l'image"));
}

// Every entry of the main window's lists, the values their default entries
// leave, the other windows' lists and places, and the shared tables.
TEST_F(Startup, ListsTheirDefaultsAndTheTablesBehindThem) {
  frmZEL& f = demarre();
  auto entrees = [](ComboBox& c) {
    QStringList l;
    for (int k = 0; k < c.ListCount(); ++k) l << c.List(k);
    return l.join(' ');
  };
  struct List {
    ComboBox& box;
    const char* items;
  };
  for (const List& l : {List{f.unité, "µm mm cm dm m hm km pxl dpi"}, List{f.cmbYo, "+90 -90"},
                        List{f.cmbRoseDirDL, "1 D a r a' r'"}, List{f.cmbLigne, "1 2 3 4 5"},
                        List{f.Combo1, "/4 /2 x1 x2 x4"}, List{f.ComboC1, "6 8 10"}, List{f.Combo2, "1 2 3 4 5"},
                        List{f.Combo3, "FH FC"}, List{f.Combo4, "no A B C D E F G H"},
                        List{f.cmbStepAngle, "1 2 3 4 5 6 9 10 12 15 18 20 30 36 45 90"},
                        List{f.ComboC3, "1 2 3 4 5 6 7 8 9 10"},
                        List{f.ComboPasCSD, "2 4 6 8 10 12 14 16 18 20 22 24 26 28"}})
    EXPECT_EQ(entrees(l.box), QString::fromUtf8(l.items));

  // What the default entries' handlers leave.
  EXPECT_EQ(PasCSD, 4);
  EXPECT_EQ(f.Line1.BorderWidth(), 1);
  EXPECT_EQ(f.Line2.BorderWidth(), 1);
  frmTabCSD& t = form<frmTabCSD>();
  EXPECT_EQ(t.ComboPasCSD.Text(), "4");
  for (Label* l : {&t.Label1, &t.Label2, &t.Label3, &t.Label4, &t.Label5}) EXPECT_EQ(l->Caption(), "cm");
  EXPECT_EQ(t.LabelD10.Caption(), QString::fromUtf8("cm²"));
  EXPECT_EQ(form<frmFryStat>().lblUnité(0).Caption(), "cm");

  // The grain-size table's lists, filled with no objects, and its arrow.
  EXPECT_FALSE(t.Visible());
  EXPECT_EQ(t.Command1.Caption(), QString(QChar(0x2193)));
  for (const List& l : {List{t.unité, "µm mm cm dm m hm km"}, List{t.ComboD1, "CSD Data"},
                        List{t.ComboB1, "Tensor Box"}, List{t.ComboB3, "d a b R"}})
    EXPECT_EQ(entrees(l.box), QString::fromUtf8(l.items));
  EXPECT_EQ(t.unité.Text(), "cm");
  EXPECT_EQ(t.ComboD1.Text(), "CSD");
  EXPECT_EQ(t.ComboB1.Text(), "Tensor");
  EXPECT_EQ(t.ComboB3.Text(), "d");
  EXPECT_EQ(t.ComboPasCSD.ListCount(), 14);

  // The centre-to-centre control: first entries, hidden.
  frmFryStat& c = form<frmFryStat>();
  EXPECT_FALSE(c.Visible());
  EXPECT_EQ(c.ComboB1.Text(), "Tensor");
  EXPECT_EQ(c.Combo3.Text(), "1");
  EXPECT_EQ(c.cmbEchelleFry.Text(), "1");
  EXPECT_EQ(entrees(c.cmbEchelleFry), "1 2 3 4 5 6");

  // The image windows at (-1, -1), the raw one on black; the eraser swatch.
  EXPECT_NEAR(form<frmImage>().Left(), -1, 15);  // twips, at the pixel nearest
  EXPECT_NEAR(form<frmImage>().Top(), -1, 15);
  EXPECT_EQ(form<frmImage>().palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_NEAR(form<frmVImage>().Left(), -1, 15);
  EXPECT_NEAR(form<frmVImage>().Top(), -1, 15);
  EXPECT_EQ(f.Shape1.palette().color(QPalette::Window), QColor(0, 0, 0));

  // Shared values and the staining classes: four groups of ten, group g
  // starting at 10 g.
  EXPECT_EQ(EchelleMeta, 48.0f);
  EXPECT_EQ(ModeCouleur, 0);
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(nobjsel, 0);
  EXPECT_EQ(ExpFormat, 0);
  EXPECT_EQ(ExpMoyenne, 0);
  EXPECT_EQ(ExpPoids, 0);
  EXPECT_EQ(ExpDirection, 0.0);
  EXPECT_EQ(ExpPendage, 0.0);
  EXPECT_EQ(ExpLegende, "");
  EXPECT_EQ(Nbfaces, 0);
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(CouleurChoisie(k), 0) << k;
  const double limites[10] = {0, 1, 1.5, 2, 3, 4, 6, 8, 12, 22};
  for (int g = 0; g <= 3; ++g)
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ClassesCouleur(10 * g + i), i == 0 ? 10.0 * g : limites[i]) << g << " " << i;
}

// The display tables the start-up builds: the grey legend palette and, with
// the palette box ticked, the five-colour look-up table, shown on the bar.
TEST_F(Startup, PaletteTablesAndBar) {
  frmZEL& f = demarre();
  EXPECT_EQ(PaletteLegende(100), (Pixel24{100, 100, 100}));
  struct Entry {
    int i, r, g, b;
  };
  for (Entry e : {Entry{0, 0, 64, 0}, Entry{32, 33, 138, 33}, Entry{128, 255, 255, 128}, Entry{255, 255, 255, 255}}) {
    SCOPED_TRACE(e.i);
    EXPECT_EQ(TabLUT(e.i, 0), e.r);
    EXPECT_EQ(TabLUT(e.i, 1), e.g);
    EXPECT_EQ(TabLUT(e.i, 2), e.b);
  }
  // The bar on the status strip shows the table: left end dark green, right end white.
  QImage bar = f.Picture1.surface().Picture();
  EXPECT_EQ(bar.pixelColor(0, bar.height() / 2), QColor(0, 64, 0));
  EXPECT_EQ(bar.pixelColor(bar.width() - 1, bar.height() / 2), QColor(255, 255, 255));
}

// The letters of the checked phases read the main window's phase boxes: a
// row counts when its slot's box is enabled and ticked.
TEST_F(Startup, CheckedPhaseLettersReadThePhaseBoxes) {
  frmZEL& f = demarre();
  NbmaxPhases = 3;
  const int rowSlot[4] = {0, 2, 5, 6};
  for (int i = 0; i < 4; ++i) TabPhases(i, 1) = rowSlot[i];
  for (int k : {0, 2, 5, 6}) f.chkPhase(k).setEnabled(true);
  f.chkPhase(0).setValue(1);
  f.chkPhase(2).setValue(0);
  f.chkPhase(5).setValue(1);
  f.chkPhase(6).setValue(1);
  EXPECT_EQ(PhasesCochees(), "ACD");
  f.chkPhase(6).setEnabled(false);  // ticked but undefined
  EXPECT_EQ(PhasesCochees(), "AC");
}

TEST_F(Startup, DecimalPointLocale) {
  frmZEL& f = demarre(1033, QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(f.TextEchGr.Text(), "0.1");
  EXPECT_EQ(DécimaleV, ".");
  EXPECT_EQ(DécimaleF, ",");
}

// The command line names a session only when the file exists and its text
// ends in "zel" exactly.
TEST_F(Startup, CommandLineSession) {
  const QString dir = zel::test::TempDir();
  for (const char* name : {"a.zel", "b.ZEL"}) {
    QFile file(dir + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString text;
    bool session;
  };
  for (const Case& c : {Case{dir + "/a.zel", true}, Case{dir + "/b.ZEL", false}, Case{dir + "/missing.zel", false},
                        Case{dir, false}, Case{dir + "/*.zel", false}, Case{QString(), false}}) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(EstSessionLigneCommande(c.text), c.session);
  }
  // The whole text after the program's name, without enclosing quotes.
  EXPECT_EQ(TexteLigneCommande({"zelvane"}), "");
  EXPECT_EQ(TexteLigneCommande({"zelvane", "/d/my", "work.zel"}), "/d/my work.zel");
  EXPECT_EQ(TexteLigneCommande({"zelvane", "\"/d/my work.zel\""}), "/d/my work.zel");

  // A session file on the command line is read (this empty one is refused)
  // and the main window shown instead of the start screen.
  demarre(1036, QLocale::c(), dir + "/a.zel");
  EXPECT_EQ(dialogs.countMsg("Ceci n'est pas un fichier ZEL"), 1);
  EXPECT_FALSE(form<frmContact>().Visible());
  EXPECT_TRUE(form<frmZEL>().Visible());
}

// OK on the start screen shows the main window and hides the information
// window, which the Contact menu item brings back.
TEST_F(Startup, OkShowsTheMainWindow) {
  frmZEL& f = demarre();
  frmContact& c = form<frmContact>();
  form<frmPatienter>().Show();
  c.Command1.Press();
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(isLoaded<frmContact>());
  EXPECT_FALSE(form<frmPatienter>().Visible());
  f.mnuContact.Press();
  EXPECT_EQ(&form<frmContact>(), &c);
  EXPECT_TRUE(c.Visible());
  // Once the main window shows, the close box just unloads the window.
  c.close();
  EXPECT_FALSE(isLoaded<frmContact>());
  EXPECT_EQ(dialogs.countMsg("FIN END"), 0);
  EXPECT_TRUE(sorties.empty());
  f.mnuContact.Press();  // loaded again, captioned in the current language
  EXPECT_EQ(form<frmContact>().Caption(), "Zelvanne");
}

// The links open through the shell.
TEST_F(Startup, InformationWindowLinks) {
  frmContact& c = form<frmContact>();
  for (Label* l : {&c.Label10, &c.Label17, &c.Label4}) l->Click();
  ASSERT_EQ(services.opened.size(), 3);
  EXPECT_TRUE(services.opened[0].startsWith("https://"));
  EXPECT_TRUE(services.opened[1].startsWith("https://"));
  EXPECT_TRUE(services.opened[2].startsWith("mailto:"));
  EXPECT_TRUE(services.opened[2].contains('@'));
}

// Closing the information window at the start screen: "FIN END", exit code
// 0, and nothing written to the settings store, even when the main window
// unloads afterwards.
TEST_F(Startup, ClosingTheStartScreenEndsTheProgram) {
  services.settings[cle("icon", "ini")] = "oui";
  services.settings[cle("fichiers", "f0")] = "/data/run1.zel";
  frmZEL& f = demarre();
  EXPECT_TRUE(f.mnuF0.Visible());
  ASSERT_EQ(services.settingWrites, 0);

  form<frmContact>().close();
  ASSERT_EQ(dialogs.countMsg("FIN END"), 1);
  EXPECT_EQ(dialogs.lastMsg()->text, "FIN END");
  EXPECT_EQ(dialogs.lastMsg()->style, vbInformation);
  EXPECT_EQ(sorties, std::vector<int>{0});
  EXPECT_TRUE(FinImmediate());
  UnloadAllForms();
  EXPECT_EQ(services.settingWrites, 0);
  EXPECT_EQ(sorties, std::vector<int>{0});
}

// Recent entries: longer than three characters shown, gaps kept; at
// shut-down only the visible entries are stored, then every window goes.
TEST_F(Startup, RecentEntriesRestoredAndStored) {
  services.settings[cle("icon", "ini")] = "oui";
  services.settings[cle("fichiers", "f0")] = "/d/a.zel";
  services.settings[cle("fichiers", "f1")] = "?";
  services.settings[cle("fichiers", "f2")] = "abcd";
  services.settings[cle("fichiers", "f3")] = "abc";
  frmZEL& f = demarre();
  const bool shown[11] = {true, false, true, false, false, false, false, false, false, false, false};
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.mnuF(k).Visible(), shown[k]);
    EXPECT_FALSE(f.mnuF(k).Checked());
  }
  EXPECT_EQ(&f.mnuF(2), &f.mnuF2);
  EXPECT_EQ(f.mnuF0.Caption(), "/d/a.zel");
  EXPECT_EQ(f.mnuF2.Caption(), "abcd");

  form<frmContact>().Command1.Press();
  f.mnuF2.setCaption("/d/renamed.zel");
  services.settingWrites = 0;
  f.mnuQuitter.Press();
  EXPECT_EQ(services.settingWrites, 2);
  EXPECT_EQ(services.settings[cle("fichiers", "f0")], "/d/a.zel");
  EXPECT_EQ(services.settings[cle("fichiers", "f2")], "/d/renamed.zel");
  EXPECT_EQ(services.settings[cle("fichiers", "f1")], "?");  // hidden: left as stored
  EXPECT_EQ(sorties, std::vector<int>{0});
  EXPECT_FALSE(FinImmediate());
  EXPECT_FALSE(isLoaded<frmContact>());
  EXPECT_FALSE(isLoaded<frmPatienter>());
  EXPECT_FALSE(isLoaded<frmZEL>());
  EXPECT_EQ(dialogs.countMsg("FIN END"), 0);
}

// First run: the marker is stored and no recent entry is shown.
TEST_F(Startup, FirstRunStoresTheMarker) {
  services.settings[cle("fichiers", "f0")] = "/d/a.zel";
  frmZEL& f = demarre();
  EXPECT_EQ(services.settings[cle("icon", "ini")], "oui");
  for (int k = 0; k <= 10; ++k) EXPECT_FALSE(f.mnuF(k).Visible());
}

// A settings store that cannot be kept: the first run says so once, at its
// start, and a shut-down once for all the entries it stores; the message
// names the store's file and gives the reason, in the current language; the
// run goes on and ends as usual.
TEST_F(Startup, SettingsThatCannotBeKeptAreToldOnce) {
  services.settingsFail = true;
  services.settingsFailure = {QStringLiteral("/home/u/.config/Zelvane/Zelmark.conf"),
                              QStringLiteral("Read-only file system")};
  struct Cas {
    const char* nom;
    bool premierDemarrage;
    int langue;
  };
  for (const Cas& c : {Cas{"first run", true, 1036}, Cas{"first run", true, 1033}, Cas{"shut-down", false, 1036},
                       Cas{"shut-down", false, 1033}}) {
    SCOPED_TRACE(std::string(c.nom) + (c.langue == 1033 ? " en" : " fr"));
    ResetAllState();
    sorties.clear();
    SetSortieProgramme([this](int code) { sorties.push_back(code); });
    services.settings.clear();
    if (!c.premierDemarrage) {
      services.settings[cle("icon", "ini")] = "oui";
      for (const char* k : {"f0", "f1", "f3"}) services.settings[cle("fichiers", k)] = QStringLiteral("/d/%1.zel").arg(k);
    }
    dialogs.shown.clear();
    frmZEL& f = demarre(c.langue);
    form<frmContact>().Command1.Press();
    f.mnuQuitter.Press();
    const QString attendu =
        (c.langue == 1033 ? QStringLiteral("The settings could not be kept in the file:\r\n")
                          : QStringLiteral("Les réglages n'ont pas pu être conservés dans le fichier :\r\n")) +
        services.settingsFailure.fichier + QStringLiteral("\r\n") + services.settingsFailure.raison;
    EXPECT_EQ(dialogs.countMsg(attendu), 1);
    for (const auto& m : dialogs.shown) {
      if (m.text == attendu) {
        EXPECT_EQ(m.style, vbExclamation);
      }
    }
    EXPECT_EQ(sorties, std::vector<int>{0});
    EXPECT_FALSE(isLoaded<frmZEL>());
  }
}

// The whole run through the event loop: start screen closed, then a run
// ended from the main window.
TEST_F(Startup, RunEndsWithCodeZero) {
  SetSortieProgramme(nullptr);  // the real end: leave the event loop
  services.settings[cle("icon", "ini")] = "oui";
  EnvironnementDemarrage e;
  e.langueId = 1036;
  e.locale = QLocale::c();
  e.ligneCommande = QString();
  SetEnvironnementDemarrage(e);

  bool closed = false;
  QTimer::singleShot(0, [&closed] {
    closed = true;
    form<frmContact>().close();
  });
  EXPECT_EQ(ExecuteApplication(), 0);
  EXPECT_TRUE(closed);
  EXPECT_EQ(dialogs.countMsg("FIN END"), 1);
  EXPECT_EQ(services.settingWrites, 0);
  EXPECT_FALSE(isLoaded<frmZEL>());

  ResetAllState();
  SetEnvironnementDemarrage(e);
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    form<frmContact>().Command1.Press();
    shown = form<frmZEL>().Visible();
    form<frmZEL>().close();
  });
  EXPECT_EQ(ExecuteApplication(), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialogs.countMsg("FIN END"), 1);
  EXPECT_FALSE(isLoaded<frmContact>());
}

// The menu bar in the order of its tables, with shortcuts and check marks.
TEST_F(Startup, MenusInTheirOrder) {
  frmZEL& f = demarre();
  auto order = [](const QList<QAction*>& actions, std::initializer_list<Menu*> expected) {
    ASSERT_EQ(actions.size(), qsizetype(expected.size()));
    int i = 0;
    for (Menu* m : expected) {
      EXPECT_EQ(actions[i], m) << i << " " << actions[i]->text().toStdString();
      ++i;
    }
  };
  order(f.BarreMenus().actions(), {&f.mnuFichier, &f.mnuPrétraitement, &f.mnuExemples, &f.mnuOptions, &f.mnuAide});
  order(f.mnuFichier.submenu->actions(),
        {&f.mnuOuvrir, &f.mnuEnregistrer, &f.mnuEnregistrerPal, &f.mnuFilebar0, &f.mnuOuvrirZEL, &f.mnuEnregistrerZEL,
         &f.mnuFilebar1, &f.mnuF0, &f.mnuF1, &f.mnuF2, &f.mnuF3, &f.mnuF4, &f.mnuF5, &f.mnuF6, &f.mnuF7, &f.mnuF8,
         &f.mnuF9, &f.mnuF10, &f.mnuFilebar2, &f.mnuImprimante, &f.mnuNB, &f.mnuQuitter});
  order(f.mnuPrétraitement.submenu->actions(), {&f.mnuInversion, &f.mnuCanaux, &f.mnuIndices, &f.mnuSeuillage,
                                                &f.mnuDensité3, &f.mnuDensité5, &f.mnuTrous, &f.mnuObjetsCoupés,
                                                &f.mnuFiltrage});
  order(f.mnuCanaux.submenu->actions(),
        {&f.mnuCGris, &f.mnuCRouge, &f.mnuCVert, &f.mnuCBleu, &f.mnuCJaune, &f.mnuCCyan, &f.mnuCMagenta});
  order(f.mnuIndices.submenu->actions(),
        {&f.mnuIndiceR, &f.mnuIndiceV, &f.mnuIndiceB, &f.mnuIndiceJ, &f.mnuIndiceC, &f.mnuIndiceM});
  order(f.mnuSeuillage.submenu->actions(), {&f.mnuSeuilGris, &f.mnuSeuilNB, &f.mnuSeuilR, &f.mnuSeuilV, &f.mnuSeuilB});
  order(f.mnuFiltrage.submenu->actions(), {&f.mnuErosion, &f.mnuDilatation, &f.mnuOuverture, &f.mnuFermeture});
  order(f.mnuExemples.submenu->actions(),
        {&f.mnuEx1, &f.mnuEx2, &f.mnuEx3, &f.mnuEx4, &f.mnuVide, &f.mnuEx5, &f.mnuEx6, &f.mnuEx7, &f.mnuEx8});
  order(f.mnuOptions.submenu->actions(),
        {&f.mnuEnglish, &f.mnuFrançais, &f.mnuVideO1, &f.mnuTexteLégendé, &f.mnuLargeWindow});
  order(f.mnuLargeWindow.submenu->actions(), {&f.mnuWindowP, &f.mnuWindowM, &f.mnuWindowG});
  order(f.mnuAide.submenu->actions(), {&f.mnuMenu, &f.mnuTheorie, &f.mnuContact});

  EXPECT_EQ(f.mnuEnregistrerPal.shortcut(), QKeySequence("Ctrl+I"));
  EXPECT_EQ(f.mnuOuvrirZEL.shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(f.mnuEnregistrerZEL.shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(f.mnuQuitter.shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_TRUE(f.mnuTexteLégendé.Checked());
  EXPECT_FALSE(f.mnuNB.Checked());
  EXPECT_FALSE(f.mnuWindowP.Checked());
  EXPECT_TRUE(f.mnuWindowM.Checked());
  EXPECT_FALSE(f.mnuWindowG.Checked());
  for (Menu* m : {&f.mnuFilebar0, &f.mnuFilebar1, &f.mnuFilebar2, &f.mnuVide, &f.mnuVideO1}) EXPECT_TRUE(m->isSeparator());
  EXPECT_TRUE(f.mnuPrétraitement.Enabled());  // usable before any image
}

// Design states the start-up leaves: result controls off, the launch buttons
// on, the option boxes and texts at their defaults.
TEST_F(Startup, DesignStatesOfTheControls) {
  frmZEL& f = demarre();
  for (QWidget* w : std::initializer_list<QWidget*>{
           &f.Command2, &f.Command10, &f.Check3, &f.Check4, &f.CmdB1, &f.cmdSynth, &f.CmdB2, &f.CmdB3, &f.ComboRfPhi,
           &f.CmdB6, &f.CmdB61, &f.CmdB8, &f.CmdB9, &f.CmdB91, &f.CmdB10, &f.cmdB100, &f.CmdB11, &f.CmdB17, &f.CmdB18,
           &f.CmdB19, &f.CmdB20, &f.CmdC2, &f.CmdC3, &f.CmdC5, &f.Command5, &f.Command6, &f.Command9, &f.Command11,
           &f.Command12, &f.cmdFondBlanc})
    EXPECT_FALSE(ControlProps::enabled(w)) << w->metaObject()->className();
  EXPECT_TRUE(f.CmdB16.Enabled());
  EXPECT_TRUE(f.CmdC1.Enabled());
  EXPECT_FALSE(f.Command12.Visible());
  EXPECT_FALSE(f.Frame1.Visible());
  EXPECT_FALSE(f.Frame2.Visible());
  for (int k = 0; k <= 7; ++k) {
    EXPECT_EQ(f.chkPhase(k).Enabled(), k == 0);
    EXPECT_EQ(f.chkPhase(k).Value(), k == 0 ? 1 : 0);
    EXPECT_TRUE(f.chkPhase(k).Visible());
  }
  EXPECT_EQ(f.txtPhase(0).Text(), "phase A");
  EXPECT_EQ(f.cmdPhaseC(0).BackColor(), 0);
  EXPECT_EQ(f.cmdPhaseC(5).BackColor(), 16777215);
  EXPECT_TRUE(f.Option2(0).Value());
  EXPECT_TRUE(f.Option1(0).Value());
  for (CheckBox* c : {&f.chkRfm1, &f.chkRfRose, &f.chkTensor, &f.chkEllipse, &f.chkBox, &f.chkCircle,
                      &f.chkTensorDir(0), &f.chkTensorDir(1), &f.chkHisto, &f.chkFiltrage, &f.CheckB1, &f.chkPop1,
                      &f.chkPop2, &f.chkPal})
    EXPECT_EQ(c->Value(), 1) << c->Caption().toStdString();
  for (CheckBox* c : {&f.Check2, &f.Check3, &f.Check4, &f.chkXY, &f.chkTrame}) EXPECT_EQ(c->Value(), 0);
  EXPECT_EQ(f.HScroll1.Value(), 15);
  EXPECT_EQ(f.HScroll1.Min(), 7);
  EXPECT_EQ(f.HScroll1.Max(), 90);
  EXPECT_EQ(f.HScroll1.LargeChange(), 10);
  EXPECT_EQ(f.lbltxtK.Caption(), QString::fromUtf8("15°"));
  EXPECT_EQ(f.Slider1.Value(), 1);
  EXPECT_EQ(f.ComboRfPhi.Text(), "Tensor");
  EXPECT_EQ(f.txtPasAngulaire.Text(), "9");
  EXPECT_EQ(f.txtDétail.Text(), "10");
  EXPECT_EQ(f.TextEch.Text(), "1");
  EXPECT_EQ(f.txtXo.Text(), "0");
  for (TextBox* t : {&f.txtLeftImg, &f.txtTopImg, &f.txtRightImg, &f.txtBottomImg}) EXPECT_EQ(t->Text(), "0");
  // Designed "pxl"; the start-up's choice of "cm" in the unit list names it.
  EXPECT_EQ(f.lblUnité(0).Caption(), "cm");
  EXPECT_EQ(f.lblUnité(1).Caption(), "cm");
  EXPECT_EQ(f.Shape8.FillColor(), 0);
  EXPECT_EQ(f.Shape1.FillColor(), 16777215);
  EXPECT_EQ(f.Shape2.FillColor(), 0);
  EXPECT_EQ(f.Picture1.BackColor(), RGB(128, 128, 128));
  EXPECT_FALSE(f.Line1.Visible());
  // Names and read-outs start empty; the file, scale and window buttons are on.
  for (Label* l : {&f.LabelNomFichier, &f.lblFichierZEL, &f.LabelNomImage, &f.LabelColonnes, &f.LabelLignes,
                   &f.lblEchelle, &f.lblX, &f.lblY, &f.lblXw, &f.lblYw, &f.lblIr, &f.lblIv, &f.lblIb, &f.lblR, &f.lblV,
                   &f.lblB, &f.lblNo, &f.lblObjR, &f.lblObjAngle, &f.lblP})
    EXPECT_EQ(l->Caption(), "") << l->Caption().toStdString();
  EXPECT_EQ(f.txtTitre.Text(), "");
  EXPECT_EQ(f.TextColonnes.Text(), "");
  for (int k = 0; k <= 7; ++k) {
    SCOPED_TRACE(k);
    for (Label* l : {&f.LabelObjets(k), &f.LabelMode(k), &f.LabelModeI(k)}) EXPECT_EQ(l->Caption(), "");
    if (k > 0) {
      EXPECT_EQ(f.txtPhase(k).Text(), "");
      EXPECT_EQ(f.cmdPhaseC(k).BackColor(), 16777215);
    }
  }
  for (CommandButton* b : {&f.Command3, &f.Command8, &f.Command7, &f.Command4, &f.Command14, &f.CmdC4, &f.Command1,
                           &f.CmdC6})
    EXPECT_TRUE(b->Enabled()) << b->Caption().toStdString();
  // A fixed window without minimise or maximise box.
  EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The colour of a button or read-out marks its group.
  struct Fond {
    int32_t couleur;
    std::vector<int32_t> controles;
  };
  for (const Fond& g : {Fond{RGB(0, 255, 0), {f.CmdB16.BackColor()}},
                        Fond{RGB(255, 224, 192), {f.CmdB2.BackColor()}},
                        Fond{RGB(255, 255, 192), {f.CmdB3.BackColor()}},
                        Fond{RGB(128, 255, 255), {f.CmdC1.BackColor()}},
                        Fond{RGB(192, 255, 255), {f.CmdC2.BackColor(), f.CmdC3.BackColor(), f.CmdC5.BackColor(),
                                                  f.LabelModeI(0).BackColor()}},
                        Fond{RGB(192, 255, 192), {f.CmdB1.BackColor(), f.LabelObjets(0).BackColor(),
                                                  f.LabelMode(0).BackColor()}},
                        Fond{RGB(128, 255, 128), {f.CmdB8.BackColor()}}})
    for (int32_t c : g.controles) EXPECT_EQ(c, g.couleur) << g.couleur;

  // The tab control over the status strip, the palette bar and its box on it.
  struct Place {
    const char* nom;
    double gauche, haut, largeur, hauteur, attendu[4];
  };
  for (const Place& p : {Place{"SSTab1", f.SSTab1.Left(), f.SSTab1.Top(), f.SSTab1.Width(), f.SSTab1.Height(),
                               {0, 0, 6735, 2775}},
                         Place{"Shape6", f.Shape6.Left(), f.Shape6.Top(), f.Shape6.Width(), f.Shape6.Height(),
                               {0, 2760, 6735, 375}},
                         Place{"Picture1", f.Picture1.Left(), f.Picture1.Top(), f.Picture1.Width(),
                               f.Picture1.Height(), {2760, -1, 2250, 255}},
                         Place{"chkPal", f.chkPal.Left(), f.chkPal.Top(), f.chkPal.Width(), f.chkPal.Height(),
                               {5040, -1, -1, -1}}}) {
    SCOPED_TRACE(p.nom);
    const double lu[4] = {p.gauche, p.haut, p.largeur, p.hauteur};
    for (int i = 0; i < 4; ++i) {
      if (p.attendu[i] >= 0) {
        EXPECT_EQ(lu[i], p.attendu[i]) << i;
      }
    }
  }
  // The lamps' places on the status strip.
  const double x[4] = {45, 240, 450, 645};
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(f.Feu(k).Left(), x[k]);
    EXPECT_EQ(f.Feu(k).Width(), 165);
    EXPECT_EQ(f.Feu(k).Height(), 255);
  }
}

// The result controls follow the analysis: the image open enables the image
// tools, "Calcul" the object results and the image copy, "Comptage" the
// intercept results; a pre-processing command disables the results again and
// leaves the image tools and the copy.
TEST_F(Startup, ResultControlsFollowTheAnalysis) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  const QString chemin = zel::test::TempDir() + "/disques.bmp";
  ASSERT_TRUE(zel::test::EcritFichier(chemin, DeuxDisques()));
  using Groupe = std::vector<QWidget*>;
  const Groupe image{&f.Command5, &f.Command6, &f.Command11, &f.Command12, &f.cmdFondBlanc};
  const Groupe objets{&f.Check3,  &f.Check4,  &f.CmdB1,   &f.CmdB6,  &f.CmdB61,   &f.CmdB8,    &f.CmdB9,
                      &f.CmdB91,  &f.CmdB2,   &f.CmdB3,   &f.ComboRfPhi, &f.Command10, &f.CmdB18, &f.CmdB19,
                      &f.CmdB20,  &f.Command2, &f.CmdB17, &f.CmdB10, &f.cmdB100, &f.CmdB11,  &f.cmdSynth};
  const Groupe intercepts{&f.CmdC2, &f.CmdC3, &f.CmdC5};
  auto etat = [](const char* quand, const Groupe& g, bool actif) {
    for (size_t i = 0; i < g.size(); ++i)
      EXPECT_EQ(ControlProps::enabled(g[i]), actif) << quand << ": " << g[i]->metaObject()->className() << " " << i;
  };

  ouvreSeuillee(f, chemin);
  etat("image open", image, true);
  etat("image open", objets, false);
  etat("image open", intercepts, false);
  EXPECT_TRUE(f.mnuPrétraitement.isEnabled());
  EXPECT_FALSE(f.Command9.Enabled());
  EXPECT_FALSE(f.Command12.Visible());

  QTest::mouseClick(&f.Option2(2), Qt::LeftButton);
  f.CmdB16.Press();
  ASSERT_GT(niobj, 0);
  etat("Calcul", objets, true);
  etat("Calcul", intercepts, false);
  EXPECT_TRUE(f.Command9.Enabled());
  EXPECT_TRUE(f.Frame1.Visible());
  EXPECT_TRUE(f.Frame2.Visible());
  EXPECT_TRUE(f.Option2(0).Value());  // the paint tool
  EXPECT_TRUE(f.Option1(1).Value());  // direction staining

  f.CmdC1.Press();
  etat("Comptage", intercepts, true);

  f.mnuInversion.Press();
  etat("pre-processing", objets, false);
  etat("pre-processing", intercepts, false);
  etat("pre-processing", image, true);
  EXPECT_TRUE(f.Command9.Enabled());
  EXPECT_FALSE(f.Frame1.Visible());
  EXPECT_FALSE(f.Frame2.Visible());
}
