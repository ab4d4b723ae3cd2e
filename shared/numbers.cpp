/*
 * Converts between doubles and the text the program shows or reads. All formatting and parsing
 * goes through std::to_chars and std::from_chars, so the C locale plays no part, and the locale
 * separator held in DécimaleV is swapped in or out only at the edges. InitialiseDecimales sets
 * that separator, which WithLocaleSeparator and the number test read. CRound rounds halves to even
 * and feeds CInt, CLng and Mod, which throw RuntimeError on overflow or a zero divisor. Parsing
 * first matches the text against a pattern built from the separator, then converts it.
 */
#include "shared/numbers.h"

#include <QRegularExpression>
#include <cctype>
#include <charconv>
#include <limits>

#include "shared/errors.h"
#include "shared/state.h"

namespace zel {

double CRound(double x) {
  // nearbyint follows the current mode, which the program never changes.
  return std::nearbyint(x);
}

namespace {
// Locale-independent conversions: the application's C locale may use a comma.
QString charsOf(double x, std::chars_format f, int digits) {
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, x, f, digits);
  // The length comes from the end pointer that to_chars returns; the output is ASCII, so Latin-1
  // holds it.
  return QString::fromLatin1(buf, int(r.ptr - buf));
}
double parseDot(const QByteArray& b) {
  double v = 0;
  const char* s = b.constData();
  // from_chars rejects a leading '+', so it is stepped over; a leading '-' is read by from_chars
  // itself.
  if (*s == '+') ++s;
  // On a parse failure from_chars leaves v untouched, so 0 is returned.
  std::from_chars(s, b.constData() + b.size(), v);
  return v;
}
}  // namespace

double CRoundN(double x, int n) {
  // Infinities and NaN are returned as they are, without the text round trip.
  if (!std::isfinite(x)) return x;
  // to_chars rounds the exact binary value, so 2.675, stored slightly below, gives 2.67 for n = 2.
  return parseDot(charsOf(x, std::chars_format::fixed, n).toLatin1());
}

namespace {
[[noreturn]] void overflow() { throw RuntimeError(kErrOverflow, QString(), QStringLiteral("Overflow")); }
}  // namespace

int16_t CInt(double x) {
  double r = CRound(x);
  // The negated test also sends NaN to overflow, since every comparison with NaN is false.
  if (!(r >= -32768.0 && r <= 32767.0)) overflow();
  return int16_t(r);
}

int32_t CLng(double x) {
  double r = CRound(x);
  // 2147483647.4 rounds to 2147483647 and passes; 2147483647.6 rounds to 2147483648 and throws.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow();
  return int32_t(r);
}

double Fix(double x) { return std::trunc(x); }

int32_t Mod(double a, double b) {
  // Both operands are rounded first, so Mod(7.5, 2.5) is 8 % 2 = 0; C++ % keeps the dividend's
  // sign, so -7 % 3 = -1.
  int32_t ia = CLng(a), ib = CLng(b);
  // A divisor that rounds to zero, such as 0.4, raises error 11.
  if (ib == 0) throw RuntimeError(11, QString(), QStringLiteral("Division by zero"));
  return ia % ib;
}

void InitialiseDecimales(const QLocale& locale) {
  QString t = locale.toString(1.2);
  // 1.2 written in a comma locale is "1,2", and index 1 holds the separator; a text shorter than
  // two characters falls back to '.'.
  DécimaleV = t.size() >= 2 ? t.mid(1, 1) : QStringLiteral(".");
  DécimaleF = DécimaleV == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
}

QString WithLocaleSeparator(QString s) {
  // With a ',' separator, 1.5E-07 becomes 1,5E-07.
  if (DécimaleV != QLatin1String(".")) s.replace(QLatin1Char('.'), DécimaleV);
  return s;
}

namespace {
// "1.5e-07" -> "1.5E-07": exponent with a capital E and at least two digits.
QString upperExponent(QString s) {
  int e = s.indexOf(QLatin1Char('e'));
  if (e < 0) return s;
  QString mant = s.left(e), exp = s.mid(e + 1);
  // An exponent written without a sign gets '+'.
  QChar sign = QLatin1Char('+');
  if (!exp.isEmpty() && (exp[0] == QLatin1Char('+') || exp[0] == QLatin1Char('-'))) {
    sign = exp[0];
    exp = exp.mid(1);
  }
  while (exp.size() > 2 && exp[0] == QLatin1Char('0')) exp = exp.mid(1);
  while (exp.size() < 2) exp.prepend(QLatin1Char('0'));
  // Leading zeros beyond two digits were dropped and a one-digit exponent padded, so e+7 gives
  // E+07 and e+100 stays E+100.
  return mant + QLatin1Char('E') + sign + exp;
}


// "-0.00" is shown without its sign.
QString dropNegativeZero(QString s) {
  if (s.startsWith(QLatin1Char('-'))) {
    bool allZero = true;
    // The scan stops at the exponent, so only mantissa digits decide: -0.00 and -0.00E+00 lose the
    // sign, while -0.01 keeps it.
    for (QChar c : s.mid(1)) {
      if (c.isDigit() && c != QLatin1Char('0')) { allZero = false; break; }
      if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
    }
    if (allZero) s = s.mid(1);
  }
  return s;
}
}  // namespace

QString FormatGeneral(double x) {
  // -0 also compares equal to 0 and is written as plain 0.
  if (x == 0) return QStringLiteral("0");
  if (std::isnan(x)) return QStringLiteral("NaN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
  // 15 significant digits without trailing zeros hide binary noise: 0.1 + 0.2 prints 0.3.
  return WithLocaleSeparator(upperExponent(charsOf(x, std::chars_format::general, 15)));
}

QString FormatGeneralSingle(float x) {
  if (x == 0) return QStringLiteral("0");
  // Seven digits also hide the error of widening to double: 0.1f prints 0.1.
  return WithLocaleSeparator(upperExponent(charsOf(double(x), std::chars_format::general, 7)));
}

QString Format(double x, const QString& pattern) {
  if (pattern == QLatin1String("Scientific")) {
    // Always two decimals: 1234.5 gives 1.23E+03.
    return WithLocaleSeparator(upperExponent(charsOf(x, std::chars_format::scientific, 2)));
  }
  QString p = pattern, suffix;
  // Trailing decoration: degree sign, per cent, blank.
  while (!p.isEmpty() && (p.back() == QChar(0x00B0) || p.back() == QLatin1Char('%') || p.back() == QLatin1Char(' '))) {
    suffix.prepend(p.back());
    p.chop(1);
  }
  // A per cent suffix scales the value, so pattern "0.0%" turns 0.123 into 12.3%.
  if (suffix.contains(QLatin1Char('%'))) x *= 100.0;
  // The exponent part starts at the first "e" or "E" followed by a sign.
  int ePos = -1;
  for (int i = 0; i + 1 < p.size(); ++i) {
    const QChar e = p[i], signe = p[i + 1];
    if ((e == QLatin1Char('e') || e == QLatin1Char('E')) && (signe == QLatin1Char('+') || signe == QLatin1Char('-'))) {
      ePos = i;
      break;
    }
  }
  // Decimals are the characters after the mantissa's dot: "0.0000 " gives four once its blank
  // moves to the suffix, and "0.0E+00" gives one.
  QString mant = ePos >= 0 ? p.left(ePos) : p;
  int dot = mant.indexOf(QLatin1Char('.'));
  int decimals = dot >= 0 ? int(mant.size() - dot - 1) : 0;
  QString s;
  if (ePos >= 0) {
    s = upperExponent(charsOf(x, std::chars_format::scientific, decimals));
    // A lower-case 'e' in the pattern keeps the exponent letter lower-case.
    if (p[ePos] == QLatin1Char('e')) s.replace(QLatin1Char('E'), QLatin1Char('e'));
  } else {
    s = charsOf(x, std::chars_format::fixed, decimals);
  }
  // The sign of a value that rounds to zero is dropped before the separator is swapped in: -0.004
  // with "0.00" gives 0.00.
  return WithLocaleSeparator(dropNegativeZero(s)) + suffix;
}

QString Pourcentage(double part, double whole) {
  // The negated test sends a NaN whole to "-" as well as 0.
  if (!(whole != 0)) return QStringLiteral("-");
  // A part of 50 in a whole of 3 gives 1666.666…, rounded to 1666.7.
  const double v = CRoundN(100 * part / whole, 1);
  if (!std::isfinite(v)) return QStringLiteral("-");
  return FormatGeneral(v) + QLatin1Char('%');
}

namespace {
QRegularExpression numberPattern(const QString& sep) {
  QString d = QRegularExpression::escape(sep);
  // The separator is escaped so that '.' matches only itself; "12", "12.", ".5" and each of them
  // with an exponent all match, with blanks around.
  return QRegularExpression(QStringLiteral("^\\s*[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?\\s*$").arg(d));
}

bool matchesNumber(const QString& text) {
  static QString cachedSep;
  static QRegularExpression re;
  // The pattern is rebuilt whenever DécimaleV differs from the one it was built for; the default
  // regex has an empty pattern, which forces a build on first use.
  if (cachedSep != DécimaleV || !re.isValid() || re.pattern().isEmpty()) {
    cachedSep = DécimaleV;
    re = numberPattern(DécimaleV);
  }
  return re.match(text).hasMatch();
}

// The value of a text of the number form; false when it lies beyond the
// largest double. A value too small for a double is 0 (or subnormal).
bool convert(const QString& text, double& v) {
  QString t = text.trimmed();
  // The separator becomes '.' because from_chars reads only '.'.
  if (DécimaleV != QLatin1String(".")) t.replace(DécimaleV, QStringLiteral("."));
  const QByteArray b = t.toLatin1();
  const char* s = b.constData();
  const char* fin = s + b.size();
  bool negatif = false;
  // The sign is taken off here and applied at the end, since from_chars does not accept '+'.
  if (*s == '+' || *s == '-') negatif = *s++ == '-';
  v = 0;
  const auto r = std::from_chars(s, fin, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double either way: the power of ten of the first significant
    // digit tells an overflow (far above 0) from an underflow (far below).
    const char* p = s;
    long entiers = 0, zeros = 0, exposant = 0;
    while (p < fin && *p == '0') ++p;
    while (p < fin && std::isdigit(uchar(*p))) ++p, ++entiers;
    // Zeros after the point count only when no integer digit came before them, as in 0.0001.
    if (p < fin && *p == '.' && entiers == 0)
      for (++p; p < fin && *p == '0'; ++p) ++zeros;
    while (p < fin && *p != 'e' && *p != 'E') ++p;
    if (p < fin) {
      ++p;
      const bool moins = p < fin && *p == '-';
      if (p < fin && (*p == '+' || *p == '-')) ++p;
      // The exponent stops growing at 100000, so a long run of digits cannot overflow exposant.
      for (; p < fin && exposant < 100000; ++p) exposant = exposant * 10 + (*p - '0');
      if (moins) exposant = -exposant;
    }
    // "123e400" has three integer digits, so 2 + 400 = 402 is an overflow; "0.001e-400" has two
    // zeros after the point, so -3 - 400 = -403 is an underflow and gives 0.
    const long puissance = (entiers > 0 ? entiers - 1 : -(zeros + 1)) + exposant;
    if (puissance > 0) return false;
    v = 0;
  }
  if (negatif) v = -v;
  return true;
}
}  // namespace

bool IsNumeric(const QString& text) {
  double v;
  // 1e999 fails the conversion, while 1e-999 passes with the value 0.
  return matchesNumber(text) && convert(text, v);
}

double Val(const QString& text) {
  double v = 0;
  // Text that fails either check gives 0, the same as text whose value is 0.
  if (!matchesNumber(text) || !convert(text, v)) return 0.0;
  return v;
}

}  // namespace zel
