#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/ink.h"
#include "common/test_env.h"
#include "imaging/helpers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "shared/errors.h"
#include "shared/state.h"

using namespace zel;
using zel::test::AppTest;
using zel::test::EncreEntiere;
using zel::test::EncreMontree;
using zel::test::HauteurEntiere;
using zel::test::HauteurMontree;

namespace {
int loads = 0, unloads = 0;

class frmSample : public Form {
 public:
  frmSample() : chk(this), opt0(this), opt1(this), cmb(this), txt(this) {}
  void Form_Load() override {
    ++loads;
    cmb.AddItem("a");
    cmb.AddItem("b");
    chk.Click = [this] { ++chkClicks; };
    opt1.Click = [this] { ++optClicks; };
    cmb.Click = [this] { ++cmbClicks; };
  }
  void Form_Unload() override { ++unloads; }
  CheckBox chk;
  OptionButton opt0, opt1;
  ComboBox cmb;
  TextBox txt;
  int chkClicks = 0, optClicks = 0, cmbClicks = 0;
};
}  // namespace

using Forms = AppTest;

TEST_F(Forms, LoadedOnFirstTouchAndAgainAfterUnload) {
  loads = unloads = 0;
  EXPECT_FALSE(isLoaded<frmSample>());
  form<frmSample>().txt.setText("x");
  form<frmSample>().chk.Value();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(form<frmSample>().Visible());  // loaded hidden
  form<frmSample>().txt.setText("changed");
  form<frmSample>().close();  // the close box unloads
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(isLoaded<frmSample>());
  unloadForm<frmSample>();  // unloading an unloaded window does nothing
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(form<frmSample>().txt.Text(), "");  // designed value again
  EXPECT_EQ(loads, 2);
}

TEST_F(Forms, ValuesSetFromCodeRunTheirHandlerOnceWhenChanged) {
  auto& f = form<frmSample>();
  EXPECT_EQ(f.cmb.ListIndex(), -1);  // adding items selects nothing
  EXPECT_EQ(f.cmbClicks, 0);
  f.chk.setValue(1);
  EXPECT_EQ(f.chkClicks, 1);
  f.chk.setValue(1);
  EXPECT_EQ(f.chkClicks, 1);
  f.chk.setValue(2);
  EXPECT_EQ(f.chk.Value(), 2);
  EXPECT_EQ(f.chkClicks, 2);
  f.chk.setValueSilently(0);
  EXPECT_EQ(f.chkClicks, 2);

  f.cmb.setListIndex(1);
  f.cmb.setListIndex(1);
  EXPECT_EQ(f.cmbClicks, 1);
  f.cmb.setListIndex(5);  // beyond the list: unchanged
  EXPECT_EQ(f.cmb.ListIndex(), 1);
  f.cmb.Clear();
  EXPECT_EQ(f.cmb.ListIndex(), -1);
  EXPECT_EQ(f.cmbClicks, 1);

  f.opt1.setValue(true);
  f.opt1.setValue(true);
  EXPECT_EQ(f.optClicks, 1);
  EXPECT_TRUE(f.opt1.Value());
  f.opt0.setValue(true);
  EXPECT_FALSE(f.opt1.Value());
}

TEST_F(Forms, ControlVisibilityIsItsOwnProperty) {
  auto& f = form<frmSample>();
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.chk.Visible());
  f.chk.setVisible(false);
  EXPECT_FALSE(f.chk.Visible());
  f.chk.setEnabled(false);
  EXPECT_FALSE(f.chk.Enabled());
}

TEST_F(Forms, MenuCheckFromCodeRunsNothingAndUserClickKeepsIt) {
  Menu m(nullptr, "&English");
  int clicks = 0;
  m.Click = [&] { ++clicks; };
  m.setChecked_(true);
  EXPECT_EQ(clicks, 0);
  m.Press();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(m.Checked());  // the handler decides the check mark
}

TEST_F(Forms, GeometryInTwipsReadsBackAsSet) {
  auto& f = form<frmSample>();
  f.chk.Place(120, 250, 1007, 300);
  EXPECT_EQ(f.chk.Left(), 120);
  EXPECT_EQ(f.chk.Width(), 1007);
  EXPECT_EQ(f.chk.geometry(), QRect(8, 17, 67, 20));
  f.Move(1500, 3000, 6000, 4500);
  EXPECT_EQ(f.Left(), 1500);
  EXPECT_EQ(f.Width(), 6000);
  SetScreenSizeTwips(15360, 11520);
  EXPECT_EQ(ScreenWidthTwips(), 15360);
}

TEST_F(Forms, HandlerFailureIsReportedNotThrown) {
  auto& f = form<frmSample>();
  f.chk.Click = [] { throw RuntimeError(5, "x", "boom"); };
  f.chk.setValue(1);
  ASSERT_NE(dialogs.lastMsg(), nullptr);
  EXPECT_TRUE(dialogs.lastMsg()->text.contains("boom"));
}

using Dialogs_ = AppTest;

TEST_F(Dialogs_, ScriptedBackendRecordsAndAnswers) {
  dialogs.answerMsg(vbNo);
  EXPECT_EQ(MsgBox("Save?", vbYesNo + vbQuestion, "T"), vbNo);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Save?");
  EXPECT_EQ(dialogs.shown[0].style & 0x70, vbQuestion);
  EXPECT_EQ(dialogs.shown[0].style & 0x7, vbYesNo);
  EXPECT_EQ(dialogs.shown[0].title, "T");

  dialogs.answerInput(std::nullopt);
  EXPECT_EQ(InputBox("Width?"), "");  // cancel reads as empty

  CommonDialog cd;
  cd.DefaultExt = ".zel";
  dialogs.answerFile(QString("/tmp/a"));
  ASSERT_TRUE(cd.ShowSave());
  EXPECT_EQ(cd.FileName, "/tmp/a.zel");
  EXPECT_EQ(cd.FileTitle, "a.zel");
  cd.CancelError = true;
  dialogs.answerFile(std::nullopt);
  try {
    cd.ShowOpen();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number, kErrCancel);
  }
  EXPECT_EQ(cd.FileName, "/tmp/a.zel");  // kept for the next command
}

TEST(RealDialogs, ApplicationShowsAQtMessageBox) {
  SetDialogBackend(nullptr);
  QString seen;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = box->text();
      box->button(QMessageBox::Cancel)->click();
    }
  });
  int r = MsgBox("line1\r\nline2", vbOKCancel + vbExclamation);
  zel::test::InstallQuietBackends();
  EXPECT_EQ(seen, "line1\nline2");
  EXPECT_EQ(r, vbCancel);
}

// A description that already names its patterns keeps them once; one that
// does not gets them in brackets; the chosen entry comes back by number.
TEST(RealDialogs, TheFileDialogShowsEachPatternOnce) {
  SetDialogBackend(nullptr);
  QStringList seen;
  QString selected;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      seen = d->nameFilters();
      selected = d->selectedNameFilter();
      d->selectNameFilter(seen.value(2));
      d->selectFile("/tmp/x");
      static_cast<QDialog*>(d)->accept();
    }
  });
  CommonDialog cd;
  cd.Filter = "Bitmap (*.bmp)|*.bmp|Images|*.bmp;*.tif|Bitmap (*.bmp)|*.bmp;*.dib|Any file (*.*)|*.*";
  cd.FilterIndex = 2;
  cd.Flags = cdlOFNLongNames;
  const bool ok = cd.ShowSave();
  zel::test::InstallQuietBackends();
  EXPECT_EQ(seen, QStringList({"Bitmap (*.bmp)", "Images (*.bmp *.tif)", "Bitmap (*.bmp) (*.bmp *.dib)",
                               "Any file (*.*)"}));
  EXPECT_EQ(selected, "Images (*.bmp *.tif)");
  EXPECT_TRUE(ok);
  EXPECT_EQ(cd.FilterIndex, 3);
  EXPECT_EQ(cd.FileName, "/tmp/x.bmp");
}

TEST_F(Forms, CopieFenetreCopiesThePersistentPictureAtOuterSize) {
  auto& f = form<frmSample>();
  f.Move(0, 0, 5600, 5600);
  f.surface().Resize(373, 373);
  f.surface().SetScaleMode(kScalePixels);
  f.surface().Line(10, 10, 50, 50, RGB(255, 0, 0), true, true);
  services.image = QImage(2, 2, QImage::Format_RGB32);
  CopieFenetre(f);
  EXPECT_EQ(services.clears, 1);
  EXPECT_EQ(services.image.size(), QSize(373, 373));
  EXPECT_EQ(QColor(services.image.pixel(20, 20)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(services.image.pixel(100, 100)), QColor(255, 255, 255));
}

TEST_F(Forms, PhasesCocheesUsesRowLetters) {
  ResetAllState();
  // rows 0, 1, 2 hold slots 0, 1, 2; slot 1 unticked after the table was built
  for (int i = 0; i < 3; ++i) TabPhases(i, 1) = i;
  NbmaxPhases = 2;
  bool ticked[8] = {true, false, true};
  EXPECT_EQ(PhasesCochees([&](int s) { return ticked[s]; }), "AC");
  TabPhases(1, 1) = 2;  // rebuilt: rows 0 and 1 hold slots 0 and 2
  NbmaxPhases = 1;
  EXPECT_EQ(PhasesCochees([&](int s) { return ticked[s]; }), "AB");
  NbmaxPhases = -1;
  EXPECT_EQ(PhasesCochees([&](int) { return true; }), "");
}

namespace {
// A window whose own surface has a mouse-move handler, with controls that
// have one each.
class frmPointer : public Form {
 public:
  frmPointer() : label(this), button(this), picture(this) {
    Move(0, 0, 6000, 4500);
    label.setGeometry(10, 10, 80, 20);
    button.setGeometry(10, 40, 80, 20);
    picture.setGeometry(10, 70, 80, 80);
    for (auto* w : std::initializer_list<QWidget*>{&label, &button, &picture}) w->show();
    label.MouseMove = [this](int b, int, double, double) { seen.push_back({"label", b}); };
    button.MouseMove = [this](int b, int, double, double) { seen.push_back({"button", b}); };
    picture.MouseMove = [this](int b, int, double, double) { seen.push_back({"picture", b}); };
  }
  void Form_MouseMove(int b, int, double, double) override { seen.push_back({"window", b}); }
  Label label;
  CommandButton button;
  PictureBox picture;
  std::vector<std::pair<std::string, int>> seen;
};
}  // namespace

// The runtime raises MouseMove whether a button is held or not: a window or
// a control with a mouse-move handler hears the pointer moving over it with
// no button held.
TEST_F(Forms, MouseMoveHandlersHearThePointerWithNoButtonHeld) {
  frmPointer& f = form<frmPointer>();
  f.Show();
  struct Cas {
    QPoint at;
    const char* who;
  };
  for (const Cas& c : {Cas{{50, 20}, "label"}, Cas{{50, 50}, "button"}, Cas{{50, 110}, "picture"},
                       Cas{{200, 200}, "window"}}) {
    SCOPED_TRACE(c.who);
    f.seen.clear();
    QTest::mouseMove(f.windowHandle(), c.at);
    ASSERT_FALSE(f.seen.empty());
    EXPECT_EQ(f.seen.back().first, c.who);
    EXPECT_EQ(f.seen.back().second, 0);
  }
}

namespace {
class frmTool : public Form {
 public:
  frmTool() { setWindowFlags(Qt::Tool); }
};
}  // namespace

// Showing windows, tool windows too, on a platform without a stacking order
// of windows says nothing; other warnings still show.
TEST_F(Forms, ShowingWindowsWarnsOfNothing) {
  static QStringList said;
  said.clear();
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { said << m; });
  form<frmSample>().Show();
  form<frmTool>().Show();
  form<frmTool>().Hide();
  form<frmTool>().show();
  qWarning("another warning");
  qInstallMessageHandler(nullptr);
  EXPECT_EQ(said, QStringList{"another warning"});
}

// A label paints as QLabel does, pixel for pixel, unless its caption is one
// plain line whose font's line is taller than the label's text rectangle:
// that line ends with its descent on the rectangle's last row, so that its
// descenders show whole, and nothing is painted outside the rectangle.
// font() and the label's place stay as set.
TEST_F(Forms, ALineTallerThanItsLabelKeepsItsDescendersInside) {
  QFont heading(QStringLiteral("DejaVu Serif"));
  heading.setPointSizeF(12);
  heading.setBold(true);
  // A face whose underline, at this size, goes a row lower than its descent.
  QFont underlined(QStringLiteral("Standard Symbols PS"));
  underlined.setPixelSize(44);
  underlined.setUnderline(true);
  ASSERT_TRUE(QFontInfo(underlined).family().startsWith(QStringLiteral("Standard Symbols PS")));
  struct Case {
    const char* what;
    QString text;
    int height;
    bool wrap = false, framed = false, selectable = false;
    int margin = 0;
    QFont font;
    Qt::TextFormat format = Qt::AutoText;
    bool moved = false, lettersTaller = false;
  };
  const Case cases[] = {
      {.what = "one line that fits", .text = "Projet", .height = 40, .font = heading},
      {.what = "two lines", .text = "Projet\nZelvane", .height = 17, .font = heading},
      {.what = "wrapped onto two lines", .text = "Projet Zelvane projet", .height = 17, .wrap = true, .font = heading},
      {.what = "rich text", .text = "<b>Projet</b>", .height = 17, .font = heading, .format = Qt::RichText},
      {.what = "selectable text", .text = "Projet", .height = 17, .selectable = true, .font = heading},
      {.what = "line taller than the label", .text = "Projet", .height = 17, .font = heading, .moved = true},
      {.what = "the same, wrapped", .text = "Projet", .height = 17, .wrap = true, .font = heading, .moved = true},
      {.what = "the same, framed and indented",
       .text = "Projet",
       .height = 19,
       .framed = true,
       .font = heading,
       .moved = true},
      {.what = "a line wider than the label, in a margin",
       .text = "Projet Zelvane projet",
       .height = 25,
       .margin = 4,
       .font = heading,
       .moved = true},
      {.what = "letters taller than the label, in a margin",
       .text = "Projet",
       .height = 15,
       .margin = 2,
       .font = heading,
       .moved = true,
       .lettersTaller = true},
      {.what = "underlined below the descent", .text = "ace", .height = 40, .font = underlined, .moved = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QFont& font = c.font;
    QWidget host;
    host.resize(200, 60);
    Label l(&host);
    QLabel q(&host);
    for (QLabel* x : {static_cast<QLabel*>(&l), &q}) {
      x->setFont(font);
      x->setGeometry(0, 0, 120, c.height);
      x->setWordWrap(c.wrap);
      x->setTextFormat(c.format);
      x->setMargin(c.margin);
      if (c.selectable) x->setTextInteractionFlags(Qt::TextSelectableByMouse);
      if (c.framed) {
        x->setFrameShape(QFrame::Box);
        x->setIndent(2);
      }
      x->setText(c.text);
    }
    host.show();
    const QImage mine = l.grab().toImage(), qt = q.grab().toImage();
    EXPECT_EQ(l.font(), font);
    EXPECT_EQ(l.geometry(), QRect(0, 0, 120, c.height));
    if (!c.moved) {
      EXPECT_EQ(mine, qt);
      continue;
    }
    // QLabel cuts the letters' descenders.
    EXPECT_LT(HauteurMontree(q), HauteurEntiere(q, font));
    // The ink shown is the bottom of the whole line, pixel for pixel: all of
    // it when the letters fit, their tops cut when they do not.
    const QImage shown = EncreMontree(l), whole = EncreEntiere(l, font);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown == whole.copy(0, whole.height() - shown.height(), whole.width(), shown.height()))
        << shown.height() << " rows shown of " << whole.height();
    EXPECT_EQ(shown.height() < whole.height(), c.lettersTaller);
    // Around the text rectangle (frame, margin, indent), what QLabel paints.
    const QRect text = l.contentsRect().adjusted(c.margin + (c.framed ? 2 : 0), c.margin, -c.margin, -c.margin);
    int outside = 0;
    for (int y = 0; y < mine.height(); ++y)
      for (int x = 0; x < mine.width(); ++x) outside += !text.contains(x, y) && mine.pixel(x, y) != qt.pixel(x, y);
    EXPECT_EQ(outside, 0);
  }
}

// Ink is what stands out from the background the label shows, its own when
// it fills it, else its parent's, whatever covers its top-left pixel: it is
// as tall as the rows that differ from the same label left empty.
TEST_F(Forms, InkIsMeasuredAgainstTheBackgroundTheLabelShows) {
  struct Case {
    const char* what;
    bool fills;
    std::function<void(QLabel&)> fill;
  };
  const Case cases[] = {
      {"a picture over the label, dark on its top quarter", true,
       [](QLabel& l) {
         QImage picture(l.size(), QImage::Format_ARGB32);
         picture.fill(Qt::transparent);
         for (int y = 0; y < picture.height() / 4; ++y)
           for (int x = 0; x < picture.width(); ++x) picture.setPixelColor(x, y, Qt::darkBlue);
         l.setPixmap(QPixmap::fromImage(picture));
       }},
      {"a caption at the bottom of a short label, its top cut", false,
       [](QLabel& l) {
         QFont f(QStringLiteral("DejaVu Sans"));
         f.setPixelSize(40);
         f.setStyleStrategy(QFont::NoAntialias);  // no faint edge to count or not
         l.setFont(f);
         l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
         l.setText(QString::fromUtf8("\u2580"));  // the upper half block
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget host;
    QPalette white = host.palette();
    white.setColor(QPalette::Window, Qt::white);
    host.setPalette(white);
    host.setAutoFillBackground(true);
    host.resize(100, 60);
    QLabel l(&host);
    l.setGeometry(0, 0, 40, 36);
    QPalette yellow = l.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    if (c.fills) l.setPalette(yellow);
    l.setAutoFillBackground(c.fills);
    c.fill(l);
    host.show();
    const QImage painted = l.grab().toImage();
    l.clear();
    const QImage empty = l.grab().toImage();
    ASSERT_NE(painted.pixel(0, 0), empty.pixel(0, 0));
    int first = -1, last = -2;
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        if (painted.pixel(x, y) != empty.pixel(x, y)) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    ASSERT_LT(last - first + 1, l.height());
    c.fill(l);
    EXPECT_EQ(HauteurMontree(l), last - first + 1);
  }
}
