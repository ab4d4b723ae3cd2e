#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cmath>

#include "common/test_env.h"
#include "imaging/metafile.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
#include "platform/surface.h"
#include "shared/errors.h"
#include "shared/lang.h"
#include "shared/types.h"
#include "wmf_reader.h"

using namespace zel;
using zel::test::AppTest;
using zel::test::ReadWmf;
using zel::test::WmfFile;
using zel::test::WmfRecord;

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// What an SVG reader sees of the drawing.
struct SvgShape {
  QString kind;  // polygon, polyline, line, text
  std::vector<QPointF> points;
  QString text, style;
};

std::vector<QPointF> parsePoints(const QString& s) {
  std::vector<QPointF> pts;
  const QStringList pairs = s.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& p : pairs) {
    QStringList xy = p.split(QLatin1Char(','));
    if (xy.size() == 2) pts.emplace_back(xy[0].toDouble(), xy[1].toDouble());
  }
  return pts;
}

std::vector<SvgShape> parseSvg(const QByteArray& svg) {
  std::vector<SvgShape> out;
  QXmlStreamReader r(svg);
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = r.name().toString();
    const auto a = r.attributes();
    SvgShape s;
    s.kind = name;
    s.style = a.value(QStringLiteral("style")).toString();
    if (name == QLatin1String("polygon") || name == QLatin1String("polyline")) {
      s.points = parsePoints(a.value(QStringLiteral("points")).toString());
    } else if (name == QLatin1String("line")) {
      s.points = {QPointF(a.value(QStringLiteral("x1")).toDouble(), a.value(QStringLiteral("y1")).toDouble()),
                  QPointF(a.value(QStringLiteral("x2")).toDouble(), a.value(QStringLiteral("y2")).toDouble())};
    } else if (name == QLatin1String("text")) {
      // Placed by its transform: matrix(a b c d e f), (e, f) the anchor.
      QString t = a.value(QStringLiteral("transform")).toString();
      QRegularExpression re(QStringLiteral("matrix\\(([^)]*)\\)"));
      auto m = re.match(t);
      QStringList v = m.captured(1).simplified().split(QLatin1Char(' '));
      double x = a.value(QStringLiteral("x")).toDouble(), y = a.value(QStringLiteral("y")).toDouble();
      if (v.size() == 6) s.points = {QPointF(v[4].toDouble() + x, v[5].toDouble() + y)};
      s.text = r.readElementText().trimmed();
    } else {
      continue;
    }
    out.push_back(s);
  }
  return out;
}

double styleNumber(const QString& style, const QString& key) {
  QRegularExpression re(key + QStringLiteral(":\\s*([0-9.]+)"));
  auto m = re.match(style);
  return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

}  // namespace

class MetafileTest : public AppTest {};

// The figure of a mean tensor: a square marker, a curve of 182 entries, a
// line and a text, saved through the dialog and read back by libwmf.
TEST_F(MetafileTest, AFigureReadsBackInAnIndependentReader) {
  const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
  if (wmf2svg.isEmpty()) GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed";

  Surface target(400, 400);
  target.SetScaleMode(kScalePixels);
  MetaCommence(kListeTenseurMoyen, 400, 400);
  DessineSymbole(kSymboleCarre, target, 100, 100, 2, RGB(200, 0, 0), RGB(0, 0, 255), 1);
  // Points on a 1/8-pixel grid, so that 24 × each coordinate is a whole number.
  std::vector<QPointF> curve;
  for (int k = 0; k < 182; ++k) curve.emplace_back(20 + 0.5 * k, 150 + ((k * k) % 40) * 0.25);
  MetaDeplacement(float(curve[0].x()), float(curve[0].y()), RGB(0, 128, 0), -1, 182);
  for (int k = 1; k < 182; ++k) MetaLigne(float(curve[size_t(k)].x()), float(curve[size_t(k)].y()));
  MetaDeplacement(300, 50, RGB(0, 0, 0), -1, -1);
  MetaLigne(350, 80);
  MetaTexte(250, 300, QStringLiteral("Axe 1"));
  MetaEnregistreListe(kListeTenseurMoyen);

  const QString dir = zel::test::TempDir();
  const QString path = dir + QStringLiteral("/tenseur.wmf");
  dialogs.answerFile(path);
  EnregistreMetafichier(kListeTenseurMoyen);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Error")), 0);

  const QByteArray bytes = readFile(path);
  ASSERT_FALSE(bytes.isEmpty());
  WmfFile wmf = ReadWmf(bytes);
  ASSERT_TRUE(wmf.ok);
  EXPECT_EQ(qsizetype(wmf.sizeWords) * 2, bytes.size());

  const QString svgPath = dir + QStringLiteral("/tenseur.svg");
  QProcess p;
  p.start(wmf2svg, {QStringLiteral("-o"), svgPath, path});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const std::vector<SvgShape> shapes = parseSvg(readFile(svgPath));

  std::map<QString, std::vector<const SvgShape*>> byKind;
  for (const SvgShape& s : shapes) byKind[s.kind].push_back(&s);
  ASSERT_EQ(byKind["polygon"].size(), 1u);
  ASSERT_EQ(byKind["polyline"].size(), 1u);
  ASSERT_EQ(byKind["line"].size(), 1u);
  ASSERT_EQ(byKind["text"].size(), 1u);

  // The reader maps metafile units by one scale and an offset; take them from
  // two opposite corners of the square, whose metafile corners are 24 × 98
  // and 24 × 102.
  const SvgShape& square = *byKind["polygon"][0];
  ASSERT_EQ(square.points.size(), 5u);
  const double scaleX = (square.points[2].x() - square.points[0].x()) / (2448 - 2352);
  const double scaleY = (square.points[2].y() - square.points[0].y()) / (2448 - 2352);
  ASSERT_GT(scaleX, 0);
  // The reader rounds its picture size: the two scales agree to a few 1e-4.
  EXPECT_NEAR(scaleY / scaleX, 1.0, 1e-3);
  const double ox = square.points[0].x() - scaleX * 2352, oy = square.points[0].y() - scaleY * 2352;
  auto seen = [&](double wx, double wy) { return QPointF(ox + scaleX * wx, oy + scaleY * wy); };
  auto expectAt = [&](QPointF svg, double wx, double wy, const char* what) {
    QPointF e = seen(wx, wy);
    EXPECT_NEAR(svg.x(), e.x(), 0.02) << what;
    EXPECT_NEAR(svg.y(), e.y(), 0.02) << what;
  };

  const double corners[5][2] = {{2352, 2352}, {2448, 2352}, {2448, 2448}, {2352, 2448}, {2352, 2352}};
  for (int k = 0; k < 5; ++k) expectAt(square.points[size_t(k)], corners[k][0], corners[k][1], "square");
  EXPECT_NEAR(styleNumber(square.style, QStringLiteral("stroke-width")), 32 * scaleX, 0.01);
  EXPECT_TRUE(square.style.contains(QStringLiteral("fill:blue")) || square.style.contains(QStringLiteral("#0000ff")))
      << square.style.toStdString();

  const SvgShape& poly = *byKind["polyline"][0];
  ASSERT_EQ(poly.points.size(), 181u);
  for (size_t k = 0; k < 181; ++k) expectAt(poly.points[k], 24 * curve[k].x(), 24 * curve[k].y(), "curve");

  const SvgShape& line = *byKind["line"][0];
  expectAt(line.points[0], 7200, 1200, "line start");
  expectAt(line.points[1], 8400, 1920, "line end");
  EXPECT_NEAR(styleNumber(line.style, QStringLiteral("stroke-width")), 30 * scaleX, 0.01);

  // The text's reference point is its top left; the reader places the
  // baseline, at most one line height below it.
  const SvgShape& text = *byKind["text"][0];
  EXPECT_EQ(text.text, QStringLiteral("Axe 1"));
  ASSERT_EQ(text.points.size(), 1u);
  QPointF top = seen(6000, 7200);
  EXPECT_NEAR(text.points[0].x(), top.x(), 0.02);
  EXPECT_GE(text.points[0].y(), top.y() - 0.02);
  EXPECT_LE(text.points[0].y(), top.y() + 2 * styleNumber(text.style, QStringLiteral("font-size")));
}

namespace {

EntreeMeta entree(float x, float y, int32_t kind, int32_t fill = -1, int16_t count = -1) {
  return EntreeMeta{x, y, kind, fill, count};
}
using Pts = std::vector<std::pair<int, int>>;
constexpr uint16_t kPen = 0x02FA, kBrush = 0x02FC;

}  // namespace

// Each kind of entry becomes its drawing call with the right pen and brush,
// at half the recorded coordinates rounded halves to even.
TEST(Metafile, EntriesReplayAsDrawingCalls) {
  ListeMeta l;
  l.entrees = {
      // A square marker: count 6, the last two entries repeating the first point.
      entree(96, 145, RGB(255, 0, 0), RGB(0, 255, 0), 6), entree(144, 145, -1), entree(144, 193, -1),
      entree(96, 193, -1), entree(96, 145, -1), entree(96, 145, -1),
      // A path and its line.
      entree(0, 0, RGB(1, 2, 3), 0, -1), entree(481, 482, -1),
      // Text 2.
      entree(10, 20, -3),
      // An open figure of 3 entries: 2 points drawn.
      entree(200, 200, 5, -1, 3), entree(260, 200, -1), entree(999, 999, -1),
  };
  l.MetaTextes = {QStringLiteral("un"), QStringLiteral("deux")};
  const QByteArray bytes = ConstruitMetafichier(l, 400, 400);
  WmfFile f = ReadWmf(bytes);
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.type, 1);
  EXPECT_EQ(f.headerWords, 9);
  EXPECT_EQ(f.version, 0x0300);
  EXPECT_EQ(qsizetype(f.sizeWords) * 2, bytes.size());
  uint32_t largest = 0;
  for (auto& r : f.records) largest = std::max(largest, r.sizeWords);
  EXPECT_EQ(f.maxRecord, largest);

  zel::test::WmfReplay r = ReplayWmf(f);
  EXPECT_FALSE(r.selectOfMissingObject);
  EXPECT_EQ(r.objectsLeft, 0u) << "every pen and brush is released at the end";
  EXPECT_GE(f.objects, r.tableSize);
  EXPECT_EQ(r.extentX, 16800);
  EXPECT_EQ(r.extentY, 16800);
  ASSERT_EQ(r.draws.size(), 4u);

  const zel::test::WmfDraw& sq = r.draws[0];
  EXPECT_EQ(sq.what, "polygon");
  EXPECT_EQ(sq.points, (Pts{{48, 72}, {72, 72}, {72, 96}, {48, 96}, {48, 72}}));  // 72.5 -> 72, 96.5 -> 96
  EXPECT_EQ(sq.pen, (zel::test::WmfObject{kPen, 0, 32, 0x0000FF}));
  EXPECT_EQ(sq.brush, (zel::test::WmfObject{kBrush, 0, 0, 0x00FF00}));

  const zel::test::WmfDraw& ln = r.draws[1];
  EXPECT_EQ(ln.what, "line");
  EXPECT_EQ(ln.points, (Pts{{0, 0}, {240, 241}}));  // 240.5 -> 240, 241 stays
  EXPECT_EQ(ln.pen, (zel::test::WmfObject{kPen, 0, 30, 0x030201}));

  EXPECT_EQ(r.draws[2].what, "text");
  EXPECT_EQ(r.draws[2].text, "deux");
  EXPECT_EQ(r.draws[2].points, (Pts{{5, 10}}));

  const zel::test::WmfDraw& open = r.draws[3];
  EXPECT_EQ(open.what, "polyline");
  EXPECT_EQ(open.points, (Pts{{100, 100}, {130, 100}}));
  EXPECT_EQ(open.pen.width, 32);
  EXPECT_EQ(open.brush.style, 1) << "no interior behind an open figure";
}

// Extents: about 16800² in area with the aspect of the surface.
TEST(Metafile, WindowExtentFollowsTheSurface) {
  struct Case {
    float w, h;
    int ex, ey;
  };
  // 350·48 = 16800; 16800·√2 = 23758.79 and 16800/√2 = 11879.39.
  const Case cases[] = {{400, 400, 16800, 16800}, {37, 37, 16800, 16800}, {800, 400, 23759, 11879},
                        {400, 800, 11879, 23759}};
  ListeMeta l;
  l.entrees = {entree(0, 0, 0, 0, -1)};
  for (const Case& c : cases) {
    WmfFile f = ReadWmf(ConstruitMetafichier(l, c.w, c.h));
    zel::test::WmfReplay r = ReplayWmf(f);
    EXPECT_EQ(r.extentX, c.ex) << c.w << "x" << c.h;
    EXPECT_EQ(r.extentY, c.ey) << c.w << "x" << c.h;
  }
}

// Shapes drawn on a 3000 × 2000 image reach 72000 metafile units: every value
// shrinks by the one factor that brings the largest to 32767.
TEST(Metafile, LargeDrawingsShrinkToSixteenBits) {
  ListeMeta l;
  l.entrees = {entree(0, 0, 0, RGB(255, 255, 255), 5), entree(144000, 0, -1), entree(144000, 96000, -1),
               entree(0, 96000, -1), entree(0, 0, -1)};
  WmfFile f = ReadWmf(ConstruitMetafichier(l, 3000, 2000));
  zel::test::WmfReplay r = ReplayWmf(f);
  ASSERT_EQ(r.draws.size(), 1u);
  const double k = 32767.0 / 72000.0;
  EXPECT_EQ(r.draws[0].points, (Pts{{0, 0}, {32767, 0}, {32767, int(std::lround(48000 * k))}, {0, int(std::lround(48000 * k))}}));
  // Extent 16800·√1.5 by 16800/√1.5 before the same reduction.
  EXPECT_NEAR(r.extentX, 16800 * std::sqrt(1.5) * k, 1.0);
  EXPECT_NEAR(r.extentY, 16800 / std::sqrt(1.5) * k, 1.0);
}

// Lists that cannot be replayed are refused instead of written in part.
TEST(Metafile, BrokenListsAreRefused) {
  struct Case {
    const char* what;
    std::vector<EntreeMeta> entries;
    float w, h;
  };
  const Case cases[] = {
      {"never recorded", {}, 400, 400},
      {"figure beyond the list", {entree(0, 0, 0, -1, 4), entree(1, 1, -1)}, 400, 400},
      {"text beyond the table", {entree(0, 0, -4)}, 400, 400},
      {"surface without height", {entree(0, 0, 0, 0, -1)}, 400, 0},
  };
  for (const Case& c : cases) {
    ListeMeta l;
    l.entrees = c.entries;
    l.MetaTextes = {QStringLiteral("seul")};
    EXPECT_THROW(ConstruitMetafichier(l, c.w, c.h), RuntimeError) << c.what;
  }
}

// The save dialog: its captions, a prompt before replacing a file, silence on
// cancel and messages for what cannot be written.
TEST_F(MetafileTest, SaveDialogAndItsOutcomes) {
  MetaCommence(kListeRosesIntercepts, 300, 300);
  MetaDeplacement(10, 10, 0, -1, -1);
  MetaLigne(20, 20);
  MetaEnregistreListe(kListeRosesIntercepts);
  const QString dir = zel::test::TempDir();

  dialogs.answerFile(std::nullopt);
  EnregistreMetafichier(kListeRosesIntercepts);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const FileRequest& fr = dialogs.shown[0].file;
  EXPECT_TRUE(fr.save);
  EXPECT_EQ(fr.title, QStringLiteral("Enregistrement d'un fichier wmf"));
  EXPECT_EQ(fr.filter, QStringLiteral("Méta fichier (*.wmf)|*.wmf|Tout fichier (*.*)|*.*"));
  EXPECT_TRUE(fr.flags & cdlOFNOverwritePrompt);
  EXPECT_EQ(fr.defaultExt, QStringLiteral(".wmf"));
  EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());

  // An existing file is replaced once the dialog has confirmed it.
  const QString path = dir + QStringLiteral("/rose.wmf");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
  }
  SetAnglais(true);
  dialogs.answerFile(path);
  EnregistreMetafichier(kListeRosesIntercepts);
  EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("Save Metafile"));
  EXPECT_EQ(dialogs.shown.back().file.filter, QStringLiteral("Metafile (*.wmf)|*.wmf|Any file (*.*)|*.*"));
  WmfFile f = ReadWmf(readFile(path));
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(ReplayWmf(f).draws.size(), 1u);

  // A list never recorded: a message, and no file.
  const QString none = dir + QStringLiteral("/moyenne.wmf");
  dialogs.answerFile(none);
  EnregistreMetafichier(kListeFormeMoyenne);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Error 9 saving file.\r\n")), 1);
  EXPECT_FALSE(QFileInfo::exists(none));

  // A folder that does not exist.
  dialogs.answerFile(dir + QStringLiteral("/absent/x.wmf"));
  EnregistreMetafichier(kListeRosesIntercepts);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Error creating the metafile.")), 1);
}
