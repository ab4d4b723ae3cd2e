/*
 * Checks a source tree's include discipline for tests. It flags includes that climb from one layer
 * to a later one in kCouches, and names a .cpp file uses whose declaring header is not reached
 * through its include closure. LitCode reduces a file to tokens without comments, literals or
 * directives, keeping #define names apart. NomsDeclares walks those tokens with a brace stack to
 * collect namespace-scope names, and NomsUtilises collects unqualified uses. Lecteur caches each
 * file's tokens, the words of Qt headers and resolved includes, and follows includes transitively.
 * NomsSansInclude first indexes what the headers declare, then checks every source against its
 * closure.
 */
#include "include_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <optional>

namespace zel::test {

// Layers from lowest to highest. A path's rank is the index of its first segment here, so a path
// whose first segment is not listed ranks -1.
const QStringList kCouches = {QStringLiteral("shared"),        QStringLiteral("platform"),  QStringLiteral("imaging"),
                              QStringLiteral("preprocessing"), QStringLiteral("objects"),   QStringLiteral("fabric"),
                              QStringLiteral("intercepts"),    QStringLiteral("grainsize"), QStringLiteral("spatial"),
                              QStringLiteral("workfiles"),     QStringLiteral("app")};

namespace {

// One #include directive as parsed from a line.
struct Inclusion {
  bool chevrons = false;  // <...> rather than "..."
  QString chemin;         // as written
};

// Matches only lines whose first non-space character is '#'. For example "  # include <QDir>"
// gives chevrons true and chemin "QDir". Any other line gives nullopt.
std::optional<Inclusion> LitInclusion(const QString& ligne) {
  static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
  const QRegularExpressionMatch m = re.match(ligne);
  if (!m.hasMatch()) return std::nullopt;
  return Inclusion{m.captured(1) == QLatin1String("<"), m.captured(2).trimmed()};
}

// For example "imaging/progress.h" ranks 2, while "main.cpp" or "QDir" has no listed first segment
// and ranks -1.
int RangCouche(const QString& chemin) { return kCouches.indexOf(chemin.section(QLatin1Char('/'), 0, 0)); }

// The recursive list is sorted so reports come out in a stable order whatever order the file
// system returns.
QStringList Fichiers(const QString& dossier, const QStringList& motifs) {
  QDirIterator it(dossier, motifs, QDir::Files, QDirIterator::Subdirectories);
  QStringList fichiers;
  while (it.hasNext()) fichiers << it.next();
  fichiers.sort();
  return fichiers;
}

// A file that cannot be opened reads as empty and so yields no tokens and no includes.
QString Texte(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Debut(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool Suite(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// Only the first character is tested, so keywords count as names too. Callers filter them with
// MotsCles where needed.
bool EstNom(const QString& t) { return !t.isEmpty() && Debut(t[0]); }

// The tokens of C++ code (names, numbers as "0", "::", "->" and single
// signs) without comments, literals and preprocessor lines; the names that
// #define lines give are kept apart.
struct Code {
  QStringList jetons;
  QSet<QString> macros;
};

// A single pass over the text. debutLigne is set only at a newline or at the start, so '#' opens a
// directive only when nothing but spaces precedes it on its line.
Code LitCode(const QString& s) {
  Code code;
  const qsizetype n = s.size();
  qsizetype i = 0;
  bool debutLigne = true;
  // Reading past the end gives a null QChar, so lookahead at the last character never matches.
  auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
  while (i < n) {
    const QChar c = s[i];
    if (c == QLatin1Char('\n')) {
      debutLigne = true;
      ++i;
    } else if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('/')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
      const qsizetype fin = s.indexOf(QLatin1String("*/"), i + 2);
      // An unterminated block comment swallows the rest of the file.
      i = fin < 0 ? n : fin + 2;
    } else if (c == QLatin1Char('#') && debutLigne) {
      // The directive, with its continued lines.
      const qsizetype debut = i;
      while (i < n && !(s[i] == QLatin1Char('\n') && s[i - 1] != QLatin1Char('\\'))) ++i;
      // Only the macro's name is kept. For a function-like macro the \w* stops at its '(', so the
      // name is still captured.
      static const QRegularExpression define(QStringLiteral(R"(^#\s*define\s+([A-Za-z_]\w*))"));
      const QRegularExpressionMatch m = define.match(s.mid(debut, i - debut));
      if (m.hasMatch()) code.macros.insert(m.captured(1));
    } else if (c == QLatin1Char('R') && at(i + 1) == QLatin1Char('"')) {
      // Raw string: the delimiter lies between R" and '(' and the literal ends at ')' + delimiter
      // + '"'. For example R"x(a)")x" ends only at )x". With no '(' at all, tokenizing stops.
      const qsizetype ouvre = s.indexOf(QLatin1Char('('), i + 2);
      if (ouvre < 0) break;
      const QString fin = QLatin1Char(')') + s.mid(i + 2, ouvre - i - 2) + QLatin1Char('"');
      const qsizetype f = s.indexOf(fin, ouvre);
      i = f < 0 ? n : f + fin.size();
      debutLigne = false;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // A backslash skips the next character, so an escaped quote does not close the literal. The
      // scan also stops at a newline, and the ++i below steps over the closing quote.
      for (++i; i < n && s[i] != c && s[i] != QLatin1Char('\n'); ++i)
        if (s[i] == QLatin1Char('\\')) ++i;
      ++i;
      debutLigne = false;
    } else if (Debut(c)) {
      const qsizetype debut = i;
      while (i < n && Suite(s[i])) ++i;
      code.jetons << s.mid(debut, i - debut);
      debutLigne = false;
    } else if (c.isDigit()) {
      // Digit separators, suffixes and exponents belong to the number.
      while (i < n && (Suite(s[i]) || s[i] == QLatin1Char('.') || s[i] == QLatin1Char('\''))) ++i;
      // Every number becomes "0". Thus 1'000 and 0x1Fu are one token each, but 1e-5 gives "0",
      // "-", "0" because '-' is not part of the number.
      code.jetons << QStringLiteral("0");
      debutLigne = false;
    } else {
      const QString deux = s.mid(i, 2);
      // Only these two pairs are joined. ">>" stays two ">" tokens, which keeps the template
      // counting in Declaration balanced.
      const bool double_ = deux == QLatin1String("::") || deux == QLatin1String("->");
      code.jetons << (double_ ? deux : QString(c));
      i += double_ ? 2 : 1;
      debutLigne = false;
    }
  }
  return code;
}

// Built once on first use. It keeps keywords from being taken as declared or used names.
const QSet<QString>& MotsCles() {
  static const QSet<QString> mots = [] {
    QSet<QString> m;
    for (const char* w :
         {"alignas",     "alignof",   "and",       "asm",       "auto",      "bool",         "break",
          "case",        "catch",     "char",      "class",     "co_await",  "co_return",    "co_yield",
          "concept",     "const",     "consteval", "constexpr", "constinit", "const_cast",   "continue",
          "decltype",    "default",   "delete",    "do",        "double",    "dynamic_cast", "else",
          "enum",        "explicit",  "export",    "extern",    "false",     "final",        "float",
          "for",         "friend",    "goto",      "if",        "inline",    "int",          "long",
          "mutable",     "namespace", "new",       "noexcept",  "not",       "nullptr",      "operator",
          "or",          "override",  "private",   "protected", "public",    "register",     "reinterpret_cast",
          "requires",    "return",    "short",     "signed",    "sizeof",    "static",       "static_assert",
          "static_cast", "struct",    "switch",    "template",  "this",      "thread_local", "throw",
          "true",        "try",       "typedef",   "typeid",    "typename",  "union",        "unsigned",
          "using",       "virtual",   "void",      "volatile",  "wchar_t",   "while"})
      m.insert(QString::fromLatin1(w));
    return m;
  }();
  return mots;
}

// From `i` on `ouvre`, the index just past its matching `ferme`.
qsizetype ApresGroupe(const QStringList& t, qsizetype i, const QString& ouvre, const QString& ferme) {
  // Depth starts at zero, so t[i] should be `ouvre`. For `< a < b > > c` starting at 0 the result
  // is 6, the index of c. An unbalanced group returns t.size().
  int prof = 0;
  for (; i < t.size(); ++i) {
    if (t[i] == ouvre) ++prof;
    if (t[i] == ferme && --prof == 0) return i + 1;
  }
  return i;
}

// A declaration without its template heads and attributes.
QStringList SansDecor(const QStringList& t) {
  QStringList d;
  for (qsizetype i = 0; i < t.size();) {
    const QString suivant = i + 1 < t.size() ? t[i + 1] : QString();
    if (t[i] == QLatin1String("template") && suivant == QLatin1String("<")) {
      i = ApresGroupe(t, i + 1, QStringLiteral("<"), QStringLiteral(">"));
    } else if (t[i] == QLatin1String("[") && suivant == QLatin1String("[")) {
      i = ApresGroupe(t, i, QStringLiteral("["), QStringLiteral("]"));
    } else if ((t[i] == QLatin1String("__attribute__") || t[i] == QLatin1String("alignas")) &&
               suivant == QLatin1String("(")) {
      i = ApresGroupe(t, i + 1, QStringLiteral("("), QStringLiteral(")"));
    } else {
      d << t[i++];
    }
  }
  return d;
}

// What a '{' opened. Espace is a namespace or extern block whose contents are still namespace
// scope, Enum is an unscoped enum whose enumerators are collected, and Autre is anything whose
// contents are ignored.
enum class Portee { Espace, Enum, Autre };

// Adds the name a declaration of namespace scope gives; tells what a brace
// after it opens.
Portee Declaration(const QStringList& jetons, QSet<QString>& noms) {
  const QStringList c = SansDecor(jetons);
  if (c.isEmpty()) return Portee::Autre;
  // Looking at two tokens also covers `inline namespace`. `extern "C" {` is reduced to just
  // "extern" because its literal was dropped.
  if (c.mid(0, 2).contains(QLatin1String("namespace")) || c == QStringList{QStringLiteral("extern")})
    return Portee::Espace;
  if (c[0] == QLatin1String("using")) {
    // `using X = ...` adds X. `using namespace` and `using std::x` add nothing.
    if (c.size() > 2 && c[2] == QLatin1String("=") && EstNom(c[1])) noms.insert(c[1]);
    return Portee::Autre;
  }
  if (c.contains(QLatin1String("operator"))) return Portee::Autre;
  for (const char* genre : {"class", "struct", "union", "enum"}) {
    const qsizetype k = c.mid(0, 2).indexOf(QLatin1String(genre));
    if (k < 0) continue;
    // `enum class E` and `enum struct E` are scoped, so their enumerators are not namespace names.
    const bool portee = c.value(k + 1) == QLatin1String("class") || c.value(k + 1) == QLatin1String("struct");
    QString nom;
    // Takes the last non-keyword name before a base list or template arguments. For example `class
    // EXPORT Foo : public Bar` gives Foo. Forward declarations such as `struct Foo;` count as
    // declaring Foo too.
    for (qsizetype j = k + 1; j < c.size() && c[j] != QLatin1String(":") && c[j] != QLatin1String("<"); ++j)
      if (EstNom(c[j]) && !MotsCles().contains(c[j])) nom = c[j];
    if (!nom.isEmpty()) noms.insert(nom);
    return qstrcmp(genre, "enum") == 0 && !portee ? Portee::Enum : Portee::Autre;
  }
  if (c.contains(QLatin1String("typedef"))) {
    // The last non-keyword name is the alias. For example `typedef void (*F)(int)` gives F, since
    // int is a keyword.
    for (qsizetype j = c.size() - 1; j >= 0; --j)
      if (EstNom(c[j]) && !MotsCles().contains(c[j])) {
        noms.insert(c[j]);
        break;
      }
    return Portee::Autre;
  }
  // A function or a variable: the last name before its parameters or value.
  int chevrons = 0;
  qsizetype fin = c.size();
  // fin is the first '(', '=', '{', '[' or ':' outside template arguments. "::" is its own token,
  // so qualified types do not stop the scan.
  for (qsizetype j = 0; j < c.size() && fin == c.size(); ++j) {
    if (c[j] == QLatin1String("<"))
      ++chevrons;
    else if (c[j] == QLatin1String(">") && chevrons > 0)
      --chevrons;
    else if (chevrons == 0 && QStringList{"(", "=", "{", "[", ":"}.contains(c[j]))
      fin = j;
  }
  qsizetype dernier = -1;
  int nombre = 0;
  for (qsizetype j = 0; j < fin; ++j)
    if (EstNom(c[j])) {
      dernier = j;
      ++nombre;
    }
  // At least two names are needed, as in type plus name. `const QStringList kCouches =` gives
  // kCouches, while `void Lecteur::f(` is skipped because f follows "::". A bare call `f(x);` has
  // one name and adds nothing.
  if (nombre >= 2 && c.value(dernier - 1) != QLatin1String("::") && !MotsCles().contains(c[dernier]))
    noms.insert(c[dernier]);
  return Portee::Autre;
}

// The names a file declares at namespace scope, its macros included.
QSet<QString> NomsDeclares(const Code& code) {
  // pile holds what each open brace is. courant holds the tokens since the last ';', '{' or '}'.
  QSet<QString> noms = code.macros;
  QList<Portee> pile;
  QStringList courant;
  // True when the first `jusque` open braces are all namespaces, that is, the next token is at
  // namespace scope.
  auto dansEspace = [&](qsizetype jusque) {
    for (qsizetype k = 0; k < jusque; ++k)
      if (pile[k] != Portee::Espace) return false;
    return true;
  };
  for (const QString& t : code.jetons) {
    if (!pile.isEmpty() && pile.last() == Portee::Enum && dansEspace(pile.size() - 1)) {
      // The enumerators of an unscoped enum belong to the namespace.
      if (t == QLatin1String("}")) {
        pile.removeLast();
        courant.clear();
      } else {
        // An enumerator is a name that opens the list or follows a comma. For `enum E { A = 1, B
        // }` that gives A and B.
        if (EstNom(t) && (courant.isEmpty() || courant.last() == QLatin1String(","))) noms.insert(t);
        courant << t;
      }
      continue;
    }
    if (t == QLatin1String("{")) {
      // Declaration runs only at namespace scope. Braces inside classes or functions are pushed as
      // Autre and their contents are never read.
      pile << (dansEspace(pile.size()) ? Declaration(courant, noms) : Portee::Autre);
      courant.clear();
    } else if (t == QLatin1String("}")) {
      // A stray '}' with nothing open is ignored, not popped.
      if (!pile.isEmpty()) pile.removeLast();
      courant.clear();
    } else if (t == QLatin1String(";")) {
      if (dansEspace(pile.size())) Declaration(courant, noms);
      courant.clear();
    } else {
      courant << t;
    }
  }
  return noms;
}

// The names a file declares anywhere (parameters, locals, members) as
// "type name" followed by what may end a declarator.
QSet<QString> NomsDeclaresPartout(const QStringList& t) {
  // Tokens that may precede a name without being its type.
  static const QSet<QString> pasUnType = {"return", "case", "else",      "throw",    "new",      "delete",
                                          "goto",   "do",   "co_return", "co_yield", "co_await", "sizeof",
                                          "typeid", "and",  "or",        "not",      "emit",     "Q_EMIT"};
  static const QSet<QString> apres = {";", ",", ")", "=", "{", "[", "(", ":"};
  QSet<QString> noms;
  // A name counts as declared when it follows a type-like token and precedes a token that can end
  // a declarator. For example `const QString& ligne)` gives ligne, and `int n =` gives n, but
  // `return x;` gives nothing. The first and last tokens are never taken.
  for (qsizetype i = 1; i + 1 < t.size(); ++i) {
    const QString& avant = t[i - 1];
    if (!EstNom(t[i]) || MotsCles().contains(t[i]) || !apres.contains(t[i + 1])) continue;
    if ((EstNom(avant) && !pasUnType.contains(avant)) || avant == QLatin1String("*") || avant == QLatin1String("&") ||
        avant == QLatin1String(">"))
      noms.insert(t[i]);
  }
  return noms;
}

// The names a file uses unqualified or as zel::name (members and names of
// other scopes are left out).
QSet<QString> NomsUtilises(const QStringList& t) {
  QSet<QString> noms;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!EstNom(t[i]) || MotsCles().contains(t[i])) continue;
    const QString avant = i > 0 ? t[i - 1] : QString();
    if (avant == QLatin1String(".") || avant == QLatin1String("->")) continue;
    // `zel::Foo` keeps Foo and `std::vector` drops vector. The qualifier itself, such as std, is
    // still kept as a use.
    if (avant == QLatin1String("::") && i > 1 && EstNom(t[i - 2]) && t[i - 2] != QLatin1String("zel")) continue;
    noms.insert(t[i]);
  }
  return noms;
}

bool NomQt(const QString& nom) {
  // Qt-style class names: Q, an upper-case letter, then a lower-case one. QString qualifies;
  // QIODevice and QT_VERSION do not.
  return nom.size() > 2 && nom[0] == QLatin1Char('Q') && nom[1].isUpper() && nom[2].isLower();
}

// The tree's files and Qt's headers, each read once.
class Lecteur {
 public:
  // Angle includes search these folders in order: each of `inclusions` under the root, then Qt's
  // header folder and each of its subfolders by name. Quoted includes try the including file's
  // folder first.
  Lecteur(const QString& racine, const QStringList& inclusions) : racine_(QDir::cleanPath(racine)) {
    for (const QString& d : inclusions) dossiers_ << QDir::cleanPath(racine_ + QLatin1Char('/') + d);
    // Qt's headers: its folder and one folder per module.
    const QString qt = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    dossiers_ << qt;
    for (const QString& m : QDir(qt).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
      dossiers_ << qt + QLatin1Char('/') + m;
  }

  // True only for paths strictly below the root.
  bool duProjet(const QString& f) const { return f.startsWith(racine_ + QLatin1Char('/')); }

  // The reference points into codes_, and a later insertion may invalidate it.
  const Code& code(const QString& f) {
    auto it = codes_.find(f);
    if (it == codes_.end()) it = codes_.insert(f, LitCode(Texte(f)));
    return *it;
  }

  // Whether a file of the closure names `nom`: in the code of the tree's
  // files, anywhere in Qt's headers (which declare most classes ahead).
  bool nomme(const QString& f, const QString& nom) {
    // Project files are judged by their tokens and #define names. Qt headers are judged by every
    // identifier-like word of their raw text, comments included.
    if (duProjet(f)) return jetons(f).contains(nom) || code(f).macros.contains(nom);
    auto it = motsQt_.find(f);
    if (it == motsQt_.end()) {
      static const QRegularExpression mot(QStringLiteral(R"([A-Za-z_]\w*)"));
      QSet<QString> mots;
      for (const QRegularExpressionMatch& m : mot.globalMatch(Texte(f))) mots.insert(m.captured());
      it = motsQt_.insert(f, mots);
    }
    return it->contains(nom);
  }

  // The file and every file it includes, directly or not, that exists.
  QSet<QString> fermeture(const QString& f) {
    // Depth-first with an explicit stack. vus stops include cycles from looping, and the starting
    // file is part of the result.
    QSet<QString> vus;
    QStringList pile{f};
    while (!pile.isEmpty()) {
      const QString g = pile.takeLast();
      if (vus.contains(g)) continue;
      vus.insert(g);
      pile << inclus(g);
    }
    return vus;
  }

 private:
  const QSet<QString>& jetons(const QString& f) {
    auto it = jetons_.find(f);
    if (it == jetons_.end()) {
      const QStringList& t = code(f).jetons;
      it = jetons_.insert(f, QSet<QString>(t.begin(), t.end()));
    }
    return *it;
  }

  // Each include resolves to the first folder where the cleaned path is an existing file. Includes
  // found nowhere, such as standard headers outside these folders, are dropped. Lines are read
  // raw, so includes inside comments still count.
  const QStringList& inclus(const QString& f) {
    auto it = inclus_.find(f);
    if (it != inclus_.end()) return *it;
    QStringList trouves;
    const QString ici = QFileInfo(f).path();
    for (const QString& ligne : Texte(f).split(QLatin1Char('\n'))) {
      const std::optional<Inclusion> i = LitInclusion(ligne);
      if (!i) continue;
      QStringList ou = dossiers_;
      if (!i->chevrons) ou.prepend(ici);
      for (const QString& d : ou) {
        const QString g = QDir::cleanPath(d + QLatin1Char('/') + i->chemin);
        if (QFileInfo(g).isFile()) {
          trouves << g;
          break;
        }
      }
    }
    return *inclus_.insert(f, trouves);
  }

  QString racine_;
  QStringList dossiers_;
  QHash<QString, Code> codes_;
  QHash<QString, QSet<QString>> jetons_;
  QHash<QString, QSet<QString>> motsQt_;
  QHash<QString, QStringList> inclus_;
};

}  // namespace

QString CheminInclus(const QString& fichier, const QString& ligne) {
  const std::optional<Inclusion> i = LitInclusion(ligne);
  if (!i) return {};
  // Quoted paths that start with '.' or have no '/' are resolved against the file's folder; the
  // rest are taken as written from the root. For example "progress.h" in imaging/a.cpp gives
  // imaging/progress.h, and "../app/x.h" gives app/x.h.
  const bool local = !i->chevrons && (i->chemin.startsWith(QLatin1Char('.')) || !i->chemin.contains(QLatin1Char('/')));
  return QDir::cleanPath(local ? QFileInfo(fichier).path() + QLatin1Char('/') + i->chemin : i->chemin);
}

bool IncludeMontante(const QString& fichier, const QString& ligne) {
  const QString cible = CheminInclus(fichier, ligne);
  // A target of rank -1, such as <QDir>, is never upward. For example an imaging file (rank 2)
  // including app/frmSearch.h (rank 10) is.
  return !cible.isEmpty() && RangCouche(cible) > RangCouche(fichier);
}

// Only layer folders are scanned. Each fault reads "path:line: directive" with lines counted from
// 1, or a note that the file cannot be read.
QStringList IncludesMontantes(const QString& racine) {
  QStringList fautes;
  for (const QString& couche : kCouches) {
    for (const QString& chemin :
         Fichiers(racine + QLatin1Char('/') + couche, {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
      QFile f(chemin);
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fautes << chemin + QStringLiteral(": cannot be read");
        continue;
      }
      const QString fichier = QDir(racine).relativeFilePath(chemin);
      QTextStream in(&f);
      for (int ligne = 1; !in.atEnd(); ++ligne) {
        const QString texte = in.readLine();
        if (IncludeMontante(fichier, texte))
          fautes << fichier + QLatin1Char(':') + QString::number(ligne) + QStringLiteral(": ") + texte.trimmed();
      }
    }
  }
  return fautes;
}

QStringList NomsSansInclude(const QString& racine, const QStringList& dossiers, const QStringList& inclusions) {
  Lecteur lecteur(racine, inclusions);
  QStringList sources;
  QHash<QString, QStringList> declarants;  // name -> the headers that declare it
  for (const QString& d : dossiers) {
    for (const QString& f :
         Fichiers(QDir::cleanPath(racine + QLatin1Char('/') + d), {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
      // Sources are checked later; only headers feed the index of declarants.
      if (f.endsWith(QLatin1String(".cpp"))) {
        sources << f;
        continue;
      }
      for (const QString& nom : NomsDeclares(lecteur.code(f))) declarants[nom] << f;
    }
  }
  QStringList fautes;
  const QDir dir(racine);
  for (const QString& f : sources) {
    const Code code = lecteur.code(f);  // a copy: the reader's tables grow below
    const QSet<QString> propres = NomsDeclares(code) + NomsDeclaresPartout(code.jetons);
    const QSet<QString> fermeture = lecteur.fermeture(f);
    QStringList manquants;
    for (const QString& nom : NomsUtilises(code.jetons)) {
      // Names the source declares itself, at namespace scope or as locals, members or parameters,
      // need no header.
      if (propres.contains(nom)) continue;
      const QStringList ou = declarants.value(nom);
      // A name no scanned header declares is ignored unless it looks like a Qt class.
      if (ou.isEmpty() && !NomQt(nom)) continue;
      bool vu = false;
      // Found when a declaring header is in the closure. Failing that, any other project file of
      // the closure that names it is enough, or for Qt-style names any file of the closure, Qt
      // headers included.
      for (const QString& h : ou) vu = vu || fermeture.contains(h);
      for (const QString& g : fermeture)
        if (!vu && g != f && (lecteur.duProjet(g) || NomQt(nom))) vu = lecteur.nomme(g, nom);
      if (vu) continue;
      QStringList noms;
      for (const QString& h : ou) noms << dir.relativeFilePath(h);
      // Reported as "Name (header, ...)", or "Name (Qt)" when no scanned header declares it. Each
      // fault is prefixed with the source's path relative to the root.
      manquants << nom + QStringLiteral(" (") +
                       (noms.isEmpty() ? QStringLiteral("Qt") : noms.join(QStringLiteral(", "))) + QLatin1Char(')');
    }
    manquants.sort();
    for (const QString& m : manquants) fautes << dir.relativeFilePath(f) + QStringLiteral(": ") + m;
  }
  return fautes;
}

}  // namespace zel::test
