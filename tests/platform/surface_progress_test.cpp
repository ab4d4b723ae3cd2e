#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <vector>

#include "common/real_boxes.h"
#include "common/test_env.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/surface.h"
#include "imaging/frmDecompte.h"
#include "imaging/progress.h"
#include "shared/types.h"

using namespace zel;
using zel::test::AppTest;

TEST(Surface, ScalesMapToPixels) {
  Surface s(100, 50);
  s.SetScaleMode(kScaleTwips);
  EXPECT_DOUBLE_EQ(s.ScaleWidth(), 1500);
  s.Scale(0, 0, 256, 1);
  EXPECT_DOUBLE_EQ(s.ToPixelX(128), 50);
  s.SetScaleMode(kScalePixels);
  s.Line(0, 0, 9, 0, RGB(0, 0, 255));
  EXPECT_EQ(s.Point(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(s.Point(9, 0), RGB(0, 0, 255));
  EXPECT_EQ(s.Point(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(s.Point(-1, 0), -1);
  EXPECT_EQ(s.GetPixel(100, 0), -1);
  EXPECT_EQ(s.SetPixel(3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(s.GetPixel(3, 3), RGB(1, 2, 3));
  EXPECT_EQ(s.SetPixel(300, 3, 0), -1);
  s.Line(20, 20, 30, 30, RGB(0, 255, 0), true, true);
  EXPECT_EQ(s.Point(25, 25), RGB(0, 255, 0));
  EXPECT_EQ(s.CurrentX, 30);
  s.BackColor = RGB(0, 0, 0);
  s.Cls();
  EXPECT_EQ(s.Point(25, 25), 0);
  EXPECT_EQ(s.CurrentX, 0);
}

TEST(Surface, PrintMovesCurrentPositionAlongTheLine) {
  Surface s(200, 100);
  s.SetScaleMode(kScalePixels);
  s.CurrentX = 5;
  s.CurrentY = 7;
  double w = s.TextWidth("abc");
  EXPECT_GT(w, 0);
  s.Print("abc");
  EXPECT_DOUBLE_EQ(s.CurrentX, 5 + w);
  EXPECT_DOUBLE_EQ(s.CurrentY, 7);
}

namespace {
class frmMainSample : public Form {};
// A loop that leaves early must still leave the window hidden and the bar at 0.
int countRows(int rows, int stopAt) {
  Progress p;
  p.caption("Compte", "Count");
  p.setMax(rows);
  for (int i = 0; i < rows; ++i) {
    if (i == stopAt) return i;
    p.setValue(i);
  }
  return rows;
}
}  // namespace

using ProgressWindow = AppTest;

TEST_F(ProgressWindow, EndsHiddenAtZeroAfterAnEarlyReturn) {
  auto& main = form<frmMainSample>();
  main.Move(9000, 300, 6000, 4000);
  SetMainForm(&main);
  {
    Progress p;
    p.setMax(10);
    p.setValue(4);
    auto st = ProgressWindowState();
    EXPECT_TRUE(st.visible);
    EXPECT_EQ(st.value, 4);
    EXPECT_EQ(st.left, 9000);
    EXPECT_EQ(st.top, 300 + 4000 + 32);
    EXPECT_TRUE(services.busy);
  }
  EXPECT_EQ(countRows(100, 37), 37);
  auto st = ProgressWindowState();
  EXPECT_FALSE(st.visible);
  EXPECT_EQ(st.value, 0);
  EXPECT_EQ(st.caption, "Compte");
  EXPECT_FALSE(services.busy);
}

// A loop that moves the bar for every one of many rows redraws it only every
// few tens of milliseconds, yet the bar ends on the exact last value.
TEST_F(ProgressWindow, ManyRowsRedrawTheBarAFewTimesAndShowTheLastValue) {
  ProgressBar& bar = form<frmDécompte>().ProgressBar1;
  int redraws = 0;
  QObject::connect(&bar, &QProgressBar::valueChanged, [&redraws] { ++redraws; });
  Progress p;
  p.setMax(200000);
  QElapsedTimer temps;
  temps.start();
  for (int i = 0; i < 200000; ++i) p.setValue(i);
  const qint64 ms = temps.elapsed();
  EXPECT_LE(redraws, 2 + ms / Progress::kRepaintMs);
  // A caption shows the value last given; the maximum is shown at once.
  p.caption(QStringLiteral("suite"));
  EXPECT_EQ(ProgressWindowState().value, 199999);
  p.setValue(200000);
  EXPECT_EQ(ProgressWindowState().value, 200000);
}

// A message or input box shown while a progress window is up is the active
// window with nothing over it; the progress window is back once it is
// answered, as it was. The scripted boxes see the same.
TEST_F(ProgressWindow, BoxesComeOverTheProgressWindowsWhichComeBackAfter) {
  struct Cas {
    int fenetre;
    bool saisie;
  };
  for (const Cas& c : {Cas{0, false}, Cas{0, true}, Cas{1, false}, Cas{1, true}}) {
    SCOPED_TRACE(testing::Message() << "window " << c.fenetre << (c.saisie ? " input" : " message"));
    {
      Progress p(ProgressPlace::Centred, true, c.fenetre);
      p.caption(QStringLiteral("Copy 1 lines"));
      p.setMax(1);
      p.setValue(1);
      {
        test::RealBoxes boites(&dialogs);
        if (c.saisie) EXPECT_EQ(InputBox(QStringLiteral("Width?")), QString());
        else EXPECT_EQ(MsgBox(QStringLiteral("Data in clipboard")), vbOK);
        ASSERT_EQ(boites.seen.size(), 1u);
        const test::BoxSeen& b = boites.seen[0];
        EXPECT_EQ(b.kind, c.saisie ? "input" : "msg");
        EXPECT_EQ(b.text, c.saisie ? "Width?" : "Data in clipboard");
        EXPECT_TRUE(b.activeWindow);
        EXPECT_TRUE(b.noticesOver.isEmpty()) << b.noticesOver.join(' ').toStdString();
        EXPECT_TRUE(b.onTop.isEmpty()) << b.onTop.join(' ').toStdString();
      }
      const ProgressState st = ProgressWindowState(c.fenetre);
      EXPECT_TRUE(st.visible);
      EXPECT_EQ(st.value, 1);
      EXPECT_EQ(st.caption, "Copy 1 lines");

      if (c.saisie) {
        dialogs.answerInput(QStringLiteral("12"));
        EXPECT_EQ(InputBox(QStringLiteral("Width?")), "12");
      } else {
        MsgBox(QStringLiteral("Data in clipboard"));
      }
      ASSERT_FALSE(dialogs.shown.empty());
      EXPECT_TRUE(dialogs.shown.back().noticesOver.isEmpty());
      EXPECT_TRUE(ProgressWindowState(c.fenetre).visible);
    }
    EXPECT_FALSE(ProgressWindowState(c.fenetre).visible);
  }
}

// A box shown while the hourglass is up is answered with the ordinary
// pointer; the hourglass is back after it.
TEST_F(ProgressWindow, BoxesAreAnsweredWithTheOrdinaryPointer) {
  SetPlatform(nullptr);  // the real pointer
  {
    Progress p;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    std::vector<Qt::CursorShape> seen;
    test::RealBoxes boites(&dialogs);
    boites.atBox = [&seen] {
      seen.push_back(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    };
    MsgBox(QStringLiteral("Data in clipboard"));
    InputBox(QStringLiteral("Width?"));
    EXPECT_EQ(seen, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SetPlatform(&services);
}

#include <QFile>
#include <QTemporaryDir>

#include "platform/printer.h"

TEST(Printer, PageGoesToPdfWithWiderPens) {
  QTemporaryDir dir;
  QString pdf = dir.filePath("page.pdf");
  SetPrinterPdfOutput(pdf);
  Surface& s = PrinterSurface();
  EXPECT_EQ(s.PenFactor, 3);
  s.SetScaleMode(kScaleTwips);
  EXPECT_GT(s.ScaleWidth(), 1440 * 5);  // at least five inches of paper
  s.Line(1440, 1440, 2880, 2880);
  s.CurrentX = 1440;
  s.CurrentY = 3000;
  s.Print("Zelvane");
  PrinterEndDoc();
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  SetPrinterPdfOutput(QString());
}

#include <QDir>

#include "platform/services.h"

// The platform's services see a print server named by the environment or by
// the print client's settings, without asking it.
TEST(Printer, PrintServerFromTheClientSettings) {
  SetPlatform(nullptr);
  const QByteArray serveur = qgetenv("CUPS_SERVER"), home = qgetenv("HOME");
  qputenv("CUPS_SERVER", "impression.example:631");
  EXPECT_TRUE(Platform().hasPrintServer());
  qunsetenv("CUPS_SERVER");
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(".cups")));
  QFile conf(dir.filePath(QStringLiteral(".cups/client.conf")));
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  conf.write("# here\n  ServerName impression.example\n");
  conf.close();
  qputenv("HOME", dir.path().toLocal8Bit());
  EXPECT_TRUE(Platform().hasPrintServer());
  qputenv("HOME", home);
  if (!serveur.isEmpty()) qputenv("CUPS_SERVER", serveur);
  zel::test::InstallQuietBackends();
}
