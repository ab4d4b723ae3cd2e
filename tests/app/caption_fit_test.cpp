// Every caption fits its control with the font the application uses: a
// caption cut by its box is a fault of the box (or of the font size), never
// a reason to shorten the text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <algorithm>
#include <cxxabi.h>
#include <optional>

#include "all_windows.h"
#include "common/ink.h"
#include "app_fixture.h"

using namespace zel;
using zel::test::ChargeToutesLesFenetres;
using zel::test::EncreEntiere;
using zel::test::EncreMontree;
using zel::test::HauteurEntiere;
using zel::test::HauteurMontree;
using zel::test::MainWindowTest;

using CaptionFit = MainWindowTest;

namespace {

std::string demangled(const char* n) {
  int status = 0;
  char* d = abi::__cxa_demangle(n, nullptr, nullptr, &status);
  std::string r = status == 0 && d ? d : n;
  std::free(d);
  return r;
}

// The text a control shows: "&" marks the access key, "&&" is one "&".
QString shown(QString t, bool mnemonic) {
  if (!mnemonic) return t;
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QChar(1), QLatin1Char('&'));
  return t;
}

struct Cut {
  QString where, text;
  int need, have;
};

// The window's class and the control's kind.
QString nameOf(const QWidget* w) {
  const QWidget* f = w->window();
  return QString::fromStdString(demangled(typeid(*f).name())) + " " + w->metaObject()->className();
}

// Width each kind of control leaves to its text, from the style's own
// geometry, against the text's advance in the control's font.
void check(QWidget* w, std::vector<Cut>& cuts) {
  // A hidden control shows no caption; a hidden frame shows its title later.
  if (w->isHidden() && !qobject_cast<QGroupBox*>(w)) return;
  // A captioned control reaching out of its container is cut by it.
  const bool captioned = qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) ||
                         (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
  if (captioned && w->parentWidget() && w->geometry().right() >= w->parentWidget()->width())
    cuts.push_back({nameOf(w), QStringLiteral("(right edge)"), w->geometry().right() + 1, w->parentWidget()->width()});
  const QFontMetrics fm(w->font());
  auto need = [&](const QString& t) { return fm.horizontalAdvance(t); };
  auto add = [&](const QString& t, int n, int have) {
    if (n > have) cuts.push_back({nameOf(w), t, n, have});
  };
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect r = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
    const QString t = shown(b->text(), true);
    // A box no wider than its square is meant to show the square alone.
    if (!t.isEmpty() && r.width() > 0) add(t, need(t), r.width());
  } else if (auto* b = qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect r = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, b);
    if (const auto* ob = qobject_cast<const OptionButton*>(b); ob && ob->WordWrap) {
      // A caption that goes on over several lines: all of them in the button.
      const int h = fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, b->text()).height();
      if (h > b->height()) cuts.push_back({nameOf(w), b->text(), h, b->height()});
      return;
    }
    const QString t = shown(b->text(), true);
    if (!t.isEmpty()) add(t, need(t), r.width());
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    const QString t = shown(b->text(), true);
    // The button's frame on either side; the rest is the text's.
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (!t.isEmpty()) add(t, need(t), b->width() - 2 * frame);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return;
    const QRect r = l->contentsRect();
    const int indent = l->indent() > 0 ? l->indent() : 0;
    // A caption on one line in a font taller than its label shows all its
    // letters, descenders included: as tall as the same line drawn where
    // nothing cuts it.
    auto whole = [&] {
      if (QFontMetrics(l->font()).height() <= r.height()) return;
      const int n = HauteurEntiere(*l, l->font()), montree = HauteurMontree(*l);
      if (montree < n) cuts.push_back({nameOf(w), l->text() + QStringLiteral(" (letters' height)"), n, montree});
    };
    if (l->wordWrap()) {
      // Wrapped text: every line but the last whole, the last at least to
      // the top of its capitals.
      const int h = fm.boundingRect(QRect(0, 0, r.width() - indent, 100000), Qt::TextWordWrap, l->text()).height();
      const int lines = std::max(1, (h + fm.lineSpacing() / 2) / fm.lineSpacing());
      if (lines == 1) return whole();
      const int n = (lines - 1) * fm.lineSpacing() + fm.capHeight();
      if (n > r.height()) cuts.push_back({nameOf(w), l->text(), n, r.height()});
      return;
    }
    if (!l->text().contains(QLatin1Char('\n'))) whole();
    for (const QString& line : l->text().split(QLatin1Char('\n'))) add(line, need(line), r.width() - indent);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    const QString t = shown(g->title(), true);
    if (!t.isEmpty()) add(t, need(t), g->width() - 2 * fm.averageCharWidth());
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    // The shown item is drawn one pixel inside the edit field on each side.
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    for (int i = 0; i < c->count(); ++i) add(c->itemText(i), need(c->itemText(i)), r.width() - 2);
  }
}

std::vector<Cut> cutsIn(Form& f) {
  std::vector<Cut> cuts;
  for (QWidget* w : f.findChildren<QWidget*>()) check(w, cuts);
  return cuts;
}


}  // namespace

// Both languages: every window is loaded in French, checked, then switched
// to English (which captions the loaded windows again) and checked again;
// the windows captioned only at their load are loaded afresh in English.
TEST_F(CaptionFit, EveryCaptionFitsItsControl) {
  frmZEL& f = demarre(1036);
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    if (english) {
      f.mnuEnglish.Press();
      unloadForm<frmFondBlanc>();
      CollectUnloadedForms();
    }
    ChargeToutesLesFenetres();
    for (Form* w : FormRegistry::loadedInOrder()) {
      // Shown, so that the windows that place controls on their resize have done it.
      const bool visible = w->isVisible();
      w->QWidget::show();
      const std::vector<Cut> cuts = cutsIn(*w);
      if (!visible) w->QWidget::hide();
      for (const Cut& c : cuts)
        ADD_FAILURE() << c.where.toStdString() << ": \"" << c.text.toStdString() << "\" needs " << c.need
                      << " px, has " << c.have;
    }
  }
}

// The information window's bold heading has a font taller than its label:
// painted, its letters show whole, the tail of its "j" included, pixel for
// pixel as its font draws them where nothing cuts them.
TEST_F(CaptionFit, TheInformationHeadingShowsItsDescenders) {
  demarre(1036);
  frmContact& c = form<frmContact>();
  c.QWidget::show();
  Label& l = c.Label2;
  ASSERT_TRUE(l.text().contains(QLatin1Char('j')));
  ASSERT_GT(QFontMetrics(l.font()).height(), l.height());
  const QImage shown = EncreMontree(l);
  EXPECT_EQ(shown.height(), HauteurEntiere(l, l.font()));
  EXPECT_TRUE(shown == EncreEntiere(l, l.font()));
}

namespace {

// The captions the sources give the progress windows, read from the
// arguments of every `.caption(` call: string literals, `Lang(fr, en)`, the
// pair `caption(fr, en)`, `+`, `?:` (each branch), QStringLiteral and the
// like, and the numbers of `QString::number` and `.arg` as the widest number
// the caption can show: a count (8 digits: none exceeds the pixel limit) or
// what its file gives (kNombresTapes).
class LecteurLegende {
 public:
  using Legendes = std::vector<std::pair<QString, QString>>;
  static constexpr const char* kNombre = "88888888";

  explicit LecteurLegende(const QString& texte, const QString& nombre = QLatin1String(kNombre)) : nombre_(nombre) {
    static const QRegularExpression jeton(
        QStringLiteral(R"re(\s*("(?:[^"\\]|\\.)*"|[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*|->|==|!=|&&|\|\||.))re"));
    for (auto m = jeton.globalMatch(texte); m.hasNext();) {
      const QString t = m.next().captured(1);
      if (!t.isEmpty()) j_.push_back(t);
    }
  }
  // The caption's forms in French and English; none when it holds what
  // cannot be read (a file name, a variable).
  std::optional<Legendes> lis() {
    std::vector<Legendes> args;
    if (!arguments(0, j_.size(), args)) return std::nullopt;
    if (args.size() == 1) return args[0];
    if (args.size() != 2) return std::nullopt;
    return lang(args[0], args[1]);
  }

 private:
  std::vector<QString> j_;
  QString nombre_;

  // Lang(fr, en): the French of each form of fr with the English of each of en.
  static Legendes lang(const Legendes& fr, const Legendes& en) {
    Legendes r;
    for (const auto& a : fr)
      for (const auto& b : en) r.emplace_back(a.first, b.second);
    return r;
  }

  // The top-level tokens of [d, f) equal to t.
  std::vector<size_t> auNiveau(size_t d, size_t f, const QString& t) const {
    std::vector<size_t> r;
    int niveau = 0;
    for (size_t k = d; k < f; ++k) {
      if (j_[k] == QLatin1String("(")) ++niveau;
      else if (j_[k] == QLatin1String(")")) --niveau;
      else if (niveau == 0 && j_[k] == t) r.push_back(k);
    }
    return r;
  }
  // The closing parenthesis of the one at k.
  size_t ferme(size_t k) const {
    int niveau = 0;
    for (; k < j_.size(); ++k) {
      if (j_[k] == QLatin1String("(")) ++niveau;
      if (j_[k] == QLatin1String(")") && --niveau == 0) return k;
    }
    return j_.size();
  }
  bool arguments(size_t d, size_t f, std::vector<Legendes>& args) {
    std::vector<size_t> v = auNiveau(d, f, QStringLiteral(","));
    v.push_back(f);
    for (size_t k : v) {
      std::optional<Legendes> a = expression(d, k);
      if (!a) return false;
      args.push_back(*a);
      d = k + 1;
    }
    return true;
  }
  std::optional<Legendes> expression(size_t d, size_t f) {
    const std::vector<size_t> q = auNiveau(d, f, QStringLiteral("?"));
    if (!q.empty()) {
      // The condition is not read: each branch is a caption.
      int niveau = 0;
      for (size_t k = q[0] + 1; k < f; ++k) {
        if (j_[k] == QLatin1String("(")) ++niveau;
        else if (j_[k] == QLatin1String(")")) --niveau;
        else if (niveau == 0 && j_[k] == QLatin1String("?")) ++niveau;  // a nested ?: within the branch
        else if (j_[k] == QLatin1String(":") && niveau-- == 0) {
          std::optional<Legendes> a = expression(q[0] + 1, k), b = expression(k + 1, f);
          if (!a || !b) return std::nullopt;
          a->insert(a->end(), b->begin(), b->end());
          return a;
        }
      }
      return std::nullopt;
    }
    std::vector<size_t> plus = auNiveau(d, f, QStringLiteral("+"));
    plus.push_back(f);
    Legendes r{{QString(), QString()}};
    for (size_t k : plus) {
      std::optional<Legendes> t = terme(d, k);
      if (!t) return std::nullopt;
      Legendes n;
      for (const auto& a : r)
        for (const auto& b : *t) n.emplace_back(a.first + b.first, a.second + b.second);
      r = n;
      d = k + 1;
    }
    return r;
  }
  std::optional<Legendes> terme(size_t d, size_t f) {
    if (d >= f) return std::nullopt;
    std::optional<Legendes> r;
    size_t k = d;
    const QString& t = j_[k];
    if (t.startsWith(QLatin1Char('"'))) {
      QString texte;
      for (; k < f && j_[k].startsWith(QLatin1Char('"')); ++k) texte += literal(j_[k].mid(1, j_[k].size() - 2));
      r = Legendes{{texte, texte}};
    } else if (t == QLatin1String("(")) {
      const size_t e = ferme(k);
      r = expression(k + 1, e);
      k = e + 1;
    } else if (k + 1 < f && j_[k + 1] == QLatin1String("(")) {
      const size_t e = ferme(k + 1);
      std::vector<Legendes> args;
      if (t == QLatin1String("QString::number")) {
        r = Legendes{{nombre_, nombre_}};
      } else if (arguments(k + 2, e, args)) {
        if (t == QLatin1String("Lang") && args.size() == 2) {
          r = lang(args[0], args[1]);
        } else if (args.size() == 1 && (t == QLatin1String("QStringLiteral") || t == QLatin1String("QString") ||
                                        t == QLatin1String("QString::fromUtf8") || t == QLatin1String("QLatin1String"))) {
          r = args[0];
        }
      }
      k = e + 1;
    }
    // .arg(n) after it: the count in place of the lowest %n.
    while (r && k + 2 < f && j_[k] == QLatin1String(".") && j_[k + 1] == QLatin1String("arg") &&
           j_[k + 2] == QLatin1String("(")) {
      for (auto& [fr, en] : *r) {
        fr = fr.arg(nombre_);
        en = en.arg(nombre_);
      }
      k = ferme(k + 2) + 1;
    }
    if (k != f) return std::nullopt;
    return r;
  }

  // A C++ string literal's text (the sources hold UTF-8 and simple escapes).
  static QString literal(const QString& s) {
    QString t;
    for (qsizetype i = 0; i < s.size(); ++i) {
      if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) ++i;
      t += s[i];
    }
    return t;
  }
};

// Files whose captions show a number typed by the user, with the widest
// one its box takes: the area of Delete Small Object, any 32-bit whole
// number.
const std::pair<const char*, const char*> kNombresTapes[] = {{"preprocessing/small_objects.cpp", "-2147483648"}};

struct LegendesTrouvees {
  LecteurLegende::Legendes lues;
  QStringList illisibles;  // the calls' arguments, as written
};

LegendesTrouvees legendesProgres() {
  LegendesTrouvees r;
  static const QRegularExpression appel(QStringLiteral(R"re(\.caption\()re"));
  const QDir racine(QStringLiteral(ZEL_SOURCE_DIR));
  for (const char* dossier : {"shared", "platform", "imaging", "preprocessing", "objects", "fabric", "intercepts",
                              "grainsize", "spatial", "workfiles", "app"}) {
    QDirIterator it(racine.filePath(QLatin1String(dossier)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString texte = QString::fromUtf8(f.readAll());
      QString nombre = QLatin1String(LecteurLegende::kNombre);
      for (const auto& [fichier, tape] : kNombresTapes)
        if (racine.relativeFilePath(f.fileName()) == QLatin1String(fichier)) nombre = QLatin1String(tape);
      for (auto m = appel.globalMatch(texte); m.hasNext();) {
        const qsizetype debut = m.next().capturedEnd();
        qsizetype fin = debut;
        for (int niveau = 1; fin < texte.size(); ++fin) {
          if (texte[fin] == QLatin1Char('"')) {
            for (++fin; fin < texte.size() && texte[fin] != QLatin1Char('"'); ++fin)
              if (texte[fin] == QLatin1Char('\\')) ++fin;
          } else if (texte[fin] == QLatin1Char('(')) {
            ++niveau;
          } else if (texte[fin] == QLatin1Char(')') && --niveau == 0) {
            break;
          }
        }
        const QString arguments = texte.mid(debut, fin - debut);
        if (const auto l = LecteurLegende(arguments, nombre).lis()) r.lues.insert(r.lues.end(), l->begin(), l->end());
        else r.illisibles << arguments.simplified();
      }
    }
  }
  return r;
}

}  // namespace

// The progress windows show each of their captions whole, in both
// languages, with the widest count in place of each number; the search
// reads every caption of the sources but the names of files.
TEST_F(CaptionFit, EveryProgressCaptionFitsTheProgressWindows) {
  demarre(1036);
  const LegendesTrouvees trouvees = legendesProgres();
  EXPECT_EQ(trouvees.illisibles,
            (QStringList{QStringLiteral("FichierArchiveAide()"), QStringLiteral("F + QStringLiteral(\"*.jpg\")")}));
  const LecteurLegende::Legendes& legendes = trouvees.lues;
  // The search reads the captions: known ones of each kind among them.
  const LecteurLegende::Legendes connues = {
      {QString::fromUtf8("Construction de l'image des distances centres à centres"),
       QStringLiteral("Built the image of center to center distances")},
      {QStringLiteral("Alloc. mem. image"), QStringLiteral("Alloc. mem. image")},
      {QString::fromUtf8("Recherche les trous de surface inférieure à -2147483648 pixels"),
       QStringLiteral("Looking for holes smaller than -2147483648 pixels")},
      {QString::fromUtf8("Dilatation (88888888) connexité 8"), QString::fromUtf8("Dilatation (88888888) connexité 8")},
      {QStringLiteral("Analyse des 88888888 objets"), QStringLiteral("Analyse 88888888 objects")},
      {QStringLiteral("Lectures des 88888888 objets"), QStringLiteral("Scanning 88888888 objects")},
  };
  for (const auto& c : connues)
    EXPECT_NE(std::find(legendes.begin(), legendes.end(), c), legendes.end()) << c.first.toStdString();
  EXPECT_GE(legendes.size(), 80u);
  for (frmDécompte* fenetre : {static_cast<frmDécompte*>(&form<frmDécompte>()),
                               static_cast<frmDécompte*>(&form<frmDécompteB>())}) {
    fenetre->QWidget::show();
    Label& l = fenetre->Label1;
    for (const auto& [fr, en] : legendes) {
      for (const QString& t : {fr, en}) {
        l.setCaption(t);
        std::vector<Cut> cuts;
        check(&l, cuts);
        for (const Cut& c : cuts)
          ADD_FAILURE() << c.where.toStdString() << ": \"" << c.text.toStdString() << "\" needs " << c.need
                        << " px, has " << c.have;
      }
    }
    l.setCaption(QStringLiteral("-"));
    fenetre->QWidget::hide();
  }
}
