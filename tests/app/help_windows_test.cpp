// The Help menu: the help page of the current tab and language, the page
// following the tab, and the theory window's navigation and pages.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "app/frmAide.h"
#include "imaging/frmPatienter.h"
#include "app/frmTheorie.h"
#include "app/theory_figures.h"
#include "app_fixture.h"
#include "common/real_boxes.h"

using namespace zel;
using zel::test::MainWindowTest;

namespace {

class HelpWindows : public MainWindowTest {
 protected:
  // The boxes of the help window that show.
  static std::vector<int> pagesVisibles() {
    std::vector<int> v;
    frmAide& a = form<frmAide>();
    for (int k = 0; k <= 9; ++k)
      if (a.RichTextBox1(k).isVisible()) v.push_back(k);
    return v;
  }
};

}  // namespace

TEST_F(HelpWindows, HelpPageIsTheTabPlusFiveInEnglish) {
  frmZEL& f = demarre();
  struct Cas {
    int tab;
    bool anglais;
    int page;
  };
  for (const Cas& c : {Cas{2, false, 2}, Cas{1, false, 1}, Cas{1, true, 6}, Cas{3, true, 8}, Cas{0, true, 5},
                       Cas{3, false, 3}}) {
    // The switch brings tab 0 to the front: the tab is chosen after it.
    (c.anglais ? f.mnuEnglish : f.mnuFrançais).Press();
    f.SSTab1.setTab(c.tab);
    f.mnuMenu.Press();
    EXPECT_EQ(PageAide, c.page) << c.tab << " " << c.anglais;
    EXPECT_EQ(pagesVisibles(), std::vector<int>{c.page}) << c.tab << " " << c.anglais;
    frmAide& a = form<frmAide>();
    EXPECT_TRUE(a.isVisible());
    // The page fills the window and has its text.
    EXPECT_EQ(a.RichTextBox1(c.page).geometry(), a.rect());
    EXPECT_FALSE(a.RichTextBox1(c.page).toPlainText().isEmpty());
  }
  // Each language has its own five pages.
  frmAide& a = form<frmAide>();
  EXPECT_TRUE(a.RichTextBox1(1).toPlainText().contains(QStringLiteral("Phases")));
  EXPECT_NE(a.RichTextBox1(1).toPlainText(), a.RichTextBox1(6).toPlainText());
  for (int k = 0; k <= 9; ++k) EXPECT_TRUE(a.RichTextBox1(k).isReadOnly());
}

// Closed, the window comes back on the page the command chooses; while it
// shows, a tab chosen by the user changes the page; a resize keeps the page
// fitted, a minimised window leaves it as it is.
TEST_F(HelpWindows, PageFollowsTheTabAndTheWindowSize) {
  frmZEL& f = demarre();
  f.Show();
  f.SSTab1.setTab(2);
  f.mnuMenu.Press();  // first opening, PageAide 0 from the start
  EXPECT_EQ(pagesVisibles(), std::vector<int>{2});
  QTabBar* barre = f.SSTab1.tabBar();
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(0).center());
  EXPECT_EQ(f.SSTab1.Tab(), 0);
  EXPECT_EQ(pagesVisibles(), std::vector<int>{0});

  frmAide& a = form<frmAide>();
  a.resize(a.width() + 40, a.height() + 30);
  EXPECT_EQ(a.RichTextBox1(0).geometry(), a.rect());
  const QRect avant = a.RichTextBox1(0).geometry();
  a.showMinimized();
  a.resize(10, 10);
  a.Form_Resize();
  EXPECT_EQ(a.RichTextBox1(0).geometry(), avant);
  a.showNormal();

  // Hidden help: choosing a tab opens nothing.
  a.Unload();
  CollectUnloadedForms();
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(3).center());
  EXPECT_FALSE(isLoaded<frmAide>());
  f.mnuMenu.Press();
  EXPECT_EQ(pagesVisibles(), std::vector<int>{3});
}

TEST_F(HelpWindows, TheoryNavigationWrapsAndClamps) {
  frmZEL& f = demarre();
  f.mnuTheorie.Press();
  frmTheorie& t = form<frmTheorie>();
  EXPECT_TRUE(t.isVisible());
  EXPECT_FALSE(form<frmPatienter>().isVisible());
  EXPECT_EQ(t.Label1.Caption(), QStringLiteral("0"));

  struct Cas {
    CommandButton frmTheorie::*bouton;
    int depart, page;
  };
  for (const Cas& c : {Cas{&frmTheorie::Command1, 0, 22}, Cas{&frmTheorie::Command2, 22, 0},
                       Cas{&frmTheorie::Command1, 5, 4}, Cas{&frmTheorie::Command2, 5, 6},
                       Cas{&frmTheorie::Command3, 9, 0}, Cas{&frmTheorie::Command4, 9, 1},
                       Cas{&frmTheorie::Command5, 9, 4}, Cas{&frmTheorie::Command6, 9, 7},
                       Cas{&frmTheorie::Command7, 9, 13}, Cas{&frmTheorie::Command8, 9, 18}}) {
    AffichePageTheorie(c.depart);
    (t.*c.bouton).Press();
    EXPECT_EQ(t.Label1.Caption(), QString::number(c.page)) << (t.*c.bouton).Caption().toStdString();
    EXPECT_TRUE(t.Picture1.toPlainText().startsWith(QString::number(c.page) + QStringLiteral(". ")));
  }
  AffichePageTheorie(30);
  EXPECT_EQ(t.Label1.Caption(), QStringLiteral("22"));
  AffichePageTheorie(-1);
  EXPECT_EQ(t.Label1.Caption(), QStringLiteral("0"));

  // Open again at page 7: the window stays at its page and no notice stays.
  AffichePageTheorie(7);
  f.mnuTheorie.Press();
  EXPECT_EQ(t.Label1.Caption(), QStringLiteral("7"));
  EXPECT_FALSE(form<frmPatienter>().isVisible());
  // Closed and opened again: page 0.
  t.Unload();
  CollectUnloadedForms();
  f.mnuTheorie.Press();
  EXPECT_EQ(form<frmTheorie>().Label1.Caption(), QStringLiteral("0"));
}

// The wait notice gives way to a box shown while it is up, and comes back.
TEST_F(HelpWindows, WaitNoticeGivesWayToABox) {
  demarre();
  frmPatienter& attente = form<frmPatienter>();
  attente.Show();
  {
    test::RealBoxes boites(&dialogs);
    MsgBox(QStringLiteral("Image ?"), vbInformation);
    ASSERT_EQ(boites.seen.size(), 1u);
    EXPECT_EQ(boites.seen[0].kind, "msg");
    EXPECT_TRUE(boites.seen[0].activeWindow);
    EXPECT_TRUE(boites.seen[0].noticesOver.isEmpty()) << boites.seen[0].noticesOver.join(' ').toStdString();
  }
  EXPECT_TRUE(attente.Visible());
  attente.Hide();
}

// Every page has its title and text, and every picture it names is drawn.
TEST_F(HelpWindows, EveryTheoryPageHasItsTextAndPictures) {
  demarre();
  const QStringList noms = NomsFiguresTheorie();
  const QRegularExpression figure(QStringLiteral("figure:(\\w+)"));
  frmListeAide& l = form<frmListeAide>();
  QStringList vues;
  for (int n = 0; n < frmListeAide::kPages; ++n) {
    const QString page = l.Page(n);
    EXPECT_TRUE(page.contains(QStringLiteral("<h3>%1. ").arg(n))) << n;
    EXPECT_GT(page.size(), 500) << n;
    auto it = figure.globalMatch(page);
    EXPECT_TRUE(it.hasNext()) << n;
    while (it.hasNext()) {
      const QString nom = it.next().captured(1);
      EXPECT_TRUE(noms.contains(nom)) << nom.toStdString();
      const QImage img = l.Figure(nom);
      EXPECT_FALSE(img.isNull()) << nom.toStdString();
      EXPECT_LE(img.width(), 490) << nom.toStdString();  // fits the page area
      vues << nom;
    }
  }
  vues.removeDuplicates();
  EXPECT_EQ(vues.size(), noms.size());  // no picture is drawn for nothing

  if (const char* dir = std::getenv("ZEL_CAPTURES")) {
    frmTheorie& t = form<frmTheorie>();
    t.Show();
    for (int n = 0; n < frmListeAide::kPages; ++n) {
      AffichePageTheorie(n);
      t.grab().save(QStringLiteral("%1/theorie_%2.png").arg(QString::fromLocal8Bit(dir)).arg(n, 2, 10, QLatin1Char('0')));
    }
  }
}
