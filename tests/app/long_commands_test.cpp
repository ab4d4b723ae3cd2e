// The hourglass of the long commands: on from the command's start, before
// anything is read, until its end, whatever way it ends; the progress
// windows met on the way do not put the ordinary pointer back in between.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app_fixture.h"
#include "imaging/dib.h"
#include "imaging/images_fixtures.h"
#include "imaging/progress.h"
#include "platform/services.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "workfiles/session_commands.h"

using namespace zel;
using namespace zel::test;

namespace {

// The pointer as the services were told, in order, and whether a progress
// window was already up when the hourglass first came on.
class PointerLog : public RecordingServices {
 public:
  std::vector<bool> log;
  bool progressFirst = false;
  void setBusyPointer(bool b) override {
    if (b && log.empty()) progressFirst = ProgressWindowState().visible;
    if (log.empty() || log.back() != b) log.push_back(b);
    RecordingServices::setBusyPointer(b);
  }
};

}  // namespace

using LongCommands = MainWindowTest;

TEST_F(LongCommands, OpeningAPictureKeepsTheHourglassFromStartToEnd) {
  PointerLog pointer;
  SetPlatform(&pointer);
  frmZEL& f = demarre(1033);
  const QString dir = TempDir();
  const QString good = dir + "/good.bmp", damaged = dir + "/damaged.bmp";
  ASSERT_TRUE(EcritFichier(good, Bmp24(40, 30, [](int x, int) { return x < 20 ? kBlack : kWhite; })));
  QByteArray cut = Bmp24(40, 30, [](int, int) { return kWhite; });
  cut.truncate(200);
  ASSERT_TRUE(EcritFichier(damaged, cut));

  struct Cas {
    const char* what;
    QString path;
    int32_t transferFailure;
    bool opens;
  };
  for (const Cas& c : {Cas{"a damaged file", damaged, 0, false}, Cas{"a picture", good, 0, true},
                       Cas{"a transfer that fails", good, kErrDibLecture, false}}) {
    SCOPED_TRACE(c.what);
    pointer.log.clear();
    dialogs.answerFile(c.path);
    InjecteErreurTransfert(c.transferFailure);
    f.mnuOuvrir.Press();
    EXPECT_EQ(Xmax == 40, c.opens);
    EXPECT_EQ(pointer.log, (std::vector<bool>{true, false}));
    EXPECT_FALSE(pointer.progressFirst);
    EXPECT_FALSE(pointer.busy);
  }
  InjecteErreurTransfert(0);
  SetPlatform(&services);
}

// Opening an example or a session: one hourglass from before the reading
// (whose progress window has none of its own) to the last redrawn figure,
// however many progress windows come and go inside.
TEST_F(LongCommands, OpeningASessionOrAnExampleKeepsTheHourglassFromStartToEnd) {
  PointerLog pointer;
  SetPlatform(&pointer);
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1033);
  struct Cas {
    const char* what;
    std::function<void()> command;
  };
  const Cas cas[] = {
      {"an example", [&] { f.mnuEx1.Press(); }},
      {"a session", [&] {
         dialogs.answerFile(QStringLiteral(ZEL_BINARY_DIR "/Ex2.zel"));
         f.mnuOuvrirZEL.Press();
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.what);
    niobj = 0;
    pointer.log.clear();
    c.command();
    EXPECT_GT(niobj, 0);
    EXPECT_EQ(pointer.log, (std::vector<bool>{true, false}));
    EXPECT_FALSE(pointer.progressFirst);
  }
  SetPlatform(&services);
}
