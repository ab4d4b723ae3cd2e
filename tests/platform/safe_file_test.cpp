// The one save routine: a file is replaced whole or not at all, and a
// failure says why in the current language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <unistd.h>

#include "common/disk_limits.h"
#include "common/files.h"
#include "common/test_env.h"
#include "platform/safe_file.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {

// Bytes that differ from one offset to the next.
QByteArray motif(int n, int graine) {
  QByteArray b(n, 0);
  for (int i = 0; i < n; ++i) b[i] = char((i * 31 + graine) % 253);
  return b;
}

// A device of the test's making: each write takes at most `pas` bytes, and
// after `place` bytes a write fails with `erreur` (0: writes take nothing);
// the sync fails with `erreurSync` when it is not 0.
struct Appareil {
  qint64 pas = 1 << 30, place = 1LL << 40;
  int erreur = ENOSPC, erreurSync = 0;
  qint64 pris = 0;
};
Appareil appareil;

ssize_t ecritAppareil(int fd, const void* p, size_t n) {
  const qint64 reste = appareil.place - appareil.pris;
  if (reste <= 0) {
    if (appareil.erreur == 0) return 0;
    errno = appareil.erreur;
    return -1;
  }
  const size_t m = size_t(std::min<qint64>({qint64(n), appareil.pas, reste}));
  const ssize_t r = ::write(fd, p, m);
  if (r > 0) appareil.pris += r;
  return r;
}
int syncAppareil(int fd) {
  if (appareil.erreurSync != 0) {
    errno = appareil.erreurSync;
    return -1;
  }
  return ::fsync(fd);
}
const AppelsFichier kAppareil{ecritAppareil, syncAppareil};

class FichierSurTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dossier = TempDir();
    appareil = Appareil{};
  }
  void TearDown() override {
    SetAppelsFichier(nullptr);
    AppTest::TearDown();
  }
  // Writes n bytes in pieces of the given sizes, turn by turn.
  static bool ecritEnMorceaux(FichierSur& f, const QByteArray& b, std::initializer_list<int> morceaux) {
    qint64 i = 0;
    while (i < b.size())
      for (int m : morceaux) {
        const qint64 n = std::min<qint64>(m, b.size() - i);
        if (!f.ecrit(b.constData() + i, n)) return false;
        i += n;
        if (i == b.size()) break;
      }
    return true;
  }
  QString dossier;
};

}  // namespace

// With room enough the file holds exactly the bytes given, in small and
// large pieces, partial writes of the device included; it replaces a
// longer file and keeps that file's permissions; nothing else is left.
TEST_F(FichierSurTest, WholeFileReplacesTheOldOneAndKeepsItsPermissions) {
  const QString chemin = dossier + "/sortie.bin";
  PoseFichier(chemin, QByteArray(300000, 'v'));
  QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  const QByteArray b = motif(150001, 3);
  struct Cas {
    const char* nom;
    qint64 pas;
    std::initializer_list<int> morceaux;
  };
  for (const Cas& c : {Cas{"rows", 1 << 30, {270, 1, 4000}}, Cas{"one block", 1 << 30, {150001}},
                       Cas{"partial writes", 4093, {100000, 7}}}) {
    SCOPED_TRACE(c.nom);
    appareil = Appareil{};
    appareil.pas = c.pas;
    SetAppelsFichier(&kAppareil);
    FichierSur f(chemin);
    ASSERT_TRUE(f.ouvre());
    ASSERT_TRUE(ecritEnMorceaux(f, b, c.morceaux));
    EXPECT_TRUE(f.valide(b.size()));
    EXPECT_TRUE(f.raison().isEmpty());
    EXPECT_EQ(f.ecrits(), b.size());
    EXPECT_EQ(LitFichier(chemin), b);
    // Owner, group and others (the "user" bits repeat the owner's).
    EXPECT_EQ(QFile::permissions(chemin) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(EntreesDossier(dossier), QStringList{"sortie.bin"});
  }

  // Through a symbolic link the file it names is written; the link stays.
  SetAppelsFichier(nullptr);
  const QString lien = dossier + "/lien.bin";
  ASSERT_TRUE(QFile::link(chemin, lien));
  EXPECT_TRUE(EnregistreOctets(lien, "court"));
  EXPECT_TRUE(QFileInfo(lien).isSymLink());
  EXPECT_EQ(LitFichier(chemin), QByteArray("court"));
}

// A short write followed by a full device, a device that takes nothing, a
// failed sync, a writer that gave fewer bytes than it meant, a folder that
// does not exist and a folder in the target's place: false, the reason in
// the current language, the old file byte for byte, no temporary left.
TEST_F(FichierSurTest, FailuresKeepTheOldFileAndSayWhy) {
  const QString chemin = dossier + "/ancien.tif";
  const QByteArray ancien = motif(9000, 7);
  PoseFichier(chemin, ancien);
  ASSERT_TRUE(QDir(dossier).mkdir("dossier.tif"));
  const QByteArray b = motif(100000, 1);
  struct Cas {
    const char* nom;
    Appareil appareil;
    QString cible;
    qint64 attendu;  // what the writer meant to write, -1 = not said
    const char *fr, *en;  // the reason, or how it starts
  };
  const Cas cas[] = {
      {"short write then full", {1000, 70000, ENOSPC, 0}, chemin, -1, "Espace insuffisant sur le disque",
       "No space left on device"},
      {"quota", {1 << 30, 4096, EDQUOT, 0}, chemin, -1, "Quota de disque dépassé", "Disk quota exceeded"},
      {"device takes nothing", {1 << 30, 5000, 0, 0}, chemin, -1, "Fichier incomplet : 5000 octets écrits sur ",
       "Incomplete file: 5000 of "},
      {"failed sync", {1 << 30, 1LL << 40, 0, EIO}, chemin, -1, "Erreur d'entrée-sortie du disque", "Input/output error"},
      {"writer short", {}, chemin, 100001, "Fichier incomplet : 100000 octets écrits sur 100001",
       "Incomplete file: 100000 of 100001 bytes written"},
      {"no folder", {}, dossier + "/absent/x.tif", -1, "Le dossier n'existe pas", "The folder does not exist"},
      {"folder in the way", {}, dossier + "/dossier.tif", -1, "Un dossier porte ce nom", "A folder has this name"},
  };
  for (bool anglais : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (anglais ? " en" : " fr"));
      SetAnglais(anglais);
      appareil = c.appareil;
      SetAppelsFichier(&kAppareil);
      FichierSur f(c.cible);
      const bool ok = f.ouvre() && ecritEnMorceaux(f, b, {270, 65536}) && f.valide(c.attendu);
      EXPECT_FALSE(ok);
      EXPECT_TRUE(f.enEchec());
      EXPECT_TRUE(f.raison().startsWith(QString::fromUtf8(anglais ? c.en : c.fr))) << f.raison().toStdString();
      // Once failed, nothing more is taken.
      EXPECT_FALSE(f.ecrit("x", 1));
      EXPECT_FALSE(f.valide());
      EXPECT_EQ(LitFichier(chemin), ancien);
      EXPECT_TRUE(QFileInfo(dossier + "/dossier.tif").isDir());
      EXPECT_EQ(EntreesDossier(dossier), (QStringList{"ancien.tif", "dossier.tif"}));
    }
}

// The system's own limit on a file's size, anywhere from one block to one
// byte short of the file: the write that reaches it comes short, the next
// one gives the reason.
TEST_F(FichierSurTest, FileSizeLimitOfTheSystem) {
  const QString chemin = dossier + "/limite.bin";
  const QByteArray ancien("ancien contenu");
  PoseFichier(chemin, ancien);
  const QByteArray b = motif(20000, 5);
  for (rlim_t limite : {rlim_t(4096), rlim_t(b.size() / 2), rlim_t(b.size() - 1)}) {
    SCOPED_TRACE(limite);
    QString raison;
    {
      ScopedFileSizeLimit l(limite);
      EXPECT_FALSE(EnregistreOctets(chemin, b, &raison));
    }
    EXPECT_EQ(raison, QStringLiteral("Fichier trop volumineux"));
    EXPECT_EQ(LitFichier(chemin), ancien);
    EXPECT_EQ(EntreesDossier(dossier), QStringList{"limite.bin"});
  }
  {
    ScopedFileSizeLimit l(rlim_t(b.size()));
    EXPECT_TRUE(EnregistreOctets(chemin, b));
  }
  EXPECT_EQ(LitFichier(chemin), b);
}

// A file dropped before it is validated leaves the target as it was.
TEST_F(FichierSurTest, AnAbandonedFileTouchesNothing) {
  const QString chemin = dossier + "/a.bin";
  PoseFichier(chemin, "avant");
  {
    FichierSur f(chemin);
    ASSERT_TRUE(f.ouvre());
    ASSERT_TRUE(f.ecrit(motif(70000, 2)));
    EXPECT_EQ(EntreesDossier(dossier).size(), 2);  // the temporary beside it
  }
  EXPECT_EQ(LitFichier(chemin), QByteArray("avant"));
  EXPECT_EQ(EntreesDossier(dossier), QStringList{"a.bin"});
}
