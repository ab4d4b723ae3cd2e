#pragma once
// Number conversions as the system performs them: rounding halves to even,
// the general text form of a number, the fixed patterns, and the test of a
// typed number under the locale's decimal separator.
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdint>

namespace zel {

inline const double kPi = std::acos(-1.0);
// Degrees to radians, as deg·π/180 left to right.
inline double rad(double deg) { return deg * kPi / 180; }

// Nearest integer value, a half going to the even one (2.5 -> 2, 3.5 -> 4).
double CRound(double x);
// The same as an int, for |x| below 2^31: adding and taking away 1.5·2^52,
// where doubles step by 1, rounds x as CRound does, without a library call.
inline int arrondi(double x) {
  constexpr double kDecale = 6755399441055744.0;
  return int((x + kDecale) - kDecale);
}
// Rounded to n decimals, halves to even on the exact binary value.
double CRoundN(double x, int n);
// Rounded, then checked to fit: overflow throws RuntimeError 6.
int16_t CInt(double x);
int32_t CLng(double x);
// Floor and truncation toward zero.
inline double Int(double x) { return std::floor(x); }
double Fix(double x);
// Mod with rounded operands and the dividend's sign.
int32_t Mod(double a, double b);

// General form: at most 15 significant digits, no trailing zeros, locale
// separator, exponent form such as 1.5E-07 outside 1E-5..1E15.
QString FormatGeneral(double x);
// Same at single precision (7 significant digits).
QString FormatGeneralSingle(float x);
// Fixed patterns: "0", "0.0".."0.000000", "0.0000 " (trailing blank), "0°",
// "0.0°", "0.00°", "0%", "0.0%", "0.0e+00", "0.0E+00", "Scientific".
// Every pattern rounds to the digits it shows (halves to even).
QString Format(double x, const QString& pattern);

// A share in a label: 100·part/whole to one decimal, no trailing zeros,
// followed by "%"; "-" when there is no whole to share.
QString Pourcentage(double part, double whole);

// A typed number: blanks aside, an optional sign, digits with at most one
// locale separator and at least one digit, and an optional exponent.
bool IsNumeric(const QString& text);
// Value of a text that passed IsNumeric (0 otherwise).
double Val(const QString& text);

// The locale's decimal separator: the second character of 1.2 written in the
// locale's form; DécimaleF is the other one of "." and ",".
void InitialiseDecimales(const QLocale& locale);

// Replaces the locale separator of a number written with '.'.
QString WithLocaleSeparator(QString s);

}  // namespace zel
