// Every image and metafile save that fails, driven from the command that
// reaches its writer: the message names the file and ends with the system's
// reason, in the language of the menus, and no file is left.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "app/app_fixture.h"
#include "common/disk_limits.h"
#include "platform/safe_file.h"
#include "shared/state.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"

using namespace zel;
using namespace zel::test;

namespace {

// A device that takes no byte.
ssize_t ecritureDisquePlein(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
const AppelsFichier kDisquePlein{&ecritureDisquePlein, nullptr};

struct DisquePlein {
  DisquePlein() { SetAppelsFichier(&kDisquePlein); }
  ~DisquePlein() { SetAppelsFichier(nullptr); }
};

using ImageSaveFailures = MainWindowTest;

}  // namespace

TEST_F(ImageSaveFailures, TheMessageNamesTheFileAndEndsWithTheReason) {
  frmZEL& z = demarre();
  const QString base = TempDir();
  // 32 black discs on white, 15 pixels apart.
  const QString image = base + "/disques.bmp";
  ASSERT_TRUE(EcritFichier(image, Bmp24(120, 60, [](int x, int y) {
                             const int dx = (x % 15) - 7, dy = (y % 15) - 7;
                             return dx * dx + dy * dy <= 16 ? kBlack : kWhite;
                           })));
  ouvreSeuillee(z, image);
  z.CmdB16.Press();  // the objects measured and stained: the legend exists
  ASSERT_EQ(niobj, 32);
  ASSERT_NE(LegendeOK, 0);
  z.CmdB19.Press();
  frmFryStat& fry = form<frmFryStat>();
  fry.CmdB4.click();
  ASSERT_TRUE(form<frmFry>().Visible());

  // A folder nobody may write in (root included, without its override).
  const QString ferme = base + "/ferme", libre = base + "/libre";
  ASSERT_TRUE(QDir().mkpath(ferme));
  ASSERT_TRUE(QDir().mkpath(libre));
  QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  auto parMenu = [this](Menu& m) {
    return [this, &m](const QString& p) {
      dialogs.answerFile(p);
      m.Press();
    };
  };
  auto parFry = [this, &fry](const QString& p) {
    dialogs.answerFile(p);
    fry.CmdB13.click();
  };
  auto parWmf = [this, &z](const QString& p) {
    dialogs.answerMsg(vbYes);  // "save wmf?"
    dialogs.answerFile(p);
    z.cmdB100.Press();
  };
  struct Textes {
    const char *fr, *en;
  };
  const Textes bmp{"Impossible d'enregistrer l'image .BMP", "Cannot save image .BMP"};
  const Textes tif{"Impossible d'enregistrer l'image .TIF", "Cannot save image .TIF"};
  struct Ecrivain {
    const char* fichier;
    std::function<void(const QString&)> sauve;
    Textes creation, ecriture;  // how the message starts when the file cannot be created, or written
  };
  const Ecrivain ecrivains[] = {
      {"image.bmp", parMenu(z.mnuEnregistrer), bmp, bmp},
      {"image.tif", parMenu(z.mnuEnregistrer), tif, tif},
      {"image.tiff", parMenu(z.mnuEnregistrer), tif, tif},
      {"carte.tif", parMenu(z.mnuEnregistrerPal), tif, tif},
      {"fry.bmp", parFry, bmp, bmp},
      {"fry.tif", parFry, tif, tif},
      {"formes.wmf", parWmf, {"Erreur à la création du métafichier.", "Error creating the metafile."},
       {"Erreur à la fermeture du métafichier.", "Error closing the metafile."}},
  };
  for (const Ecrivain& e : ecrivains) {
    for (bool anglais : {false, true}) {
      (anglais ? z.mnuEnglish : z.mnuFrançais).Press();
      for (bool plein : {false, true}) {
        const QString chemin = (plein ? libre : ferme) + "/" + e.fichier;
        SCOPED_TRACE(chemin.toStdString() + (anglais ? " English" : " French"));
        dialogs.shown.clear();
        {
          ScopedNoDacOverride sansDroits;
          if (plein) {
            DisquePlein disque;
            e.sauve(chemin);
          } else {
            e.sauve(chemin);
          }
        }
        const Textes& debut = plein ? e.ecriture : e.creation;
        const QString raison = plein ? RaisonErreurFichier(ENOSPC) : RaisonErreurFichier(EACCES);
        QStringList echecs;
        for (const auto& s : dialogs.shown)
          if (s.kind == "msg" && s.text.contains(chemin)) echecs << s.text;
        ASSERT_EQ(echecs.size(), 1) << dialogs.shown.size();
        EXPECT_TRUE(echecs[0].startsWith(QString::fromUtf8(anglais ? debut.en : debut.fr))) << echecs[0].toStdString();
        EXPECT_TRUE(echecs[0].endsWith(QStringLiteral("\r\n") + raison)) << echecs[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(chemin));
      }
    }
  }
  // The reasons themselves follow the language.
  EXPECT_EQ(RaisonErreurFichier(ENOSPC), "No space left on device");
  z.mnuFrançais.Press();
  EXPECT_EQ(RaisonErreurFichier(EACCES), QString::fromUtf8("Permission refusée"));
  QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
