// What a user sees on a real X display with a window manager: the progress
// window painted during a long loop while clicks, keys and closes wait for
// its end, the hourglass from the start of a long command, the histogram's
// read-outs following the pointer with no button held, windows placed by
// their frame, and the tools' own pointers over the view of each picture. Each test runs again in a child process on its own Xvfb with
// openbox (app/real_display.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "app/app_fixture.h"
#include "app/frmContact.h"
#include "app/real_display.h"
#include "grainsize/fixture.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmDecompte.h"
#include "imaging/frmVImage.h"
#include "imaging/progress.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "preprocessing/fixture.h"
#include "preprocessing/frmHisto.h"

using namespace zel;

namespace {

class frmMainSample : public Form {};

// Pixels of two pictures of one size that differ.
int Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) n += x.pixel(c, r) != y.pixel(c, r);
  return n;
}

// The part of a screen grab under a widget.
QImage UnderWidget(const QImage& screen, const QWidget& w) {
  return screen.copy(QRect(w.mapToGlobal(QPoint(0, 0)), w.size()));
}

// Pixels of a picture that are not its most common colour.
int Marks(const QImage& img) {
  const QImage x = img.convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> n;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) ++n[x.pixel(c, r)];
  int most = 0, all = 0;
  for (auto& [colour, count] : n) {
    most = std::max(most, count);
    all += count;
  }
  return all - most;
}

// Along the middle row of a bar seen on the screen: the columns drawn as in
// the full bar, those drawn as in the empty bar, and those drawn as in
// neither (columns alike in both are not counted).
struct Fill {
  int full = 0, empty = 0, neither = 0;
};
Fill BarFill(const QImage& seen, const QImage& empty, const QImage& full) {
  Fill f;
  const int r = seen.height() / 2;
  const QImage s = seen.convertToFormat(QImage::Format_RGB32), e = empty.convertToFormat(QImage::Format_RGB32),
               p = full.convertToFormat(QImage::Format_RGB32);
  for (int c = 0; c < s.width(); ++c) {
    if (e.pixel(c, r) == p.pixel(c, r)) continue;
    if (s.pixel(c, r) == p.pixel(c, r)) ++f.full;
    else if (s.pixel(c, r) == e.pixel(c, r)) ++f.empty;
    else ++f.neither;
  }
  return f;
}

void Spin(int microseconds) {
  QElapsedTimer t;
  t.start();
  while (t.nsecsElapsed() < qint64(microseconds) * 1000) {
  }
}

// Counts the events of one type that an object receives.
class EventCount : public QObject {
 public:
  EventCount(QObject* watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    n += e->type() == type_;
    return false;
  }

 private:
  QEvent::Type type_;
};

}  // namespace

using RealDisplay = test::MainWindowTest;

// About a second into a loop that runs on the user's thread, the screen
// shows the progress window under the main window with its caption and its
// bar part-way, as the window draws them itself.
TEST_F(RealDisplay, ProgressWindowShowsItsCaptionAndBarDuringALoop) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  test::XServer x;
  Form& main = form<frmMainSample>();
  main.Move(3000, 1500, 6000, 3000);
  main.Show();
  SetMainForm(&main);
  ASSERT_TRUE(test::WaitShown(main));

  frmDécompte& f = form<frmDécompte>();
  QImage screen, caption;
  int seenAt = -1;
  {
    Progress p;
    p.caption("Comptage des intercepts", "Counting Intercepts");
    const int rows = 1000;
    p.setMax(rows);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i <= rows; ++i) {
      Spin(1500);
      p.setValue(i);
      if (seenAt < 0 && t.elapsed() >= 1000) {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        caption = f.Label1.grab().toImage();
        seenAt = i;
      }
    }
    ASSERT_GT(seenAt, 0);
    ASSERT_LT(seenAt, rows);

    // The window's frame is where it was placed: under the main window.
    const QPoint frame = x.frameTopLeft(f.winId());
    EXPECT_EQ(frame, QPoint(TwipsToPixels(main.Left()), TwipsToPixels(main.Top() + main.Height() + 32)));

    const QImage captionSeen = UnderWidget(screen, f.Label1), barSeen = UnderWidget(screen, f.ProgressBar1);
    EXPECT_GT(Marks(caption), 20) << "the caption has letters";
    EXPECT_LE(Differences(captionSeen, caption), caption.width() * caption.height() / 50) << "caption on the screen";
    // The bar drawn part-way, about where the loop stood (it is redrawn
    // when its drawn length changes).
    f.ProgressBar1.setValue(0);
    const QImage empty = f.ProgressBar1.grab().toImage();
    f.ProgressBar1.setValue(rows);
    const QImage full = f.ProgressBar1.grab().toImage();
    const Fill fill = BarFill(barSeen, empty, full);
    const int width = fill.full + fill.empty + fill.neither;
    EXPECT_GT(width, empty.width() / 2) << "the empty and the full bar differ along the bar";
    EXPECT_LE(fill.neither, width / 20) << "drawn as a bar (the end of the filled part aside)";
    EXPECT_NEAR(double(fill.full) / std::max(width, 1), double(seenAt) / rows, 0.1)
        << fill.full << " of " << width << " columns filled at " << seenAt << " of " << rows;
  }
}

// A key typed in the main window's title box, a click on one of its buttons
// and a close asked of it through the window manager, all during a long loop,
// run nothing until the loop ends: the loop's passes let the screen draw,
// not the user act. Each comes through once the loop is over.
TEST_F(RealDisplay, ClicksKeysAndClosesWaitForTheEndOfALongLoop) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  frmZEL& z = demarre(1033);
  form<frmContact>().Hide();  // the start screen, as its own button leaves it
  z.Show();
  ASSERT_TRUE(test::WaitShown(z));
  z.txtTitre.setFocus();
  ASSERT_TRUE(test::WaitFor([&] { return QGuiApplication::focusWindow() == z.windowHandle(); }));
  const QPoint button = z.Command7.mapToGlobal(z.Command7.rect().center());
  ASSERT_EQ(QApplication::widgetAt(button), &z.Command7);
  ASSERT_TRUE(z.Command7.isEnabled());
  const QString title = z.txtTitre.Text();

  int clicks = 0, keys = 0;
  z.Command7.Click = [&] { ++clicks; };
  z.txtTitre.KeyDown = [&](int, int) { ++keys; };
  QPointer<frmZEL> main(&z);
  const unsigned long mainWindow = z.winId();
  EventCount exposes(z.windowHandle(), QEvent::Expose);
  // Fires once in every event pass.
  int passes = 0;
  QTimer eachPass;
  QObject::connect(&eachPass, &QTimer::timeout, [&] { ++passes; });
  eachPass.start(0);

  test::XServer x;
  frmDécompte& f = form<frmDécompte>();
  {
    Progress p;
    p.caption("Comptage des intercepts", "Counting Intercepts");
    p.setMax(1000);
    int row = 0;
    // The loop's rows until `done` holds; false past the limit.
    auto work = [&](const std::function<bool()>& done, int limitMs = 20000) {
      QElapsedTimer t;
      t.start();
      while (!done()) {
        if (t.elapsed() > limitMs) return false;
        Spin(1000);
        p.setValue(++row % 1000);
      }
      return true;
    };
    ASSERT_TRUE(work([&] {
      return f.windowHandle() && f.windowHandle()->isExposed() && QGuiApplication::focusWindow() == z.windowHandle();
    })) << "the progress window is up and the main window keeps the keyboard";

    // The key first: the click gives the button the keyboard.
    x.typeLetter('z');
    x.click(button);
    x.askToClose(mainWindow);
    ASSERT_TRUE(x.windowManagerCaughtUp());
    // The program has read all of them once it hears of this expose; the
    // loop then goes on for some more passes. A main window closed inside
    // the loop ends both waits.
    const int exposed = exposes.n;
    x.exposeCorner(mainWindow);
    const bool heard = work([&] { return exposes.n > exposed || !isLoaded<frmZEL>(); });
    const int passesThen = passes;
    QElapsedTimer after;
    after.start();
    const bool passed =
        work([&] { return (passes - passesThen >= 10 && after.elapsed() >= 300) || !isLoaded<frmZEL>(); });

    EXPECT_EQ(clicks, 0) << "the button's click ran inside the loop";
    EXPECT_EQ(keys, 0) << "the key's handler ran inside the loop";
    EXPECT_TRUE(sorties.empty()) << "the main window's unload ran inside the loop";
    ASSERT_TRUE(main) << "the main window was closed inside the loop";
    EXPECT_TRUE(isLoaded<frmZEL>());
    EXPECT_EQ(main->txtTitre.Text().toStdString(), title.toStdString()) << "the key typed inside the loop";
    ASSERT_TRUE(heard) << "the expose that follows the inputs never came";
    ASSERT_TRUE(passed) << "the loop stopped letting events through";
  }

  // The loop over, each input comes through.
  test::WaitFor([&] { return clicks > 0 && keys > 0 && !sorties.empty(); });
  EXPECT_EQ(clicks, 1) << "the click after the loop";
  EXPECT_EQ(keys, 1) << "the key after the loop";
  EXPECT_EQ(sorties, std::vector<int>{0}) << "the close after the loop";
  EXPECT_FALSE(isLoaded<frmZEL>());
}

// The hourglass is on the screen while a large picture is still being read,
// before the progress window of its loading comes up, and the ordinary
// pointer is back once the picture is open.
TEST_F(RealDisplay, HourglassShowsWhileALargePictureIsRead) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  SetPlatform(nullptr);  // the real pointer
  const QString path = test::TempDir() + "/large.bmp";
  {
    QImage img(4000, 3000, QImage::Format_RGB888);
    img.fill(QColor(120, 120, 120));
    ASSERT_TRUE(img.save(path, "BMP"));
  }
  frmZEL& z = demarre(1033);
  z.Show();
  ASSERT_TRUE(test::WaitShown(z));
  const unsigned long progressWindow = form<frmDécompte>().winId();

  test::XServer x;
  x.movePointer(z.mapToGlobal(QPoint(z.width() / 2, z.height() / 2)));
  QByteArray arrow;
  ASSERT_TRUE(test::WaitFor([&] { return !(arrow = x.pointerName()).isEmpty(); }));

  // What the X server shows, polled from a connection of its own while the
  // command holds this thread.
  std::atomic<bool> stop{false};
  std::atomic<qint64> busyAt{-1}, progressAt{-1};
  QElapsedTimer clock;
  clock.start();
  std::thread watch([&] {
    test::XServer own;
    while (!stop) {
      const qint64 now = clock.nsecsElapsed();
      if (busyAt < 0 && own.pointerName() != arrow) busyAt = now;
      if (progressAt < 0 && own.viewable(progressWindow)) progressAt = now;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  dialogs.answerFile(path);
  const qint64 pressed = clock.nsecsElapsed();
  z.mnuOuvrir.Press();
  stop = true;
  watch.join();

  ASSERT_EQ(Xmax, 4000);
  ASSERT_GE(busyAt, 0) << "no hourglass";
  ASSERT_GE(progressAt, 0) << "no progress window";
  // Reading the file is most of the time before the progress window.
  EXPECT_LT(busyAt - pressed, (progressAt - pressed) / 2)
      << "hourglass " << (busyAt - pressed) / 1000000 << " ms after the command, progress window "
      << (progressAt - pressed) / 1000000 << " ms after";
  std::printf("hourglass %lld ms after the command, its progress window %lld ms after\n",
              (long long)((busyAt - pressed) / 1000000), (long long)((progressAt - pressed) / 1000000));
  EXPECT_TRUE(test::WaitFor([&] { return x.pointerName() == arrow; })) << "the pointer is back";
}

// Moving the pointer over the plot with no button held shows the grey level
// under it and its count.
TEST_F(RealDisplay, HistogramReadsOutWhereThePointerIsWithNoButton) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  // Grey 100 on 30 columns, grey 200 on 10, of 40 x 20 pixels.
  test::ChargeImage(40, 20, [](int x, int) { return x < 30 ? test::Rvb(100, 100, 100) : test::Rvb(200, 200, 200); });
  CalculHistogramme();
  frmHisto& f = form<frmHisto>();
  f.Show();
  ASSERT_TRUE(test::WaitShown(f));
  test::XServer x;
  Surface& s = f.surface();
  struct Cas {
    int level;
    const char* count;
  };
  for (const Cas& c : {Cas{100, "600"}, Cas{200, "200"}, Cas{150, "0"}}) {
    SCOPED_TRACE(c.level);
    x.movePointer(f.mapToGlobal(QPoint(int(s.ToPixelX(c.level + 15.2)), int(s.ToPixelY(150)))));
    EXPECT_TRUE(test::WaitFor([&] { return f.Label5.Caption() == QString::number(c.level); }, 5000))
        << "grey level shown: " << f.Label5.Caption().toStdString();
    EXPECT_EQ(f.Label10.Caption(), c.count);
  }
  EXPECT_EQ(f.LabelS1.Caption(), "0");
  EXPECT_EQ(f.LabelS2.Caption(), "0");
}

// The grain-size table opens at (20, 20) twips by its frame, title bar on
// the screen, its graph window at 4000 twips from the top: after an image
// was opened (which hides the table and gives it its short height), when
// opened again after the next image, and after its close box.
TEST_F(RealDisplay, GrainSizeWindowsOpenWithTheirFrameWherePlaced) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  test::XServer x;
  frmZEL& z = demarre();
  z.Show();
  ASSERT_TRUE(test::WaitShown(z));
  const QString picture = test::TempDir() + "/small.bmp";
  ASSERT_TRUE(test::EcritFichier(picture, test::Bmp24(40, 30, [](int x, int) { return x < 20 ? kBlack : kWhite; })));

  const QPoint table(TwipsToPixels(20), TwipsToPixels(20)), graph(TwipsToPixels(20), TwipsToPixels(4000));
  for (const char* step : {"first opening", "after the next image", "after its close box"}) {
    SCOPED_TRACE(step);
    if (std::string(step) == "after its close box") {
      form<frmTabCSD>().close();
      CollectUnloadedForms();
    } else {
      dialogs.answerFile(picture);
      z.mnuOuvrir.Press();
      ASSERT_EQ(Xmax, 40);
      test::WaitFor([] { return false; }, 300);  // the window system's news of it
    }
    z.unité.setListIndex(1);
    test::Fx8();
    z.chkPhase(0).setEnabled(true);
    z.chkPhase(0).setValueSilently(1);
    z.Command10.setEnabled(true);
    z.Command10.Press();
    frmTabCSD& t = form<frmTabCSD>();
    frmCSD& g = form<frmCSD>();
    ASSERT_TRUE(test::WaitShown(t));
    ASSERT_TRUE(test::WaitShown(g));
    EXPECT_TRUE(test::WaitFor([&] { return x.frameTopLeft(t.winId()) == table; }, 3000))
        << "table frame at " << x.frameTopLeft(t.winId()).x() << ", " << x.frameTopLeft(t.winId()).y();
    EXPECT_TRUE(test::WaitFor([&] { return x.frameTopLeft(g.winId()) == graph; }, 3000))
        << "graph frame at " << x.frameTopLeft(g.winId()).x() << ", " << x.frameTopLeft(g.winId()).y();
    // The window reads its place back as set.
    EXPECT_EQ(t.Left(), 20);
    EXPECT_EQ(t.Top(), 20);
  }
}

// Over the view, each tool picked with its button shows its own pointer as
// drawn, hot spot included: on the view of the first picture opened and on
// the view the next open builds again.
TEST_F(RealDisplay, EachToolShowsItsPointerOverTheViewOfEachPicture) {
  if (!test::OnRealDisplay()) return test::RunOnRealDisplay();
  SetPlatform(nullptr);  // the real pointer
  test::XServer x;
  frmZEL& z = demarre();
  z.Show();
  ASSERT_TRUE(test::WaitShown(z));
  struct Cas {
    int outil;
    QCursor frmVImage::*pointeur;
  };
  const Cas cas[] = {{1, &frmVImage::imgCrayon}, {2, &frmVImage::imgEffacerObj}, {0, &frmVImage::imgSélection}};
  for (int largeur : {60, 80}) {
    SCOPED_TRACE(largeur);
    const QString picture = test::TempDir() + QStringLiteral("/vue%1.bmp").arg(largeur);
    ASSERT_TRUE(test::EcritFichier(picture, test::Bmp24(largeur, 50, [](int x, int) { return x < 20 ? kBlack : kWhite; })));
    dialogs.answerFile(picture);
    z.mnuOuvrir.Press();
    ASSERT_EQ(Xmax, largeur);
    frmVImage& v = form<frmVImage>();
    ASSERT_TRUE(test::WaitShown(v));
    QImage avant;
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.outil);
      const QCursor& attendu = v.*c.pointeur;
      const QImage dessin = attendu.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      ASSERT_FALSE(dessin.isNull());
      ASSERT_NE(dessin, avant) << "two tools drawn alike";
      avant = dessin;
      OptionButton& bouton = z.Option2(c.outil);
      x.click(bouton.mapToGlobal(QPoint(8, bouton.height() / 2)));
      ASSERT_TRUE(test::WaitFor([&] { return bouton.Value(); })) << "the tool's button is not on";
      x.movePointer(v.Picture2.mapToGlobal(QPoint(10, 10)));
      QImage vu;
      QPoint point;
      EXPECT_TRUE(test::WaitFor([&] {
        vu = x.pointerImage(&point);
        return vu == dessin && point == attendu.hotSpot();
      })) << "pointer " << vu.width() << " x " << vu.height() << ", hot spot " << point.x() << ", " << point.y()
          << ", pixels unlike the drawing: " << Differences(vu, dessin);
      x.movePointer(z.mapToGlobal(QPoint(z.width() / 2, 5)));
    }
  }
}
