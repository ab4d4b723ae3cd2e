/*
 * Checks the clipboard table of intercept counts line by line. The fixture fills the shared count
 * state for a 100 × 80 image with two phases, one nonzero angle row and four chord classes. The
 * English test copies it through CopieComptesIntercepts and checks the clipboard, message and
 * progress window. The French test builds the text directly from TableComptesIntercepts with a
 * mask and a single chord class.
 */
#include <gtest/gtest.h>

#include "intercepts/counting_frame.h"
#include "intercepts/count_state.h"
#include "intercepts/table.h"
#include "imaging/progress.h"
#include "tests/intercepts/fixture.h"

using namespace zel;
using namespace zel::test;

namespace {

class TableTest : public InterceptTest {
 public:
  void SetUp() override {
    InterceptTest::SetUp();
    Xmax = 100;
    Ymax = 80;
    NpixCadre = 8000;
    SurfAnalyse(1) = 7000.5;
    PasAngle = 90;
    Interligne = 2;
    CSDLmax = 3;
    NomaxPhase = NbmaxPhases = 1;
    NpixPhase(0) = 1234;
    NpixPhase(1) = 567;
    NInter(0, 0) = 12.5;
    EcartInter(0, 0) = 0.25;
    // Classes 0..3 of phase 0 at angle 0 hold 1..4, matching CSDLmax 3; they show as the last four
    // values of the 0° row.
    for (int j = 0; j <= 3; ++j) HistoInter(0, 0, j) = j + 1;
    vue.filtre = "8";
    vue.pasCSD = "4";
    vue.txtTitre = "My title";
    vue.legende = "grains.bmp";
    vue.colonnes = "2.5";
  }
};

// The lines of a table, each ended by CR LF.
std::vector<std::string> lignes(const QString& t) {
  // The final CR LF leaves an empty last piece, which is removed so each element is one table
  // line.
  EXPECT_TRUE(t.endsWith("\r\n"));
  QStringList l = t.split("\r\n");
  l.removeLast();
  std::vector<std::string> v;
  for (const auto& s : l) v.push_back(s.toStdString());
  return v;
}

TEST_F(TableTest, EnglishTable) {
  SetAnglais(true);
  CopieComptesIntercepts();
  // With pasCSD 4 the class columns are headed by their centres 2, 6, 10, 14; PasAngle 90 gives
  // rows 0 and 90 under each phase.
  const std::vector<std::string> attendu = {
      "Intercepts of gray objects ",
      "Title\tMy title",
      "",
      "Image\tgrains.bmp",
      "",
      "Image area\t8000",
      "Lines\t80\tang Xo\t0\tang Yo\t+90",
      "Columns\t100\t2.5\tcm",
      "Analysis area\t8000\t7000.5",
      "Angular step\t90\tCSD step\t4",
      "Delta\t2\tFilter\t8",
      "Analysis\t0\tobjects",
      "Angle°\tIntercepts\tS\t2\t6\t10\t14\t",
      "Phase\t0",
      "Phase area\t1234",
      "0\t12.5\t0.25\t1\t2\t3\t4\t",
      "90\t0\t0\t0\t0\t0\t0\t",
      "Phase\t1",
      "Phase area\t567",
      "0\t0\t0\t0\t0\t0\t0\t",
      "90\t0\t0\t0\t0\t0\t0\t",
  };
  EXPECT_EQ(lignes(services.text), attendu);
  // The clipboard is cleared exactly once before the text is placed.
  EXPECT_EQ(services.clears, 1);
  ASSERT_NE(dialogs.lastMsg(), nullptr);
  EXPECT_EQ(dialogs.lastMsg()->text, "Data in clipboard");
  EXPECT_EQ(dialogs.lastMsg()->style, vbOKOnly);
  EXPECT_FALSE(ProgressWindowState().visible);
}

// French labels, the mask phase left out, one class, 20 angles at 9 degrees.
TEST_F(TableTest, FrenchTableWithMaskAndNoChordClass) {
  PasAngle = 9;
  CSDLmax = 0;
  niobj = 12;
  vue.masque = true;
  InitialiseFiltre("8", "4");
  // The Xo, Yo, column and unit values passed here reappear in the Lignes and Colonnes lines.
  const auto l = lignes(TableComptesIntercepts({"T", "i.bmp", "0", "-90", "3", "mm", true}));
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 13), (std::vector<std::string>{"Intercepts d'objets gris", "Titre\tT", "", "Image\ti.bmp", "", "Surface totale\t8000",
                                        "Lignes\t80\tang Xo\t0\tang Yo\t-90", "Colonnes\t100\t3\tmm",
                                        "Surface analysée\t8000\t7000.5", "Pas angulaire\t9\tpas CSD\t4",
                                        "Delta\t2\tFiltre\t8", "Analyse\tglobale", "Angle°\tIntercepts\tS\t2\t"}));
  // 13 header lines, then a single phase block of two lines and 20 angle rows from 0 to 171 in
  // steps of 9; phase 1 does not appear.
  ASSERT_EQ(l.size(), 13 + 2 + 20);
  EXPECT_EQ(l[13], "Phase\t0");
  EXPECT_EQ(l[14], "Surface phase\t1234");
  EXPECT_EQ(l[15], "0\t12.5\t0.25\t1\t");
  EXPECT_EQ(l[34], "171\t0\t0\t0\t");
}

}  // namespace
