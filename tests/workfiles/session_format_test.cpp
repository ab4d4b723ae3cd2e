// The bytes of written session files, the field rules, and files of every
// version built from the field tables.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <cstring>

#include "common/test_env.h"
#include "session_reference.h"
#include "session_state.h"
#include "shared/state.h"
#include "workfiles/session_format.h"
#include "workfiles/session_writer.h"

namespace zel {
namespace {

using test::RefParse;
using test::RefSession;

// A failed open adds a test failure and gives an empty string.
std::string ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

// The four bytes of v in host byte order, as the byte checks below compare them with the file.
std::string Le32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// The three bytes of a pixel in blue, green, red order, as the image runs store them.
std::string Pix(Pixel24 p) { return std::string{char(p.b), char(p.g), char(p.r)}; }

// Bitwise comparison: unlike ==, a NaN equals itself and 0.0 differs from -0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The reference parser's byte triple, taken in the member order of Pixel24.
Pixel24 Px(const std::array<uint8_t, 3>& p) { return Pixel24{p[0], p[1], p[2]}; }

class SessionBytes : public test::AppTest {
 protected:
  // Five distinct colours, so each run in the image section can be told apart.
  const Pixel24 A{10, 20, 30}, B{40, 50, 60}, Cc{70, 80, 90}, D{100, 110, 120}, E{130, 140, 150};

  // The 5 x 2 image with rows A A B C D / E E E E E, map 0, phase A defined,
  // unit cm, scale bar "1".
  void FiveByTwo() {
    Xmax = 5;
    Ymax = 2;
    // Image and map span the padded width, columns 0 to Xpad - 1, with the columns past Xmax left
    // white and 0.
    Xpad = PaddedWidth(5);
    Image.redim(0, Xpad - 1, 0, 1, kWhite);
    Carte.redim(0, Xpad - 1, 0, 1, 0);
    const Pixel24 row0[5] = {A, A, B, Cc, D};
    for (int x = 0; x < 5; ++x) {
      Image(x, 0) = row0[x];
      Image(x, 1) = E;
    }
    PalettePhases(0) = A;
    // With both at 0 the counts hold a single phase row, so r.n is 0 and r.rows is 1.
    NomaxPhase = NbmaxPhases = 0;
    SessionSettings& s = DefaultSessionWindows().values;
    s.unite = QStringLiteral("cm");
    s.TextEch = QStringLiteral("1");
    s.chkPhaseEnabled[0] = true;
    s.txtPhase[0] = QStringLiteral("quartz");
  }
  // Intercept counts at 0 and 90 degrees, classes 0..3.
  void Counts() {
    // A step of 90 gives the two angles 0 and 90, the "two angles" counted in the expected size.
    PasAngle = 90;
    CSDLmax = 3;
    NpixPhase(0) = 7;
    NpixCadre = 10;
    for (int k : {0, 90}) {
      // 2 + k gives 2 and 92, the values r.nbl must hold.
      NbLignes(k) = 2 + k;
      NInter(0, k) = 1.5 + k;
      EcartInter(0, k) = 0.25;
      // 10 * c + k gives 0, 10, 20, 30 at angle 0 and 90, 100, 110, 120 at angle 90, in the order
      // r.hist reads them.
      for (int c = 0; c <= 3; ++c) HistoInter(0, k, c) = 10 * c + k;
    }
  }
  std::string Save() {
    // Every save writes the same s.zel in a fresh temporary folder and returns the whole file.
    QString path = test::TempDir() + QStringLiteral("/s.zel");
    EXPECT_TRUE(SauveSession(path));
    return ReadAll(path);
  }
};

TEST_F(SessionBytes, InterceptsOnlyFiveByTwoIsTheDocumentedFile) {
  FiveByTwo();
  Counts();
  std::string f = Save();

  // Header 32; image section 32+32+256+4+4+8+128+8*(32+4), four image pairs
  // of 7 bytes, two map pairs of 8, margins and axis 32+4+8+4; intercepts
  // 32+2+4+2+2+4+8+8+4+16 and two angles of 4 + one row of 16 + 4*4; "Fin";
  // export block 32+8+8+5*2+32 and two digits for each division index.
  const size_t image = 32 + 32 + 256 + 4 + 4 + 8 + 128 + 8 * 36 + 4 * 7 + 2 * 8 + 48;
  // 82 bytes of fixed intercept fields, then per angle 4 for the line count, 16 for the one phase
  // row and 16 for classes 0 to 3: 82 + 72 = 154.
  const size_t intercepts = 32 + 2 + 4 + 2 + 2 + 4 + 8 + 8 + 4 + 16 + 2 * (4 + 16 + 16);
  const size_t block = 32 + 16 + 10 + 32 + 4;
  // With image 844, intercepts 154 and block 94: 32 + 844 + 154 + 32 + 94 = 1156.
  ASSERT_EQ(32 + image + intercepts + 32 + block, 1156u);
  ASSERT_EQ(f.size(), 1156u);

  // The header tag is padded with spaces to a 32-byte field.
  EXPECT_EQ(f.substr(0, 32), "ZEL 2003 CSD 2020" + std::string(15, ' '));
  // The unit code and the scale text share one 32-byte line.
  EXPECT_EQ(f.substr(32, 32), "Image cm1" + std::string(23, ' '));
  // Offset of the first image run: header, "Image" line, then the fixed image fields before the
  // pairs.
  const size_t rows = 32 + 32 + 32 + 256 + 4 + 4 + 8 + 128 + 8 * 36;
  // Runs cover only the first Xmax - 1 = 4 columns of each row: row 0 gives A twice, B once, Cc
  // once, and row 1 gives E four times; D in the last column is never written.
  EXPECT_EQ(f.substr(rows, 28), Pix(A) + Le32(2) + Pix(B) + Le32(1) + Pix(Cc) + Le32(1) + Pix(E) + Le32(4));
  // The map is written as value and count pairs of four bytes each: 0 over 4 columns for each row.
  EXPECT_EQ(f.substr(rows + 28, 16), Le32(0) + Le32(4) + Le32(0) + Le32(4));
  EXPECT_EQ(f.substr(32 + image, 32), "Intercepts" + std::string(22, ' '));
  // "Fin" sits just before the export block, which ends the file.
  EXPECT_EQ(f.substr(f.size() - block - 32, 32), "Fin" + std::string(29, ' '));
  EXPECT_EQ(f.substr(f.size() - 4), "0000");

  size_t end = 0;
  bool ok = false;
  RefSession r = RefParse(f, end, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(end, f.size());
  EXPECT_EQ(r.phaseName[0], "quartz");
  // For A{10, 20, 30} the colour integer is 30 + 256 * 20 + 65536 * 10.
  EXPECT_EQ(r.phaseColour[0], 30 + 256 * 20 + 65536 * 10);
  EXPECT_EQ(r.phaseColour[1], 16777215);
  // The run pairs paint the last column with the one before it.
  const std::array<uint8_t, 3> c{70, 80, 90};
  EXPECT_EQ(r.pixels[3], c);
  EXPECT_EQ(r.pixels[4], c);
  EXPECT_EQ(r.n, 0);
  EXPECT_EQ(r.npix[0], 7);
  EXPECT_EQ(r.pas, 90);
  EXPECT_EQ(r.lmax, 3);
  // One row per angle, NbmaxPhases + 1.
  EXPECT_EQ(r.rows, 1);
  EXPECT_EQ(r.nbl, (std::vector<int32_t>{2, 92}));
  EXPECT_EQ(r.hist, (std::vector<int32_t>{0, 10, 20, 30, 90, 100, 110, 120}));
  EXPECT_EQ(r.tail, "0000");
}

TEST_F(SessionBytes, TwoObjectsWithoutCountsGiveAnInertieSectionOf1088Bytes) {
  FiveByTwo();
  niobj = 2;
  // Rows 1 to 4, that is niobj + 2, are filled, matching the four object rows counted in the
  // section size.
  for (int i = 1; i <= 4; ++i)
    for (int c = 0; c <= 25; ++c) TabObjets(i, c) = i * 100 + c;
  std::string f = Save();
  size_t start = f.find("Inertie" + std::string(25, ' '));
  size_t fin = f.find("Fin" + std::string(29, ' '));
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(fin, std::string::npos);
  // 52 bytes of fixed fields, 180 for 45 integers and 832 for 4 rows of 26 doubles, plus 24: 1088.
  EXPECT_EQ(fin - start, size_t(32 + 4 + 8 + 4 + 4 + 45 * 4 + 4 * 26 * 8 + 24));
  EXPECT_EQ(fin - start, 1088u);
  // With CSDLmax 0 no intercepts section is written.
  EXPECT_EQ(f.find("Intercepts"), std::string::npos);
}

// Written files of several analyses, parsed by the reference parser: every
// byte is consumed and every value is the one in memory.
TEST_F(SessionBytes, WrittenFilesParseToTheirEndWithTheValuesInMemory) {
  struct Case {
    const char* name;
    test::Scenario sc;
  };
  const Case cases[] = {
      {"objects and counts", {7, 4, 2, -1, 3, true, 20, 5, 1}},
      {"objects only", {9, 3, 3, -1, 5, false, 20, 5, 2}},
      {"counts only", {6, 5, 1, -1, 0, true, 9, 12, 3}},
      {"mask", {8, 6, 4, 3, 4, true, 45, 128, 4}},
      {"one pixel wide", {1, 3, 1, -1, 1, true, 180, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllState();
    test::BuildState(c.sc);
    if (c.sc.lmax == 0) CSDLmax = 1;  // a section needs a count
    std::string f = Save();
    size_t end = 0;
    bool ok = false;
    RefSession r = RefParse(f, end, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(end, f.size());
    EXPECT_EQ(r.tag, "ZEL 2003 CSD 2020");
    EXPECT_EQ(r.line, "Image mm2.5" + std::string(21, ' '));
    EXPECT_EQ(r.title, DefaultSessionWindows().values.txtTitre.toLatin1().toStdString());
    EXPECT_EQ(r.path, "/data/lames/roche.bmp");
    EXPECT_EQ(r.xmax, Xmax);
    EXPECT_EQ(r.width, 12.5);
    EXPECT_EQ(r.margins, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(r.axisFlag, 1);
    EXPECT_EQ(r.axisAngle, -12.25);
    EXPECT_EQ(r.axisY, 1);
    // Only columns up to Xmax - 2 are compared, since the last column is read back from the one
    // before it; with Xmax 1 no pixel is compared.
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax - 1; ++x) {
        EXPECT_EQ(Px(r.pixels[size_t(y * Xmax + x)]), Image(x, y));
        EXPECT_EQ(r.map[size_t(y * Xmax + x)], Carte(x, y));
      }
    // The objects section is present exactly when niobj is positive.
    EXPECT_EQ(r.objects, niobj > 0);
    if (niobj > 0) {
      EXPECT_EQ(r.niobj, niobj);
      // A mask slot packs to 200 + slot; without one the code is 1.
      EXPECT_EQ(r.codeMode, c.sc.mask >= 0 ? 200 + c.sc.mask : 1);
      EXPECT_EQ(r.boundary, 1);
      // Each object row is compared bit for bit, including the two rows past niobj.
      for (int i = 1; i <= niobj + 2; ++i)
        for (int col = 0; col <= 25; ++col)
          EXPECT_TRUE(SameBits(r.obj[size_t((i - 1) * 26 + col)], TabObjets(i, col))) << i << "," << col;
      EXPECT_EQ(r.tab[2][4], TabPhases(2, 5));
      EXPECT_EQ(r.csdSampling, 3);
      EXPECT_EQ(r.classMax, 7.25);
    }
    // The intercepts section is present exactly when CSDLmax is positive.
    EXPECT_EQ(r.intercepts, CSDLmax > 0);
    if (CSDLmax > 0) {
      EXPECT_EQ(r.n, NomaxPhase);
      EXPECT_EQ(r.pas, PasAngle);
      EXPECT_EQ(r.interligne, 3);
      EXPECT_EQ(r.filter, 1.0);
      EXPECT_EQ(r.classWidth, 6.0);
      EXPECT_EQ(r.classMinI, 1.5);
      // The rows per angle are those a reader rebuilds from the phases.
      EXPECT_EQ(r.rows, NbmaxPhases + 1);
      int a = 0;
      // a numbers the angles 0, PasAngle, ... below 180; the histogram index picks the last class,
      // CSDLmax, of each row.
      for (int k = 0; k <= 179; k += PasAngle, ++a) {
        EXPECT_EQ(r.nbl[size_t(a)], NbLignes(k));
        for (int q = 0; q < r.rows; ++q) {
          EXPECT_EQ(r.ni[size_t(a * r.rows + q)], NInter(q, k));
          EXPECT_EQ(r.hist[size_t((a * r.rows + q) * (CSDLmax + 1) + CSDLmax)], HistoInter(q, k, CSDLmax));
        }
      }
    }
    EXPECT_TRUE(r.fin);
    EXPECT_TRUE(r.block);
    EXPECT_EQ(r.dir, 135.5);
    EXPECT_EQ(r.groupe, 8);
    EXPECT_EQ(r.legend, "E");
    // The tail "0317" splits into the division indices "3" and "17".
    EXPECT_EQ(r.tail, "0317");
  }
}

// A phase left unticked before the counts: the writer still writes the rows
// that a reader rebuilds, the missing one empty.
TEST_F(SessionBytes, WriterWritesTheRowsAReaderRebuilds) {
  test::BuildState({7, 4, 3, -1, 0, true, 60, 2, 9});
  NbmaxPhases = 1;  // the counts cover two of the three defined phases
  std::string f = Save();
  size_t end = 0;
  bool ok = false;
  RefSession r = RefParse(f, end, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(end, f.size());
  // Three rows per angle although NbmaxPhases is 1: the writer follows the defined phases, as a
  // reader rebuilds them.
  EXPECT_EQ(r.rows, 3);
  for (int a = 0; a < 3; ++a) {
    // A step of 60 gives the angles 0, 60 and 120, so the row index is a * 3 + q.
    EXPECT_EQ(r.ni[size_t(a * 3 + 1)], NInter(1, a * 60));
    EXPECT_EQ(r.ni[size_t(a * 3 + 2)], 0.0);
  }
}

TEST(SessionFields, TextRule) {
  struct Case {
    QByteArray field;
    QString text;
  } cases[] = {
      {"quartz" + QByteArray(26, ' '), "quartz"},
      {QByteArray(32, ' '), ""},
      {"a   b" + QByteArray(27, ' '), "a"},
      {"grain  fin" + QByteArray(22, ' '), "grain  fin"},
      {QByteArray(31, 'x') + ' ', QString(31, 'x') + ' '},
      {QByteArray(30, 'x') + "  ", QString(30, 'x') + "  "},
      {"\xB5m" + QByteArray(30, ' '), QString::fromUtf8("\u00B5m")},
  };
  // A run of three spaces ends the text, while shorter runs, even trailing ones, are kept; an
  // all-blank field gives an empty string, and bytes are read as Latin-1, so 0xB5 becomes µ.
  for (const auto& c : cases) EXPECT_EQ(SessionTextValue(c.field), c.text) << c.field.constData();
  // The writer cuts text to the field width and pads it with spaces in Latin-1: 40 characters
  // become 32, and µm becomes 0xB5, 'm' and two spaces.
  EXPECT_EQ(SessionTextField(QString(40, 'y'), 32), QByteArray(32, 'y'));
  EXPECT_EQ(SessionTextField(QString::fromUtf8("\u00B5m"), 4), QByteArray("\xB5m  "));
}

TEST(SessionFields, UnitCodesCodeModeColoursAndDivisions) {
  const char* units[] = {"\xB5m", "mm", "cm", "dm", "m ", "hm", "km", "px", "dp"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(SessionUnitIndex(QByteArray("Image ") + units[i]), i);
  // A blank unit code reads as index 2, the same as "cm"; an unknown code or a line that is not an
  // "Image" line gives -1.
  EXPECT_EQ(SessionUnitIndex("Image   "), 2);
  EXPECT_EQ(SessionUnitIndex("Image xx"), -1);
  EXPECT_EQ(SessionUnitIndex("Inertie "), -1);
  // Codes are cut or padded to two bytes: "m" becomes "m ", and "pxl" and "dpi" become "px" and
  // "dp".
  EXPECT_EQ(SessionUnitCode("m"), QByteArray("m "));
  EXPECT_EQ(SessionUnitCode("pxl"), QByteArray("px"));
  EXPECT_EQ(SessionUnitCode("dpi"), QByteArray("dp"));

  struct Cm {
    int32_t code;
    bool valid;
    int mask;
    bool moy;
  } cms[] = {{0, true, -1, false}, {1, true, -1, true},   {57, true, -1, false}, {-3, true, -1, false},
             {100, true, 0, false}, {203, true, 3, true}, {107, true, 7, false}, {108, false, -1, false},
             {199, false, -1, false}, {309, false, -1, true}};
  // Codes 100 to 107 give mask slot code - 100 and 203 gives slot 3 with the grain flag; among the
  // codes below 100, negative ones included, only 1 sets the flag; 108, 199 and 309 are rejected.
  for (const auto& c : cms) {
    CodeModeValue v = UnpackCodeMode(c.code);
    EXPECT_EQ(v.valid, c.valid) << c.code;
    if (c.valid) {
      EXPECT_EQ(v.maskSlot, c.mask) << c.code;
      EXPECT_EQ(v.grainMoy, c.moy) << c.code;
    }
  }
  EXPECT_EQ(PackCodeMode(true, 3, true), 203);
  EXPECT_EQ(PackCodeMode(true, 0, false), 100);
  // Without a mask the slot is ignored and only the flag counts, packed as 1.
  EXPECT_EQ(PackCodeMode(false, 5, true), 1);

  EXPECT_EQ(SessionColourPixel(255), (Pixel24{0, 0, 255}));
  // The integer splits as 65536 * first + 256 * second + third member; -1 gives black.
  EXPECT_EQ(SessionColourPixel(65536 * 7 + 256 * 8 + 9), (Pixel24{7, 8, 9}));
  EXPECT_EQ(SessionColourPixel(-1), (Pixel24{0, 0, 0}));

  struct Tail {
    QByteArray bytes;
    bool ok;
    const char *xi, *yi;
  } tails[] = {{"12", true, "1", "2"},   {"0317", true, "3", "17"}, {"123", true, "1", "23"},
               {"293", true, "29", "3"}, {"399", false, "", ""},     {"1", false, "", ""},
               {"12345", false, "", ""}, {"1a", false, "", ""},     {"3099", false, "", ""}};
  // Two digits split one and one, four split two and two with leading zeros dropped; three digits
  // split where both parts are accepted, as 123 into 1 and 23 or 293 into 29 and 3; 399 and 3099
  // have no accepted split, and lengths 1 and 5 or non-digits fail.
  for (const auto& t : tails) {
    QString xi, yi;
    EXPECT_EQ(SessionSplitExportTail(t.bytes, xi, yi), t.ok) << t.bytes.constData();
    if (t.ok) {
      EXPECT_EQ(xi, QString::fromLatin1(t.xi));
      EXPECT_EQ(yi, QString::fromLatin1(t.yi));
    }
  }
  // Each index is written as two digits, "1" and "29" giving "0129"; a value that is not a number
  // gives "0000" for the whole tail.
  EXPECT_EQ(SessionExportTail("1", "29"), QByteArray("0129"));
  EXPECT_EQ(SessionExportTail("", "x"), QByteArray("0000"));
}

// Files of every header tag, built by the reference writer from the field
// tables, read with their own layout.
TEST(SessionVersions, EveryTagIsReadWithItsLayout) {
  const char* tags[] = {"ZEL 2000", "ZEL 2000 b", "ZEL 2000 c", "ZEL 2000 d",
                        "ZEL 2002", "ZEL 2002 06", "ZEL 2003 CSD", "ZEL 2003 CSD 2020"};
  unsigned seed = 11;
  for (const char* tag : tags) {
    SCOPED_TRACE(tag);
    RefSession s = test::RefExample(tag, seed++);
    // V is the layout version of the tag and C the number of object columns it stores.
    const int V = test::RefVersion(tag), C = test::RefColumns(tag);
    std::string bytes = test::RefWrite(s);
    size_t end = 0;
    bool ok = false;
    // The reference parser must read the reference writer's bytes to their end before the decoder
    // under test is checked.
    RefSession back = RefParse(bytes, end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(end, bytes.size());

    SessionData d;
    SessionReadResult res = DecodeSession(QByteArray(bytes.data(), qsizetype(bytes.size())), d);
    ASSERT_EQ(res.status, SessionStatus::Ok) << res.detail.toStdString();
    EXPECT_FALSE(res.finMissing);
    EXPECT_EQ(d.version, V);
    EXPECT_EQ(d.columns, C);
    EXPECT_EQ(d.unitIndex, 0);
    EXPECT_EQ(d.scaleText.trimmed(), QStringLiteral("0.25"));
    EXPECT_EQ(d.imagePath, QStringLiteral("C:\\TAV\\lame.tif"));
    // Pixels as stored (colour pairs in V1 and V2), last column as read.
    auto expected = test::RefAsRead(s.pixels, 6, 3);
    auto expectedMap = test::RefAsRead(s.map, 6, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(d.image(x, y), Px(expected[size_t(y * 6 + x)])) << x << "," << y;
        EXPECT_EQ(d.carte(x, y), expectedMap[size_t(y * 6 + x)]);
      }
    // Margins come from the image section from V4 on, from the intercepts before.
    EXPECT_EQ(d.margins, V >= 4 ? (std::array<double, 4>{5, 6, 7, 8}) : (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(d.niobj, 2);
    EXPECT_EQ(d.facteurSurface, V >= 5 ? 0.75 : 1.0);
    EXPECT_EQ(d.codeMode, V >= 5 ? 202 : 0);
    EXPECT_EQ(d.tabPhasesCol5, V >= 5);
    for (int i = 0; i < 9; ++i)
      for (int c = 0; c < (V >= 5 ? 5 : 4); ++c) EXPECT_EQ(d.tabPhases[size_t(i)][size_t(c)], s.tab[size_t(i)][size_t(c)]);
    for (int i = 1; i <= 4; ++i) {
      for (int c = 0; c < C; ++c) EXPECT_EQ(d.object(i, c), s.obj[size_t((i - 1) * C + c)]);
      // Columns past those the version stores read as zero.
      for (int c = C; c <= 25; ++c) EXPECT_EQ(d.object(i, c), 0.0);
    }
    EXPECT_EQ(d.csdSampling, s.csdSampling);
    EXPECT_EQ(d.classMin, s.classMin);
    EXPECT_EQ(d.pasAngle, 30);
    EXPECT_EQ(d.csdLmax, s.lmax);
    EXPECT_EQ(d.classMaxI, s.classMaxI);
    EXPECT_EQ(d.nbmaxPhases, V >= 5 ? 1 : 2);
    EXPECT_EQ(d.nomaxPhase, 2);
    for (int q = 0; q < 9; ++q) EXPECT_EQ(d.npix[size_t(q)], s.npix[size_t(q)]);
    // Tables: V1 every angle, nine rows, 129 classes; later files by the step.
    const int angles = test::RefAngles(s), classes = test::RefClasses(s);
    size_t h = 0;
    ASSERT_EQ(d.angleCount(), angles);
    ASSERT_EQ(d.phaseRows, s.rows);
    ASSERT_EQ(d.tableClasses, classes);
    for (int a = 0; a < angles; ++a) {
      // Version 1 stores every angle, one degree apart; later versions store them by the step of
      // 30.
      EXPECT_EQ(d.angleStep() * a, V == 1 ? a : a * 30);
      EXPECT_EQ(d.nbLignes[size_t(a)], s.nbl[size_t(a)]);
      for (int q = 0; q < s.rows; ++q) {
        EXPECT_EQ(d.nInter[d.row(a, q)], s.ni[size_t(a * s.rows + q)]);
        EXPECT_EQ(d.ecartInter[d.row(a, q)], s.ec[size_t(a * s.rows + q)]);
        // h runs through the reference histogram in angle, row, class order.
        for (int c = 0; c < classes; ++c) EXPECT_EQ(d.hist(a, q, c), s.hist[h++]);
      }
    }
    EXPECT_EQ(d.hasExport, V >= 5);
    // Before version 5 there is no export block and the decoded defaults are kept.
    EXPECT_EQ(d.expGroupe, V >= 5 ? 11 : 4);
    EXPECT_EQ(d.expSousPop, V >= 5 ? 0 : 2);
    EXPECT_EQ(d.expXi, V >= 5 ? QStringLiteral("9") : QStringLiteral("0"));
    EXPECT_EQ(d.expYi, V >= 5 ? QStringLiteral("2") : QStringLiteral("0"));
  }
}

}  // namespace
}  // namespace zel
