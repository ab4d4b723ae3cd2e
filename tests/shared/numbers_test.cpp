/*
 * Checks the number helpers against the decimal separator state: rounding and integer conversion,
 * general and patterned formatting, IsNumeric and Val, separator conversion, the repeatable random
 * sequence and separators taken from a QLocale. Tests that depend on the separator set it through
 * LocaleScope. On exit LocaleScope puts back dot as DécimaleV and comma as DécimaleF, so later
 * tests start from the same state.
 */
#include <gtest/gtest.h>

#include "imaging/helpers.h"
#include "shared/errors.h"
#include "shared/numbers.h"
#include "shared/rnd.h"
#include "shared/state.h"

using namespace zel;

namespace {
struct LocaleScope {
  // DécimaleF always becomes whichever of dot and comma DécimaleV is not.
  explicit LocaleScope(const char* sep) {
    DécimaleV = QString::fromLatin1(sep);
    DécimaleF = DécimaleV == "." ? "," : ".";
  }
  ~LocaleScope() {
    DécimaleV = ".";
    DécimaleF = ",";
  }
};
}  // namespace

// CRound sends ties to the even integer and other values to the nearest.
TEST(Numbers, RoundingHalvesToEven) {
  struct { double in, out; } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-3.5, -4}};
  for (auto c : cases) EXPECT_EQ(CRound(c.in), c.out) << c.in;
  EXPECT_EQ(CInt(32767.4), 32767);
  // 32768.5 rounds to 32768, one above 32767, so CInt throws.
  EXPECT_THROW(CInt(32767.5 + 1), RuntimeError);
  EXPECT_THROW(CLng(3e9), RuntimeError);
  // Mod keeps the dividend's sign: -7 mod 3 gives -1.
  EXPECT_EQ(Mod(-7, 3), -1);
  EXPECT_EQ(Mod(7.5, 3), 2);  // 7.5 rounds to 8
  // Int floors -1.5 to -2, while Fix truncates it toward zero to -1.
  EXPECT_EQ(Int(-1.5), -2);
  EXPECT_EQ(Fix(-1.5), -1);
}

// FormatGeneral keeps 15 significant digits, so 400/3 shows 133 followed by twelve 3s. It switches
// to a signed two-digit exponent below 0.0001 and from 1e15, yet a 15-digit integer stays plain.
TEST(Numbers, GeneralForm) {
  struct { double x; const char* dot; const char* comma; } cases[] = {
      {1.5e-7, "1.5E-07", "1,5E-07"},
      {400.0 / 3.0, "133.333333333333", "133,333333333333"},
      {0.1 + 0.2, "0.3", "0,3"},
      {12, "12", "12"},
      {-0.25, "-0.25", "-0,25"},
      {0.0001, "0.0001", "0,0001"},
      {0.00001, "1E-05", "1E-05"},
      {1e15, "1E+15", "1E+15"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {0, "0", "0"},
  };
  for (auto c : cases) {
    { LocaleScope l("."); EXPECT_EQ(FormatGeneral(c.x).toStdString(), c.dot); }
    { LocaleScope l(","); EXPECT_EQ(FormatGeneral(c.x).toStdString(), c.comma); }
  }
  // The single-precision form keeps 7 significant digits.
  EXPECT_EQ(FormatGeneralSingle(float(1.0 / 3.0)).toStdString(), "0.3333333");
}

// Format rounds exact ties to even and other values by their binary value. A result rounding to
// zero loses its sign. Literal characters such as a trailing space or a degree sign are kept. A
// percent sign multiplies by 100, and the exponent letter's case comes from the pattern.
TEST(Numbers, Patterns) {
  LocaleScope l(",");
  struct { double x; const char* pat; const char* out; } cases[] = {
      {0.123456789, "0.000000", "0,123457"},
      {2.5, "0", "2"},
      {3.5, "0", "4"},
      {1.25, "0.0", "1,2"},    // exact tie: even
      {1.35, "0.0", "1,4"},    // 1.35 is above the tie in binary
      {-0.0001, "0.00", "0,00"},
      {12.34567, "0.0000 ", "12,3457 "},
      {45, "0°", "45°"},
      {45.26, "0.0°", "45,3°"},
      {0.256, "0%", "26%"},
      {0.2567, "0.0%", "25,7%"},
      {1234.5, "0.0e+00", "1,2e+03"},
      {0.000123, "0.0E+00", "1,2E-04"},
      {1.28e19, "Scientific", "1,28E+19"},
  };
  for (auto c : cases) EXPECT_EQ(Format(c.x, QString::fromUtf8(c.pat)).toStdString(), c.out) << c.pat;
}

// Surrounding spaces, a sign, an exponent and a leading or trailing separator are accepted, but
// only the current separator counts. A lone sign or separator, a bare exponent letter, repeated
// separators, inner spaces and the &H prefix are refused.
TEST(Numbers, NumericTestUnderBothSeparators) {
  struct { const char* text; bool dotLocale; bool commaLocale; } cases[] = {
      {"12", true, true},     {" 12.5 ", true, false}, {"12,5", false, true}, {"1.", true, false},
      {",5", false, true},    {"-3", true, true},      {"+3e5", true, true},  {"1E-3", true, true},
      {"", false, false},     {"-", false, false},     {",", false, false},   {".", false, false},
      {"1e", false, false},   {"1,2,3", false, false}, {"1.2.3", false, false}, {"abc", false, false},
      {"1 2", false, false},  {"&H10", false, false},
  };
  for (auto c : cases) {
    { LocaleScope l("."); EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.dotLocale) << c.text << " with ."; }
    { LocaleScope l(","); EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.commaLocale) << c.text << " with ,"; }
  }
  LocaleScope l(",");
  // Val reads with the current separator and ignores surrounding spaces.
  EXPECT_DOUBLE_EQ(Val(" 12,5 "), 12.5);
  EXPECT_DOUBLE_EQ(Val(",5"), 0.5);
  EXPECT_DOUBLE_EQ(Val("+3e2"), 300);
  EXPECT_DOUBLE_EQ(Val("12.5"), 0);  // not a number under a comma locale
}

// A text whose value lies beyond the largest double is no number; one below
// the smallest is 0.
TEST(Numbers, ATextThatOverflowsADoubleIsNoNumber) {
  // Overflow is judged on the whole value: 0,0001e312 is 1e308 and passes, while 0,001e312 is
  // 1e309 and fails. A twenty-digit exponent overflows or underflows in the same way.
  struct { const char* text; bool numeric; double value; } cases[] = {
      {"1e400", false, 0},         {"-1e400", false, 0},       {"+1E400", false, 0},
      {"1e308", true, 1e308},      {"-1e308", true, -1e308},   {"1,7976931348623157e308", true, 1.7976931348623157e308},
      {"1,8e308", false, 0},       {"0,0001e312", true, 1e308}, {"0,001e312", false, 0},
      {"1e-400", true, 0},         {"-1e-400", true, 0},       {"0,0e999999", true, 0},
      {"1e99999999999999999999", false, 0},                    {"1e-99999999999999999999", true, 0},
      {"1,5", true, 1.5},          {"1.5", false, 0},          {" 2,5e3 ", true, 2500},
  };
  LocaleScope l(",");
  for (auto c : cases) {
    EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
    EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
  }
  // Four hundred digits before the separator are beyond a double too; as
  // many zeros after it leave 0.
  EXPECT_FALSE(IsNumeric(QString(400, QLatin1Char('9'))));
  EXPECT_TRUE(IsNumeric(QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QStringLiteral("1")));
  EXPECT_EQ(Val(QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0);
}

// ConvertitDecimale turns every dot and every comma into the current separator, so a mixed text
// such as 1.234,5 ends with two separators.
TEST(Numbers, ConvertitDecimaleTable) {
  struct { const char* typed; const char* sep; const char* out; } cases[] = {
      {"12.5", ",", "12,5"},   {"12,5", ",", "12,5"},       {"1.2.3", ",", "1,2,3"},
      {"1.234,5", ",", "1,234,5"}, {"1.234,5", ".", "1.234.5"}, {"0,25", ".", "0.25"}, {"", ".", ""},
  };
  for (auto c : cases) {
    LocaleScope l(c.sep);
    EXPECT_EQ(ConvertitDecimale(QString::fromUtf8(c.typed)).toStdString(), c.out);
  }
  // A text holding both separators is not a number once converted.
  LocaleScope l(",");
  EXPECT_FALSE(IsNumeric(ConvertitDecimale("1.234,5")));
  EXPECT_TRUE(IsNumeric(ConvertitDecimale("12.5")));
}

// ResetAllState restarts the sequence, so after a reset the first draw is 0.7055475 again; each
// draw checked lies in [0, 1).
TEST(Numbers, RandomSequenceRepeatsFromTheStart) {
  ResetAllState();
  EXPECT_FLOAT_EQ(RndNext(), 0.7055475f);
  EXPECT_FLOAT_EQ(RndNext(), 0.533424f);
  EXPECT_FLOAT_EQ(RndNext(), 0.5795186f);
  for (int i = 0; i < 100000; ++i) {
    float v = RndNext();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
  ResetAllState();
  EXPECT_FLOAT_EQ(RndNext(), 0.7055475f);
}

// The separator comes from the locale's decimal point: French gives comma, US English gives dot.
TEST(Numbers, SeparatorsFromTheLocale) {
  InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(DécimaleV, ",");
  EXPECT_EQ(DécimaleF, ".");
  InitialiseDecimales(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(DécimaleV, ".");
  EXPECT_EQ(DécimaleF, ",");
}
