// Saving and reading sessions through the shared state and the windows:
// safe replacement of files, the round trip, lamps, damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "common/disk_limits.h"
#include "common/test_env.h"
#include "session_reference.h"
#include "intercepts/count_state.h"
#include "session_state.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"

namespace zel {
namespace {

// Returns an empty array when the file cannot be opened. A missing file therefore compares equal
// to empty contents, and the tests rely on that, for example to check that a cancelled save
// created nothing.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// WriteOnly on a QFile truncates, so the new bytes replace whatever the file held. The ASSERT only
// leaves this helper; the calling test keeps running after a failed open.
void WriteBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Compares the object representations rather than using ==, so a round trip must give back the
// exact bits: 0.0 and -0.0 differ, and a NaN matches a NaN with the same bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The four main lamps, in the order red, orange, green, cyan. This is the order MainLamps reads
// them and the order FeuxPrincipaux takes its arguments in the fixture; the defaulted == compares
// all four.
struct Lamps {
  bool r, o, g, c;
  bool operator==(const Lamps&) const = default;
};
Lamps MainLamps() { return {FeuAllume(FeuRouge), FeuAllume(FeuOrange), FeuAllume(FeuVert), FeuAllume(FeuCyan)}; }
// Prints the four flags as digits, so a failed lamp comparison shows something like 0110 instead
// of an unprintable struct.
std::ostream& operator<<(std::ostream& o, const Lamps& l) { return o << l.r << l.o << l.g << l.c; }

using test::ScopedFileSizeLimit;
using test::ScopedNoDacOverride;

// An image of 2 x 1 pixels, nothing else.
test::RefSession DeuxPixels() {
  // The smallest image-only session. Its stored column 1 holds one image pair of 7 bytes and one
  // map pair of 8 bytes, which is the 15 bytes the huge-image builder skips after the first pair.
  test::RefSession s;
  s.image = true;
  s.line = "Image cm";
  s.xmax = 2;
  s.ymax = 1;
  s.pixels.assign(2, {1, 2, 3});
  s.map.assign(2, 0);
  return s;
}
// Offset of the first image pair of a session: header, image line, name,
// path, sizes, width, title, eight phases.
constexpr size_t kPremierePaire = 32 + 32 + 32 + 256 + 4 + 4 + 8 + 128 + 8 * 36;
// Byte offset of the int32 Xmax in the session layout: 32 + 32 + 32 + 256 = 352. Ymax follows 4
// bytes later. kPremierePaire goes on past sizes, width, title and eight 36-byte phases to 784.
constexpr size_t kXmaxAt = 32 + 32 + 32 + 256;

// Each test gets its own temporary folder. It starts with only the red lamp lit, so lamp checks
// after a failed read can tell whether anything changed.
class SessionFiles : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir = test::TempDir();
    FeuxPrincipaux(true, false, false, false);
  }
  QString Path(const char* name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
  QString dir;
};

// The state built here holds nothing the save accepts. The refusal must come before any file is
// opened, leaving the existing contents intact, and it must show exactly one information box.
TEST_F(SessionFiles, NothingToSaveIsRefusedAndTouchesNoFile) {
  test::BuildState({7, 4, 2, -1, 0, false, 20, 5, 1});
  const QString path = Path("old.zel");
  WriteBytes(path, "old contents");
  EXPECT_FALSE(SauveSession(path));
  EXPECT_EQ(FileBytes(path), QByteArray("old contents"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Il n'a pas de travail d'TAV a enregistrer"));
  EXPECT_EQ(dialogs.shown[0].style, int(vbInformation));
}

// A folder that cannot be written and a device that fills up: the old file
// stays byte for byte, an error is shown, nothing confirms the save.
TEST_F(SessionFiles, FailedSavesKeepTheOldFileAndReportTheError) {
  // The two failure modes run through the same checks; readOnlyFolder selects which one is set up.
  struct Case {
    const char* name;
    bool readOnlyFolder;
  };
  // Every pass resets the global state and the dialog log, so the single-dialog check counts only
  // the current case.
  for (Case c : {Case{"full device", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.name);
    ResetAllState();
    dialogs.shown.clear();
    test::BuildState({40, 30, 3, -1, 20, true, 5, 20, 7});
    const QString folder = dir + QLatin1Char('/') + QLatin1String(c.readOnlyFolder ? "ro" : "full");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/work.zel");
    // The old file is 700 bytes, under the 1024-byte limit used below, so only writing the new,
    // larger session can hit the limit.
    const QByteArray old(700, 'k');
    WriteBytes(path, old);
    bool saved = true;
    if (c.readOnlyFolder) {
      // Read and execute but no write for owner and group: the folder can be listed, but no file,
      // temporary or final, can be created in it.
      QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
      // While drop lives the probe tests whether this process is really stopped by the
      // permissions. If the probe can be created, the folder is made writable again before
      // skipping, so the temporary folder can still be removed.
      ScopedNoDacOverride drop;
      QFile probe(folder + QStringLiteral("/probe"));
      if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "folder permissions are not enforced here";
      }
      saved = SauveSession(path);
    } else {
      // The size limit only lasts for this block, so it cannot affect the checks that follow.
      ScopedFileSizeLimit limit(1024);
      saved = SauveSession(path);
    }
    // Write access is restored before any ASSERT below can end the test early; otherwise the
    // folder could not be cleaned up or listed normally.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(path), old);
    // Exactly one file remains in the folder, so the failed save left neither a partial nor a
    // temporary file next to the target.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("work.zel")});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("La session ZEL n'a pas pu être enregistrée")));
    EXPECT_TRUE(dialogs.shown[0].text.contains(path));
    // The reason, in the language of the moment.
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(c.readOnlyFolder ? QStringLiteral("Permission refusée")
                                                               : QStringLiteral("Fichier trop volumineux")))
        << dialogs.shown[0].text.toStdString();
    // The failure box is critical, unlike the information box for having nothing to save.
    EXPECT_EQ(dialogs.shown[0].style, int(vbCritical));
    // Even on failure the progress window is hidden and the busy flag cleared again.
    EXPECT_FALSE(ProgressWindowState().visible);
    EXPECT_FALSE(services.busy);
  }
}

// The old file is 200000 bytes of 'z' and the session is much shorter. If the old bytes were not
// fully replaced, the file would still end in 'z' and the endsWith check would fail.
TEST_F(SessionFiles, SaveOverALongerFileLeavesOnlyTheNewBytesAndConfirmsAfterwards) {
  test::BuildState({7, 4, 2, -1, 3, true, 20, 5, 2});
  const QString path = Path("w.zel");
  WriteBytes(path, QByteArray(200000, 'z'));
  // English is switched on so that the confirmation text below is the English one.
  SetAnglais(true);
  EXPECT_TRUE(SauveSession(path));
  QByteArray b = FileBytes(path);
  EXPECT_TRUE(b.startsWith("ZEL 2003 CSD 2020"));
  EXPECT_TRUE(b.endsWith("0317"));  // the division indexes end the file
  EXPECT_LT(b.size(), 200000);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("End of ZEL file saving"));
  EXPECT_FALSE(ProgressWindowState().visible);
}

// Three passes through the command. A cancelled warning, two accepted warnings followed by a file
// dialog, and a cancelled file dialog after a session open.
TEST_F(SessionFiles, SaveCommandWarnsProposesTheNameAndAsksBeforeReplacing) {
  test::BuildState({7, 4, 2, -1, 3, true, 20, 5, 3});
  // With only cyan lit, the objects warning comes first. Answering Cancel ends the command at
  // once, with no file dialog, so only one box is logged.
  FeuxPrincipaux(false, false, false, true);  // objects not up to date
  dialogs.answerMsg(vbCancel);
  EXPECT_FALSE(EnregistreSessionCommande());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Enregistrer ce travail sans mis à jour des moments d'inertie ? "));
  EXPECT_EQ(dialogs.shown[0].style, int(vbOKCancel));

  dialogs.shown.clear();
  // With every lamp dark, both warnings appear and each is answered OK before the file dialog gets
  // the chosen path. Four boxes are logged in all.
  FeuxPrincipaux(false, false, false, false);
  const QString path = Path("choisi.zel");
  dialogs.answerMsg(vbOK);
  dialogs.answerMsg(vbOK);
  dialogs.answerFile(path);
  auto written = EnregistreSessionCommande();
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, path);
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Enregistrer ce travail sans mis à jour des intercepts ? "));
  const FileRequest& r = dialogs.shown[2].file;
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.fileName, QStringLiteral("/data/lames/roche.zel"));
  EXPECT_TRUE(r.flags & cdlOFNOverwritePrompt);
  // The whole flag word is pinned as well as the overwrite-prompt bit, so adding or dropping any
  // flag fails the test.
  EXPECT_EQ(r.flags, 2107394);
  // The filter is written as description|pattern pairs: the session files first, then every file.
  EXPECT_EQ(r.filter, QStringLiteral("ZEL (*.zel)|*.zel|Tout fichier (*.*)|*.*"));
  EXPECT_TRUE(FileBytes(path).startsWith("ZEL 2003 CSD 2020"));

  // After a session open the proposal is that session's path; a cancelled
  // dialog writes nothing.
  dialogs.shown.clear();
  // Green and cyan lit means neither warning appears, so the file dialog is the only box. Its
  // proposed name is the path shown as the current session file.
  FeuxPrincipaux(false, false, true, true);
  DefaultSessionWindows().values.lblFichierZEL = Path("courant.zel");
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(EnregistreSessionCommande());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].file.fileName, Path("courant.zel"));
  // The cancelled dialog wrote nothing, so the proposed file still does not exist.
  EXPECT_FALSE(QFileInfo::exists(Path("courant.zel")));
}

// What the state holds before saving, to compare after reading.
struct Snapshot {
  int32_t xmax, ymax, niobj, pasAngle, csdlmax, nomax, nbmax;
  Arr2<Pixel24> image;
  Arr2<int32_t> carte;
  Arr1<Pixel24> palette;
  Arr2<double> objets;
  Arr2<int32_t> phases;
  Arr1<double> npix;
  Arr2<double> ninter, ecart;
  Arr3<int32_t> histo;
  Arr1<int32_t> nbl;
  double npixCadre, facteur;
  SessionSettings settings;
  // Taken from the globals at the moment of the call, then compared after ResetAllState and a
  // reading have replaced them.
  static Snapshot Take() {
    return {Xmax, Ymax, zel::niobj, PasAngle, CSDLmax, NomaxPhase, NbmaxPhases, Image, Carte, PalettePhases, TabObjets,
            TabPhases, NpixPhase, NInter, EcartInter, HistoInter, NbLignes, NpixCadre, FacteurSurface,
            DefaultSessionWindows().values};
  }
};

TEST_F(SessionFiles, WriteThenReadGivesEverythingBack) {
  // Four states that differ in size, object count and intercept settings; the last field seeds
  // each build and labels its trace.
  const test::Scenario scenarios[] = {
      {7, 4, 2, -1, 3, true, 20, 5, 21},
      {9, 6, 4, 3, 5, true, 45, 128, 22},
      {6, 5, 1, -1, 0, true, 9, 12, 23},
      {11, 3, 3, -1, 4, false, 20, 5, 24},
  };
  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.seed);
    // Reset before each build so that nothing left over from the previous scenario can satisfy the
    // checks.
    ResetAllState();
    test::BuildState(sc);
    const Snapshot s0 = Snapshot::Take();
    const QString path = Path("rt.zel");
    ASSERT_TRUE(SauveSession(path));
    ResetAllState();
    // A fresh start lights only red. This is the state a reading begins from at startup.
    FeuxPrincipaux(true, false, false, false);
    dialogs.shown.clear();
    ASSERT_TRUE(ChargeSession(path));
    // A complete, valid file is read without any box.
    EXPECT_TRUE(dialogs.shown.empty());

    ASSERT_EQ(Xmax, s0.xmax);
    ASSERT_EQ(Ymax, s0.ymax);
    // The padded width is Xmax rounded up to a multiple of 32. For example, 7 gives (7 + 31) / 32
    // * 32 = 32 and 33 would give 64.
    EXPECT_EQ(Xpad, ((s0.xmax + 31) / 32) * 32);
    for (int y = 0; y < Ymax; ++y) {
      // Stops before the last column, which is checked separately below because it is not in the
      // file.
      for (int x = 0; x < Xmax - 1; ++x) {
        EXPECT_EQ(Image(x, y), s0.image(x, y));
        EXPECT_EQ(Carte(x, y), s0.carte(x, y));
      }
      // The last column is not stored: the image repeats the column before
      // it; the map of an analysis gets its border back.
      EXPECT_EQ(Image(Xmax - 1, y), s0.image(Xmax - 2, y));
      EXPECT_EQ(Carte(Xmax - 1, y), s0.niobj > 0 ? kCarteFond : s0.carte(Xmax - 2, y));
    }
    // The bitmap shown is rebuilt from the same pixels as Image.
    EXPECT_EQ(Bitmap_image, Image);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PalettePhases(i), s0.palette(i));
    EXPECT_EQ(niobj, s0.niobj);
    EXPECT_EQ(ObjetsOK, s0.niobj > 0);
    // Rows 1 to niobj + 2 and columns 0 to 25, compared bit for bit. The loop condition also tests
    // niobj > 0, so a session without objects checks no rows.
    for (int i = 1; i <= s0.niobj + 2 && s0.niobj > 0; ++i)
      for (int c = 0; c <= 25; ++c) EXPECT_TRUE(SameBits(TabObjets(i, c), s0.objets(i, c))) << i << "," << c;
    if (s0.niobj > 0) {
      EXPECT_EQ(TabPhases, s0.phases);
      EXPECT_EQ(FacteurSurface, s0.facteur);
      EXPECT_EQ(NbmaxPhases, s0.nbmax);
    }
    EXPECT_EQ(CSDLmax, s0.csdlmax);
    if (s0.csdlmax > 0) {
      EXPECT_EQ(PasAngle, s0.pasAngle);
      EXPECT_EQ(NomaxPhase, s0.nomax);
      EXPECT_EQ(NpixCadre, s0.npixCadre);
      // The total in slot 8 is rebuilt as the sum of rows 0 to NbmaxPhases. It is not compared
      // with the stored value.
      double total = 0;
      for (int q = 0; q <= s0.nomax; ++q) EXPECT_EQ(NpixPhase(q), s0.npix(q));
      for (int q = 0; q <= s0.nbmax; ++q) total += s0.npix(q);
      EXPECT_EQ(NpixPhase(8), total);
      for (int k = 0; k <= 179; ++k) {
        // Only angles that are multiples of the step are stored. A step of 20 keeps 0, 20, ...,
        // 160 and a step of 45 keeps 0, 45, 90, 135; every other angle must read back as an exact
        // 0.
        const bool stored = k % s0.pasAngle == 0;
        if (stored) {
          EXPECT_EQ(NbLignes(k), s0.nbl(k));
        }
        for (int q = 0; q <= 8; ++q) {
          // A row exists only for a stored angle and a phase up to NbmaxPhases. Histogram classes
          // exist only up to CSDLmax; everything else must be zero.
          const bool row = stored && q <= s0.nbmax;
          EXPECT_TRUE(SameBits(NInter(q, k), row ? s0.ninter(q, k) : 0.0)) << q << "," << k;
          EXPECT_TRUE(SameBits(EcartInter(q, k), row ? s0.ecart(q, k) : 0.0));
          for (int c = 0; c <= 128; ++c)
            EXPECT_EQ(HistoInter(q, k, c), row && c <= s0.csdlmax ? s0.histo(q, k, c) : 0) << q << "," << k << "," << c;
        }
      }
    }
    // The export settings below have the same values after every scenario, so they come from what
    // the build and save put in the file, not from the scenario fields.
    EXPECT_EQ(ExpDirection, 135.5);
    EXPECT_EQ(ExpPendage, 42.25);
    EXPECT_EQ(ExpGroupe, 8);
    EXPECT_EQ(ExpFormat, 2);
    EXPECT_EQ(ExpSousPop, 1);
    EXPECT_EQ(ExpMoyenne, 6);
    EXPECT_EQ(ExpPoids, 1);
    EXPECT_EQ(ExpLegende, QStringLiteral("E"));
    EXPECT_EQ(ExpXi, QStringLiteral("3"));
    EXPECT_EQ(ExpYi, QStringLiteral("17"));
    EXPECT_EQ(ExtImage, QStringLiteral("bmp"));
    // The scale is derived from the width and the pixel area is its square, both compared exactly.
    EXPECT_EQ(Echelle, 12.5 / s0.xmax);
    EXPECT_EQ(SurfPixel, Echelle * Echelle);
    EXPECT_EQ(Nbfaces, 0);

    const SessionSettings& v = DefaultSessionWindows().values;
    const SessionSettings& w = s0.settings;
    EXPECT_EQ(v.unite, w.unite);
    // The unit index comes back as 1 whatever the unit text was.
    EXPECT_EQ(v.uniteIndex, 1);
    EXPECT_EQ(v.TextEch, w.TextEch);
    EXPECT_EQ(v.LabelNomImage, w.LabelNomImage);
    EXPECT_EQ(v.LabelNomFichier, w.LabelNomFichier);
    EXPECT_EQ(v.TextColonnes, w.TextColonnes);
    // The column and line labels are rebuilt from the sizes read, not taken from stored text.
    EXPECT_EQ(v.LabelColonnes, QString::number(s0.xmax));
    EXPECT_EQ(v.LabelLignes, QString::number(s0.ymax));
    EXPECT_EQ(v.txtTitre, w.txtTitre);
    EXPECT_EQ(v.txtPhase, w.txtPhase);
    EXPECT_EQ(v.chkPhaseEnabled, w.chkPhaseEnabled);
    EXPECT_EQ(v.chkXY, w.chkXY);
    EXPECT_EQ(v.txtXo, w.txtXo);
    EXPECT_EQ(v.cmbYo, w.cmbYo);
    // Margins are stored but the reading sets the boxes to 0.
    EXPECT_EQ(v.marges, (std::array<QString, 4>{"0", "0", "0", "0"}));
    // Label33 shows the version number of the file read. The older-version test compares it with
    // RefVersion, and a file just saved reads as 7.
    EXPECT_EQ(v.Label33, QStringLiteral("7"));
    if (s0.niobj > 0) {
      EXPECT_EQ(v.Combo4, w.Combo4);
      EXPECT_EQ(v.Check3, w.Check3);
      EXPECT_EQ(v.Check4, w.Check4);
      EXPECT_EQ(v.txtClassMin, w.txtClassMin);
      EXPECT_EQ(v.txtClassMax, w.txtClassMax);
      EXPECT_EQ(v.CSDsampling, w.CSDsampling);
      EXPECT_EQ(v.CSDHcm, w.CSDHcm);
    }
    if (s0.csdlmax > 0) {
      EXPECT_EQ(v.txtPasAngulaire, w.txtPasAngulaire);
      EXPECT_EQ(Interligne, 3);
      EXPECT_EQ(v.ComboC3, w.ComboC3);
      EXPECT_EQ(v.ComboC1, w.ComboC1);
      EXPECT_EQ(v.ComboPasCSD, w.ComboPasCSD);
      EXPECT_EQ(v.tabCsdPasCSD, w.tabCsdPasCSD);
      EXPECT_EQ(v.txtClassMinI, w.txtClassMinI);
      EXPECT_EQ(v.txtClassMaxI, w.txtClassMaxI);
      EXPECT_TRUE(v.interceptButtons);
    }
    // Orange is lit only when the file holds neither objects nor counts. Green follows objects and
    // cyan follows counts.
    EXPECT_EQ(MainLamps(), (Lamps{false, s0.niobj == 0 && s0.csdlmax == 0, s0.niobj > 0, s0.csdlmax > 0}));
    EXPECT_TRUE(FeuAllume(FeuFryParam));
    EXPECT_FALSE(FeuAllume(FeuFryMasque));
    EXPECT_FALSE(FeuAllume(FeuFryImage));
    EXPECT_FALSE(ProgressWindowState().visible);
    EXPECT_FALSE(services.busy);
  }
}

// Lamps after a complete reading, by what the file holds.
TEST_F(SessionFiles, LampsFollowWhatTheFileHolds) {
  struct Case {
    bool objects, counts;
    int lmax;
    Lamps expected;
  } cases[] = {
      {false, false, 0, {false, true, false, false}},
      {true, false, 0, {false, false, true, false}},
      {false, true, 4, {false, false, false, true}},
      {true, true, 4, {false, false, true, true}},
      // A section whose highest class is 0 leaves the cyan lamp dark.
      {false, true, 0, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.objects << c.counts << c.lmax);
    test::RefSession s;
    s.image = true;
    s.line = "Image cm";
    s.xmax = 4;
    s.ymax = 2;
    s.phaseColour[0] = 255;
    s.pixels.assign(8, {0, 0, 255});
    s.map.assign(8, 0);
    s.objects = c.objects;
    // The object count is set even when the objects flag is off. The flag alone decides whether
    // objects are read.
    s.niobj = 1;
    // Object rows are niobj + 2 = 3, each of 26 columns, matching TabObjets rows 1 to niobj + 2
    // and columns 0 to 25.
    s.obj.assign(3 * 26, 1.0);
    for (auto& row : s.tab) row = {-1, 0, 0, 0, 0};
    s.intercepts = c.counts;
    s.n = 0;
    s.pas = 90;
    s.interligne = 1;
    s.lmax = c.lmax;
    s.rows = 1;
    const QString path = Path("lamps.zel");
    std::string bytes = test::RefWrite(s);
    WriteBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    // The reset puts the lamps back to red only before each case, so each expected set stands on
    // its own.
    ResetAllState();
    FeuxPrincipaux(true, false, false, false);
    ASSERT_TRUE(ChargeSession(path));
    EXPECT_EQ(MainLamps(), c.expected);
    // The buttons follow whether the file holds counts, not CSDLmax. In the last case they are on
    // while cyan stays dark.
    EXPECT_EQ(DefaultSessionWindows().values.interceptButtons, c.counts);
  }
}

// The windows are called in the order of the reading, each at the moment its
// handlers can run safely.
class SpyWindows : public SessionSettingsStore {
 public:
  QStringList calls;
  bool recompute = false;
  // Starts true, so a false result proves applyObjects ran while ObjetsOK was still off.
  bool objetsDuringObjects = true;
  // Starts at -1 so that a check against 0 also proves applyIntercepts was called.
  int32_t csdDuringIntercepts = -1;
  void closeWindows() override { calls << "close"; }
  void selectUnit(int i) override {
    calls << "unit";
    SessionSettingsStore::selectUnit(i);
  }
  void applyImage(const SessionSettings& s) override {
    calls << "image";
    SessionSettingsStore::applyImage(s);
  }
  void showImage() override { calls << "show"; }
  void applyObjects(const SessionSettings& s) override {
    calls << "objects";
    objetsDuringObjects = ObjetsOK;
    SessionSettingsStore::applyObjects(s);
  }
  void objectsLoaded() override { calls << "objectsLoaded"; }
  void clearIntercepts() override { calls << "clearIntercepts"; }
  void applyIntercepts(const SessionSettings& s) override {
    calls << "intercepts";
    csdDuringIntercepts = CSDLmax;
    SessionSettingsStore::applyIntercepts(s);
  }
  void interceptsLoaded(const SessionSettings&) override { calls << "interceptsLoaded"; }
  void complete(const SessionSettings& s, bool r) override {
    calls << "complete";
    recompute = r;
    SessionSettingsStore::complete(s, r);
  }
};

// Two older tags with different object column counts: RefColumns gives 24 for one and 25 for the
// other, and only the 24-column file asks for the modal fractions to be recomputed.
TEST_F(SessionFiles, ReadingCallsTheWindowsInOrderAndOldFilesRecomputeModalFractions) {
  for (const char* tag : {"ZEL 2002", "ZEL 2002 06"}) {
    SCOPED_TRACE(tag);
    test::RefSession s;
    s.tag = tag;
    s.image = true;
    s.line = "Image px";
    s.xmax = 3;
    s.ymax = 2;
    s.phaseColour[0] = 0;
    s.pixels.assign(6, {0, 0, 0});
    s.map.assign(6, 1);
    s.objects = true;
    s.niobj = 1;
    s.codeMode = 1;
    s.boundary = 1;
    for (auto& row : s.tab) row = {-1, 0, 0, 0, 0};
    s.tab[0] = {0, 0, 4, 1, 2};
    // Three object rows (niobj + 2) of as many columns as the tag stores, every value 2.0.
    s.obj.assign(3 * size_t(test::RefColumns(tag)), 2.0);
    s.intercepts = true;
    s.pas = 60;
    s.interligne = 4;
    // A frame of 6 pixels is the whole 3 x 2 image, which is why chkTrame is expected off.
    s.npixCadre = 6;
    s.classWidth = 24;
    s.lmax = 2;
    s.rows = 1;
    const QString path = Path("order.zel");
    std::string bytes = test::RefWrite(s);
    WriteBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    ResetAllState();
    SpyWindows spy;
    // The reading talks to the spy instead of the default windows. The pointer is cleared right
    // after, so no later code reaches this local object.
    SetSessionWindows(&spy);
    // The scale bar keeps its text when the line holds no length.
    spy.values.TextEch = QStringLiteral("3");
    ASSERT_TRUE(ChargeSession(path));
    SetSessionWindows(nullptr);
    EXPECT_EQ(spy.calls, (QStringList{"close", "unit", "image", "show", "objects", "objectsLoaded", "clearIntercepts",
                                      "intercepts", "interceptsLoaded", "complete"}));
    // The objects window settings are applied before ObjetsOK is set; likewise CSDLmax is still 0
    // when the intercept settings are applied.
    EXPECT_FALSE(spy.objetsDuringObjects);
    EXPECT_EQ(spy.csdDuringIntercepts, 0);
    EXPECT_EQ(spy.recompute, test::RefColumns(tag) == 24);
    EXPECT_EQ(spy.values.unite, QStringLiteral("pxl"));
    EXPECT_EQ(spy.values.TextEch, QStringLiteral("3"));
    EXPECT_EQ(spy.values.Check3, true);
    EXPECT_EQ(spy.values.Combo4, 0);
    EXPECT_EQ(spy.values.ComboPasCSD, 13);
    EXPECT_EQ(Interligne, 4);
    EXPECT_EQ(spy.values.ComboC3, 3);
    EXPECT_FALSE(spy.values.chkTrame);  // the counting covered the whole image
    // Object area 4 of 6 pixels plus 2 boundary pixels: 100 %; no pixel of
    // the phase counted, plus the 2 boundary pixels: 33.3 %.
    EXPECT_EQ(spy.values.LabelMode[0], QStringLiteral("100%"));
    EXPECT_EQ(spy.values.LabelObjets[0], QStringLiteral("1"));
    EXPECT_EQ(spy.values.LabelModeI[0], QStringLiteral("33.3%"));
    // Column 25 is absent from both files and reads as 0. Column 24 keeps the file's 2.0 only when
    // the tag stores 25 columns.
    EXPECT_EQ(TabObjets(1, 25), 0.0);
    EXPECT_EQ(TabObjets(1, 24), test::RefColumns(tag) == 25 ? 2.0 : 0.0);
  }
}

// Modal-fraction labels of a masked analysis, from the formula: the mask's
// share of the whole image on its row, the other phases over the image less
// the mask, halves rounded to even, one decimal.
TEST_F(SessionFiles, ModalFractionLabelsOfAMaskedAnalysis) {
  test::RefSession s;
  s.tag = "ZEL 2003 CSD 2020";
  s.image = true;
  s.line = "Image cm";
  s.xmax = 20;
  s.ymax = 10;  // 200 pixels
  s.phaseColour = {1, 2, 3, 16777215, 16777215, 16777215, 16777215, 16777215};
  s.pixels.assign(200, {0, 0, 1});
  s.map.assign(200, 0);
  s.objects = true;
  s.niobj = 2;
  s.codeMode = 102;  // mask on slot C, "grain moy" off
  s.boundary = 0;
  for (auto& row : s.tab) row = {-1, 0, 0, 0, 0};
  s.tab[0] = {0, 1, 25, 1, 9};   // 25 / (200 - 50) = 16.666..% -> 16.7%
  s.tab[1] = {1, 2, 15, 1, 9};   // 15 / 150 = 10%
  s.tab[2] = {2, 3, 50, 0, 0};   // mask: 50 / 200 = 25%
  s.obj.assign(4 * 26, 0.0);
  s.intercepts = true;
  s.n = 2;
  // Nine pixel counts: rows 0 to 8. Slot 8 is 0 in the file, but the reading rebuilds it from rows
  // 0 to NbmaxPhases as 27 + 3 = 30, leaving out the mask's 25.
  s.npix = {27, 3, 25, 0, 0, 0, 0, 0, 0};
  s.pas = 90;
  s.interligne = 1;
  s.npixCadre = 100;  // mask 25 of 100 -> 25%; rows over 75: 36%, 4%
  s.lmax = 1;
  s.rows = 2;
  s.block = true;
  s.tail = "00";
  const QString path = Path("mask.zel");
  std::string bytes = test::RefWrite(s);
  WriteBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
  ASSERT_TRUE(ChargeSession(path));
  const SessionSettings& v = DefaultSessionWindows().values;
  EXPECT_EQ(v.Combo4, 3);
  EXPECT_FALSE(v.Check3);
  EXPECT_FALSE(v.chkPhaseChecked[2]);
  // The highest phase slot is 2, the mask, while the analysed phases stop at slot 1.
  EXPECT_EQ(NomaxPhase, 2);
  EXPECT_EQ(NbmaxPhases, 1);
  EXPECT_EQ(v.LabelMode[0], QStringLiteral("16.7%"));
  EXPECT_EQ(v.LabelMode[1], QStringLiteral("10%"));
  EXPECT_EQ(v.LabelMode[2], QStringLiteral("25%"));
  // The object surface excludes the mask: 200 - 50 = 150. The counting surface is the frame less
  // the mask: 100 - 25 = 75.
  EXPECT_EQ(SurfAnalyse(0), 150.0);
  EXPECT_EQ(v.LabelModeI[0], QStringLiteral("36%"));
  EXPECT_EQ(v.LabelModeI[1], QStringLiteral("4%"));
  EXPECT_EQ(v.LabelModeI[2], QStringLiteral("25%"));
  EXPECT_EQ(SurfAnalyse(1), 75.0);
  EXPECT_EQ(NpixPhase(8), 30.0);
  // The frame of 100 pixels is smaller than the 200-pixel image, so the counting covered only part
  // of it.
  EXPECT_TRUE(v.chkTrame);
}

TEST_F(SessionFiles, EndKeywordAndExportBlock) {
  test::RefSession s = DeuxPixels();
  const QString path = Path("fin.zel");
  // Before each reading the lambda sets the export values to ones the file would not give, so a
  // default or kept value can be told apart.
  auto load = [&](const test::RefSession& f) {
    std::string bytes = test::RefWrite(f);
    WriteBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    ExpGroupe = 0;
    ExpSousPop = 0;
    ExpXi = QStringLiteral("7");
    dialogs.shown.clear();
    return ChargeSession(path);
  };
  // A file ending right after "Fin": the export settings take their defaults.
  ASSERT_TRUE(load(s));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(ExpGroupe, 4);
  EXPECT_EQ(ExpSousPop, 2);
  EXPECT_EQ(ExpXi, QStringLiteral("0"));
  EXPECT_EQ(ExpLegende, QString());
  // No "Fin": the message, and the reading goes on.
  s.fin = false;
  // A missing end keyword still returns true and keeps the image read; only the message tells of
  // the problem.
  ASSERT_TRUE(load(s));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Un probleme est apparu lors du chargement de TAV"));
  EXPECT_EQ(Xmax, 2);
  EXPECT_EQ(ExpGroupe, 4);
  // A division tail that cannot be split gives the default divisions.
  s.fin = true;
  s.block = true;
  s.groupe = 12;
  // The tail is split in two halves: "99" gives Xi 9 and "0312" gives 3 and 12, while the odd
  // length of "777" gives 0 and 0.
  s.tail = "99";
  ASSERT_TRUE(load(s));
  EXPECT_EQ(ExpGroupe, 12);
  EXPECT_EQ(ExpXi, QStringLiteral("9"));
  s.tail = "777";
  ASSERT_TRUE(load(s));
  EXPECT_EQ(ExpXi, QStringLiteral("0"));
  EXPECT_EQ(ExpYi, QStringLiteral("0"));
  // An option outside its list keeps the current setting; the rest of the
  // file is read.
  s.tail = "0312";
  // Groupe 13, moyenne 8 and poids -1 are outside their lists, so the current 0, 5 and 1 stay.
  // Sous-pop 1 and format 3 are accepted.
  s.groupe = 13;
  s.sousPop = 1;
  s.moyenne = 8;
  s.poids = -1;
  s.format = 3;
  ExpMoyenne = 5;
  ExpPoids = 1;
  ASSERT_TRUE(load(s));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Xmax, 2);
  EXPECT_EQ(ExpGroupe, 0);
  EXPECT_EQ(ExpSousPop, 1);
  EXPECT_EQ(ExpFormat, 3);
  EXPECT_EQ(ExpMoyenne, 5);
  EXPECT_EQ(ExpPoids, 1);
  EXPECT_EQ(ExpXi, QStringLiteral("3"));
  EXPECT_EQ(ExpYi, QStringLiteral("12"));
}

// Damaged files: the load-problem message, the progress window hidden, the
// pointer restored, and the current session left exactly as it was.
TEST_F(SessionFiles, DamagedFilesLeaveTheCurrentSessionAsItWas) {
  test::RefSession base;
  base.image = true;
  base.line = "Image cm1";
  base.xmax = 5;
  base.ymax = 2;
  base.phaseColour[0] = 255;
  base.phaseColour[1] = 65280;
  // Five pixels a row. The last column is not stored, so row 0 stores two pairs and row 1 one
  // pair; at 7 bytes a pair that makes the 21 bytes of image rows.
  base.pixels = {{0, 0, 255}, {0, 0, 255}, {0, 255, 0}, {0, 255, 0}, {9, 9, 9},
                 {1, 1, 1},   {1, 1, 1},   {1, 1, 1},   {1, 1, 1},   {1, 1, 1}};
  base.map.assign(10, 3);
  base.objects = true;
  base.niobj = 1;
  for (auto& row : base.tab) row = {-1, 0, 0, 0, 0};
  base.tab[0] = {0, 255, 3, 1, 0};
  base.obj.assign(3 * 26, 1.5);
  base.intercepts = true;
  base.n = 1;
  base.pas = 90;
  base.interligne = 1;
  base.lmax = 2;
  base.rows = 2;
  base.block = true;
  base.tail = "0000";
  const std::string good = test::RefWrite(base);
  // Offsets into the good file: its first image pair, and its Xmax field.
  const size_t rows = kPremierePaire, xmaxAt = kXmaxAt;

  struct Case {
    const char* name;
    std::string bytes;
  };
  auto with = [&](auto change) {
    test::RefSession s = base;
    change(s);
    return test::RefWrite(s);
  };
  // Overwrites one int32 at the given offset in the host byte order, leaving the rest of the good
  // file intact. rows + 3 is the run of the first image pair; rows + 21 + 4 is the run of the
  // first 8-byte map pair.
  auto patched = [&](size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  std::vector<Case> cases = {
      {"truncated in the image rows", good.substr(0, rows + 10)},
      {"truncated in the map rows", good.substr(0, rows + 21 + 12)},
      {"run 0", patched(rows + 3, 0)},
      {"negative run in the map", patched(rows + 21 + 4, -5)},
      {"Xmax 0", patched(xmaxAt, 0)},
      {"Ymax -1", patched(xmaxAt + 4, -1)},
      {"image side too large", patched(xmaxAt, 2000000)},
      {"CodeMode 309", with([](test::RefSession& s) { s.codeMode = 309; })},
      {"CodeMode 150", with([](test::RefSession& s) { s.codeMode = 150; })},
      {"PasAngle 0", with([](test::RefSession& s) { s.pas = 0; })},
      {"PasAngle 200", with([](test::RefSession& s) { s.pas = 200; })},
      {"CSDLmax 129", with([](test::RefSession& s) { s.lmax = 129; })},
      {"CSDLmax -1", with([](test::RefSession& s) { s.lmax = -1; })},
      {"NomaxPhase 8", with([](test::RefSession& s) { s.n = 8; })},
      {"filter code 7", with([](test::RefSession& s) { s.filter = 7; })},
      {"class width NaN", with([](test::RefSession& s) { s.classWidth = std::nan(""); })},
      {"class width code 30", with([](test::RefSession& s) { s.classWidth = 30; })},
      {"scan-line spacing 0", with([](test::RefSession& s) { s.interligne = 0; })},
      {"phase slot 12", with([](test::RefSession& s) { s.tab[1][0] = 12; })},
      {"negative object count", with([](test::RefSession& s) { s.niobj = -4; })},
      {"object count beyond the file", with([](test::RefSession& s) { s.niobj = 1000000; })},
      {"objects without image", with([](test::RefSession& s) { s.image = false; })},
      {"intercept tables cut", good.substr(0, good.size() - 94 - 32 - 8)},
      // 40 bytes after the tables' start: as long as 2 empty angles and "Fin".
      {"intercept tables cut to an empty layout", good.substr(0, good.size() - 94 - 2 * (4 + 2 * 28) + 40)},
  };

  {
    // The undamaged file must decode, so each case below fails only through its own change.
    SessionData d;
    ASSERT_EQ(DecodeSession(QByteArray(good.data(), qsizetype(good.size())), d).status, SessionStatus::Ok);
  }
  // A session in memory before each damaged file.
  test::BuildState({7, 4, 2, -1, 3, true, 20, 5, 31});
  const QString current = Path("current.zel");
  ASSERT_TRUE(SauveSession(current));
  ASSERT_TRUE(ChargeSession(current));
  const Snapshot s0 = Snapshot::Take();
  const Lamps lamps0 = MainLamps();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path("damaged.zel");
    WriteBytes(path, QByteArray(c.bytes.data(), qsizetype(c.bytes.size())));
    dialogs.shown.clear();
    // Every case fails with the same information box. The lamps, sizes, tables and settings must
    // be those of the snapshot.
    EXPECT_FALSE(ChargeSession(path));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Un probleme est apparu lors du chargement de TAV"));
    EXPECT_EQ(dialogs.shown[0].style, int(vbInformation));
    EXPECT_FALSE(ProgressWindowState().visible);
    EXPECT_FALSE(services.busy);
    EXPECT_EQ(MainLamps(), lamps0);
    EXPECT_EQ(Xmax, s0.xmax);
    EXPECT_EQ(niobj, s0.niobj);
    EXPECT_EQ(CSDLmax, s0.csdlmax);
    EXPECT_EQ(Image, s0.image);
    EXPECT_EQ(TabPhases, s0.phases);
    EXPECT_EQ(HistoInter, s0.histo);
    EXPECT_EQ(DefaultSessionWindows().values.txtTitre, s0.settings.txtTitre);
  }

  // From a fresh start the red lamp stays lit.
  ResetAllState();
  FeuxPrincipaux(true, false, false, false);
  const QString path = Path("damaged.zel");
  WriteBytes(path, QByteArray(cases[2].bytes.data(), qsizetype(cases[2].bytes.size())));
  EXPECT_FALSE(ChargeSession(path));
  EXPECT_EQ(MainLamps(), (Lamps{true, false, false, false}));
  EXPECT_EQ(Xmax, 0);
}

TEST_F(SessionFiles, FilesThatAreNotSessionsOrCannotBeOpened) {
  const QString path = Path("autre.zel");
  // A header of 32 bytes whose tag is not one the reader accepts: the reader answers with the
  // critical "not a ZEL file" box, not the load-problem box.
  WriteBytes(path, QByteArray("ZEL 1999") + QByteArray(24, ' ') + QByteArray(100, 'x'));
  EXPECT_FALSE(ChargeSession(path));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Ceci n'est pas un fichier ZEL"));
  EXPECT_EQ(dialogs.shown[0].style, int(vbCritical));
  dialogs.shown.clear();
  // English is switched on so the open-failure text is checked in English; the text only needs to
  // start with it.
  SetAnglais(true);
  EXPECT_FALSE(ChargeSession(Path("absent.zel")));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("The ZEL file cannot be opened:")));
  EXPECT_FALSE(ProgressWindowState().visible);
  EXPECT_FALSE(services.busy);
  EXPECT_EQ(MainLamps(), (Lamps{true, false, false, false}));
}

// A few kilobytes can describe a huge image, one run a row: beyond the pixel
// limit of every image the program takes in, it is refused before anything
// is allocated, with a message, and the current session stays.
TEST_F(SessionFiles, AnImageBeyondThePixelLimitIsRefusedBeforeItIsAllocated) {
  test::RefSession s = DeuxPixels();
  const std::string small = test::RefWrite(s);
  const size_t rows = kPremierePaire;
  // Keeps the header of the small file up to its first pair and patches in the new sizes. It adds
  // one image pair and one map pair per row, each with run w - 1, which covers every stored
  // column. The small file's 15 bytes of pairs are then skipped and the rest appended.
  auto huge = [&](int32_t w, int32_t h) {
    std::string b = small.substr(0, rows);
    std::memcpy(b.data() + kXmaxAt, &w, 4);
    std::memcpy(b.data() + kXmaxAt + 4, &h, 4);
    const int32_t run = w - 1, value = 0;
    for (int y = 0; y < h; ++y) b += std::string("\1\2\3", 3) + std::string(reinterpret_cast<const char*>(&run), 4);
    for (int y = 0; y < h; ++y)
      b += std::string(reinterpret_cast<const char*>(&value), 4) + std::string(reinterpret_cast<const char*>(&run), 4);
    return b + small.substr(rows + 15);
  };
  test::BuildState({7, 4, 2, -1, 3, true, 20, 5, 41});
  ASSERT_TRUE(SauveSession(Path("current.zel")));
  ASSERT_TRUE(ChargeSession(Path("current.zel")));
  const Snapshot s0 = Snapshot::Take();
  // 1000000 x 130 = 130000000 pixels, above the limit of 67108864, yet the file is about 784 + 130
  // x 15 bytes plus the tail, under 4000.
  const std::string bytes = huge(1000000, 130);
  EXPECT_LT(bytes.size(), 4000u);
  WriteBytes(Path("huge.zel"), QByteArray(bytes.data(), qsizetype(bytes.size())));
  dialogs.shown.clear();
  EXPECT_FALSE(ChargeSession(Path("huge.zel")));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            QStringLiteral("Image trop grande : 1000000 x 130 pixels (au plus 67108864 pixels)"));
  EXPECT_EQ(Xmax, s0.xmax);
  EXPECT_EQ(Image, s0.image);
  EXPECT_FALSE(ProgressWindowState().visible);

  // Two small files found to load hundreds of megabytes: a whole row in one
  // run pair, and a one-column image, whose rows store no pair at all.
  const struct {
    const char* fichier;
    const char* message;
  } reproducers[] = {
      {"workfiles/fixtures/runs_1000000x130.zel", "Image trop grande : 1000000 x 130 pixels (au plus 67108864 pixels)"},
      {"workfiles/fixtures/column_1x1000000.zel", "Un probleme est apparu lors du chargement de TAV"},
  };
  const Lamps lamps0 = MainLamps();
  for (const auto& r : reproducers) {
    SCOPED_TRACE(r.fichier);
    WriteBytes(Path("reproducer.zel"), test::Fixture(r.fichier));
    dialogs.shown.clear();
    EXPECT_FALSE(ChargeSession(Path("reproducer.zel")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QString::fromLatin1(r.message));
    EXPECT_EQ(Xmax, s0.xmax);
    EXPECT_EQ(Ymax, s0.ymax);
    EXPECT_EQ(Image, s0.image);
    EXPECT_EQ(Carte, s0.carte);
    EXPECT_EQ(niobj, s0.niobj);
    EXPECT_EQ(HistoInter, s0.histo);
    EXPECT_EQ(MainLamps(), lamps0);
    EXPECT_FALSE(ProgressWindowState().visible);
  }
  // A one-column image the file can back is still read.
  test::RefSession colonne = DeuxPixels();
  colonne.xmax = 1;
  colonne.pixels.assign(1, {1, 2, 3});
  colonne.map.assign(1, 0);
  const std::string petite = test::RefWrite(colonne);
  WriteBytes(Path("colonne.zel"), QByteArray(petite.data(), qsizetype(petite.size())));
  EXPECT_TRUE(ChargeSession(Path("colonne.zel")));
  EXPECT_EQ(Xmax, 1);
  EXPECT_EQ(Ymax, 1);

  // The same layout within the limit is read.
  const std::string fits = huge(8000, 100);
  WriteBytes(Path("fits.zel"), QByteArray(fits.data(), qsizetype(fits.size())));
  EXPECT_TRUE(ChargeSession(Path("fits.zel")));
  EXPECT_EQ(Xmax, 8000);
  EXPECT_EQ(Image(7999, 99), (Pixel24{1, 2, 3}));
}

// Files of older versions through the whole reading: margins of the oldest
// files go to the margin boxes, later ones set them to 0; columns the file
// does not hold are 0; the export block is optional.
TEST_F(SessionFiles, OlderVersionsThroughTheWholeReading) {
  struct Case {
    const char* tag;
    const char* topMargin;
    double col24, col25;
  } cases[] = {{"ZEL 2000", "1", 0, 0},         {"ZEL 2000 c", "1", 0, 0},     {"ZEL 2000 d", "0", 0, 0},
               {"ZEL 2002", "0", 0, 0},         {"ZEL 2002 06", "0", -1, 0},   {"ZEL 2003 CSD", "0", -1, 0},
               {"ZEL 2003 CSD 2020", "0", -1, -1}};
  // The seed grows with each tag, so every version gets different example contents.
  unsigned seed = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    test::RefSession s = test::RefExample(c.tag, seed++);
    const int V = test::RefVersion(c.tag), C = test::RefColumns(c.tag);
    std::string bytes = test::RefWrite(s);
    const QString path = Path("ancien.zel");
    WriteBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    ResetAllState();
    dialogs.shown.clear();
    ASSERT_TRUE(ChargeSession(path));
    EXPECT_TRUE(dialogs.shown.empty());
    const SessionSettings& v = DefaultSessionWindows().values;
    EXPECT_EQ(v.Label33, QString::number(V));
    EXPECT_EQ(v.unite, QString::fromUtf8("\u00B5m"));
    EXPECT_EQ(v.TextEch, QStringLiteral("0.25"));
    // The top margin of the two oldest tags goes to the box as 1; from "ZEL 2000 d" on the box
    // reads 0.
    EXPECT_EQ(v.marges[0], QString::fromLatin1(c.topMargin));
    EXPECT_EQ(v.Combo4, V >= 5 ? 3 : 0);
    EXPECT_EQ(ExtImage, QStringLiteral("tif"));
    // Red is 255 in the colour of phase A.
    EXPECT_EQ(PalettePhases(0), (Pixel24{0, 0, 255}));
    for (int i = 1; i <= 4; ++i) {
      // Row i of the file starts at (i - 1) x C. With C = 24 and i = 2, column 23 is element 47.
      // Column 24 comes from the file from "ZEL 2002 06" on, column 25 only from the newest tag.
      EXPECT_EQ(TabObjets(i, 23), s.obj[size_t((i - 1) * C + 23)]);
      EXPECT_EQ(TabObjets(i, 24), c.col24 < 0 ? s.obj[size_t((i - 1) * C + 24)] : 0.0);
      EXPECT_EQ(TabObjets(i, 25), c.col25 < 0 ? s.obj[size_t((i - 1) * C + 25)] : 0.0);
    }
    // Version 1 stores nine pixel counts; the total is rebuilt from the rows.
    double total = 0;
    for (int q = 0; q <= NbmaxPhases; ++q) total += s.npix[size_t(q)];
    EXPECT_EQ(NpixPhase(8), total);
    // Files from version 5 on carry the export block with groupe 11; older ones fall back to the
    // default 4.
    EXPECT_EQ(ExpGroupe, V >= 5 ? 11 : 4);
    EXPECT_EQ(MainLamps(), (Lamps{false, false, true, true}));
  }
}

}  // namespace
}  // namespace zel
