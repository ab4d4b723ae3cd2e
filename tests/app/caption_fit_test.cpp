// Every caption fits its control with the font the application uses: a
// caption cut by its box is a fault of the box (or of the font size), never
// a reason to shorten the text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <cxxabi.h>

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
