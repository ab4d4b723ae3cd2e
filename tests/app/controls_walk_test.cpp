// Every enabled control and menu item of the main window does something a
// user can see: a window, a picture, a caption, a lamp, a message, the
// clipboard. The walk starts each control from an example session with its
// figures open, triggers it as a user does, and compares what shows.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <set>

#include "all_windows.h"
#include "app_fixture.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmVImage.h"
#include "intercepts/count_state.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "workfiles/session_commands.h"

using namespace zel;
using zel::test::ChargeToutesLesFenetres;
using zel::test::MainWindowTest;

namespace {

// Options read by the routines when they run, with no handler of their own.
bool luSeulement(frmZEL& f, QWidget* w) {
  std::set<QWidget*> lus = {&f.Check2,      &f.chkTensor,      &f.chkEllipse, &f.chkBox, &f.chkCircle,
                            &f.chkXY,       &f.cmbYo,          &f.chkTrame,   &f.chkTensorDir(0),
                            &f.chkTensorDir(1)};
  for (int k = 0; k < 8; ++k) lus.insert(&f.chkPhase(k));
  return lus.count(w) > 0;
}

// The other windows' options that the routines read when they run (the
// histogram's grey bars at its next redraw, the export's weight and
// divisions), and the overlay indicator of the centre-to-centre window that
// nothing reads.
bool luSeulementAilleurs(QWidget* w) {
  std::set<QWidget*> lus = {&form<frmFryStat>().ComboB1,  &form<frmFryStat>().cmbEchelleFry, &form<frmFryStat>().Combo3,
                            &form<frmFryStat>().chkFry,   &form<frmFryStat>().chkFryElli,    &form<frmFryStat>().Check1,
                            &form<frmInertiaTAVa>().chkMeta, &form<frmFourier>().Check1,     &form<frmTabCSD>().chkPenteO,
                            &form<frmTabCSD>().chkPenteI, &form<frmTabCSD>().unité,      &form<frmHisto>().Check1(3)};
  for (int k = 0; k < 2; ++k) {
    lus.insert(&form<frmExportTriaxelid>().Option3(k));
    lus.insert(&form<frmExportTriaxelid>().Combo3(k));
  }
  for (int k = 0; k < 3; ++k) {
    lus.insert(&form<frmEffacer>().Option1(k));
    lus.insert(&form<frmFryStat>().Option3(k));
  }
  return lus.count(w) > 0;
}


// Everything a user can see, as one digest.
class Empreinte {
 public:
  void ajoute(const QString& s) { h_.addData(s.toUtf8()); }
  void ajoute(const QImage& i) {
    if (!i.isNull()) h_.addData(QByteArrayView(reinterpret_cast<const char*>(i.constBits()), i.sizeInBytes()));
  }
  QByteArray valeur() { return h_.result(); }

 private:
  QCryptographicHash h_{QCryptographicHash::Sha1};
};

void menus(QMenu* m, const std::function<void(Menu&)>& f) {
  for (QAction* a : m->actions()) {
    if (a->menu()) menus(a->menu(), f);
    else if (auto* item = dynamic_cast<Menu*>(a)) f(*item);
  }
}
void menusDe(frmZEL& z, const std::function<void(Menu&)>& f) {
  for (QMenuBar* b : z.findChildren<QMenuBar*>())
    for (QAction* a : b->actions())
      if (a->menu()) menus(a->menu(), f);
}

// The tab page that holds a control, or -1 outside the tabs.
int ongletDe(frmZEL& f, QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    const int i = f.SSTab1.indexOf(p);
    if (i >= 0) return i;
  }
  return -1;
}

bool aUnGestionnaire(QWidget* w) {
  if (auto* c = dynamic_cast<CommandButton*>(w)) return c->Click || c->MouseDown || c->MouseUp;
  if (auto* c = dynamic_cast<CheckBox*>(w)) return c->Click || c->MouseDown || c->MouseUp;
  if (auto* c = dynamic_cast<OptionButton*>(w)) return c->Click || c->MouseDown;
  if (auto* c = dynamic_cast<ComboBox*>(w)) return bool(c->Click);
  if (auto* c = dynamic_cast<ScrollBar*>(w)) return bool(c->Change);
  if (auto* c = dynamic_cast<Slider*>(w)) return c->Change || c->Scroll;
  return false;
}

bool declenchable(QWidget* w) {
  return dynamic_cast<CommandButton*>(w) || dynamic_cast<CheckBox*>(w) || dynamic_cast<OptionButton*>(w) ||
         dynamic_cast<ComboBox*>(w) || dynamic_cast<ScrollBar*>(w) || dynamic_cast<Slider*>(w);
}

QString nom(QWidget* w) {
  QString t = QString::fromLatin1(w->metaObject()->className());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) t += QStringLiteral(" \"") + b->text() + '"';
  if (!w->toolTip().isEmpty()) t += QStringLiteral(" (") + w->toolTip() + ')';
  return t;
}

class ControlsWalk : public MainWindowTest {
 protected:
  // An example session with its object and intercept results and the
  // figures that the option controls redraw.
  // The program is started afresh each time, so that no option one control
  // left changes what the next one shows.
  frmZEL& base() {
    UnloadAllForms();
    ResetAllState();
    SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    frmZEL& f = demarre(1036);
    // Random orientations: the smoothed rose has secondary directions.
    f.mnuEx3.Press();
    EXPECT_GT(niobj, 0);
    f.CmdB2.Press();
    f.CmdB3.Press();
    f.SSTab1.setTab(0);
    dialogs.shown.clear();
    return f;
  }

  // `sauf`: the control triggered, whose own state is not an effect.
  QByteArray empreinte(QWidget* sauf = nullptr) {
    Empreinte e;
    e.ajoute(QString::number(dialogs.shown.size()) + '/' + QString::number(services.clears) + '/' + services.text +
             '/' + QString::number(sorties.size()));
    e.ajoute(services.image);
    for (int k = 0; k <= 6; ++k) e.ajoute(QString::number(FeuAllume(k)));
    e.ajoute(QString::number(ModeCouleur) + '/' + QString::number(Zoom) + '/' + QString::number(PasCSD));
    for (Form* w : FormRegistry::loadedInOrder()) {
      e.ajoute(QString::fromLatin1(typeid(*w).name()) + QString::number(w->isVisible()) + w->windowTitle());
      if (!w->isVisible()) continue;
      const QRect g = w->geometry();
      e.ajoute(QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
      if (w->hasSurface()) e.ajoute(w->surface().Picture());
      for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c == sauf) continue;
        e.ajoute(QString::number(c->isVisibleTo(w)) + QString::number(c->isEnabled()) + c->toolTip());
        if (auto* p = dynamic_cast<PictureBox*>(c)) e.ajoute(p->surface().Picture());
        else if (auto* l = qobject_cast<QLabel*>(c)) e.ajoute(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
          e.ajoute(b->text() + QString::number(b->isChecked()));
          if (auto* cb = dynamic_cast<CommandButton*>(c)) e.ajoute(QString::number(cb->BackColor()));
        }
        else if (auto* x = qobject_cast<QComboBox*>(c)) e.ajoute(QString::number(x->currentIndex()) + x->currentText());
        else if (auto* t = qobject_cast<QLineEdit*>(c)) e.ajoute(t->text());
        else if (auto* s = dynamic_cast<Shape*>(c)) e.ajoute(QString::number(s->FillColor()) + QString::number(s->FillStyle()));
        else if (auto* l = dynamic_cast<LineCtl*>(c)) e.ajoute(QString::number(l->BorderColor()) + '/' + QString::number(l->BorderWidth()));
        else if (auto* tab = qobject_cast<QTabWidget*>(c)) e.ajoute(QString::number(tab->currentIndex()));
        e.ajoute(QString::number(int(c->cursor().shape())) + QString::number(c->cursor().pixmap().cacheKey()));
      }
    }
    if (frmZEL* f = principale())
      menusDe(*f, [&e](Menu& m) { e.ajoute(m.text() + QString::number(m.isChecked()) + QString::number(m.isVisible())); });
    return e.valeur();
  }

  // Where the example already shows what a control gives, that is first
  // moved away, the way a user would.
  void prepare(frmZEL& f, QWidget* w) {
    bool phase = w == &f.cmdPhase(0);
    for (int k = 0; k < 8; ++k) phase = phase || w == &f.cmdPhaseC(k);
    if (phase) {
      f.Option2(0).setValue(true);
      dialogs.answerColor(RGB(1, 2, 3));
      f.Command11.Press();
    }
    if (w == &f.CmdB2) form<frmDirectionTAV>().Hide();
    if (w == &f.CmdB3) form<frmDirectionRfPhi>().Hide();
    if (w == &f.Command6) form<frmVImage>().Hide();
    if (w == &f.Option2(0)) f.Option2(1).setValue(true);
    dialogs.shown.clear();
  }

  // Triggers a control as a user does.
  static void declenche(frmZEL& f, QWidget* w) {
    const int onglet = ongletDe(f, w);
    if (onglet >= 0) f.SSTab1.setTab(onglet);
    if (auto* c = dynamic_cast<ComboBox*>(w)) {
      c->setListIndex(c->ListIndex() == 0 && c->count() > 1 ? 1 : 0);
    } else if (auto* s = dynamic_cast<ScrollBar*>(w)) {
      s->setValue(s->value() == s->minimum() ? s->maximum() : s->minimum());
    } else if (auto* s = dynamic_cast<Slider*>(w)) {
      QTest::keyClick(s, s->value() == s->minimum() ? Qt::Key_End : Qt::Key_Home);
    } else {
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
  }
};

}  // namespace

// The main window is made afresh for each control: controls are found again
// by their kind and place.
TEST_F(ControlsWalk, EveryEnabledControlOfTheMainWindowDoesSomething) {
  dialogs.onUnexpected = nullptr;  // unanswered boxes are cancelled, and count as shown
  frmZEL* f = &base();

  // The controls as they stand with results: the enabled ones of every tab.
  auto tous = [](frmZEL& z) {
    std::vector<QWidget*> v;
    for (QWidget* w : z.findChildren<QWidget*>())
      if (declenchable(w)) v.push_back(w);
    return v;
  };
  // A control's key: its kind, its tab, its container's kind and its place there.
  auto cle = [](QWidget* w) {
    const QRect g = w->geometry();
    frmZEL& z = *static_cast<frmZEL*>(principale());
    return QStringLiteral("%1 %2 %3 %4,%5,%6,%7")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(ongletDe(z, w))
        .arg(QString::fromLatin1(w->parentWidget()->metaObject()->className()))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
  };
  auto trouve = [&](frmZEL& z, const QString& k) -> QWidget* {
    QWidget* r = nullptr;
    for (QWidget* w : tous(z))
      if (cle(w) == k) {
        EXPECT_EQ(r, nullptr) << "two controls at one place: " << k.toStdString();
        r = w;
      }
    return r;
  };
  std::vector<QString> controles;
  for (QWidget* w : tous(*f))
    if (w->isEnabled() && !w->isHidden()) controles.push_back(cle(w));
  ASSERT_GT(controles.size(), 80u);

  int essayes = 0;
  for (const QString& k : controles) {
    QWidget* w = trouve(*f, k);
    ASSERT_NE(w, nullptr) << k.toStdString();
    SCOPED_TRACE(nom(w).toStdString());
    if (!aUnGestionnaire(w)) {
      EXPECT_TRUE(luSeulement(*f, w)) << "no handler";
      continue;
    }
    f = &base();
    w = trouve(*f, k);
    ASSERT_NE(w, nullptr) << k.toStdString();
    prepare(*f, w);
    const int onglet = ongletDe(*f, w);
    if (onglet >= 0) f->SSTab1.setTab(onglet);
    const QByteArray avant = empreinte(w);
    declenche(*f, w);
    EXPECT_NE(empreinte(w), avant) << "nothing changed";
    ++essayes;
  }
  EXPECT_GT(essayes, 70);
}

TEST_F(ControlsWalk, EveryMenuItemDoesSomething) {
  dialogs.onUnexpected = nullptr;
  auto items = [](frmZEL& f) {
    std::vector<Menu*> v;
    menusDe(f, [&](Menu& m) { v.push_back(&m); });
    return v;
  };
  frmZEL* f = &base();
  std::vector<int> choisis;
  int quitter = -1;
  {
    const std::vector<Menu*> tous = items(*f);
    for (int i = 0; i < int(tous.size()); ++i) {
      Menu& m = *tous[size_t(i)];
      if (&m == &f->mnuQuitter) quitter = i;
      else if (m.isVisible() && m.isEnabled() && !m.isSeparator()) choisis.push_back(i);
    }
  }
  ASSERT_GT(choisis.size(), 50u);
  choisis.push_back(quitter);  // last: it ends the program
  for (int i : choisis) {
    Menu* m = items(*f)[size_t(i)];
    SCOPED_TRACE(m->text().toStdString());
    EXPECT_TRUE(bool(m->Click)) << "no handler";
    if (!m->Click) continue;
    f = &base();
    m = items(*f)[size_t(i)];
    // Choices already in force are first moved away, and the language
    // items are watched from another tab, which they leave.
    if (m == &f->mnuWindowM) f->mnuWindowP.Press();
    if (m == &f->mnuFrançais) f->mnuEnglish.Press();
    if (m == &f->mnuEnglish) f->mnuFrançais.Press();
    if (m == &f->mnuContact) form<frmContact>().Hide();
    f->SSTab1.setTab(1);
    dialogs.shown.clear();
    const QByteArray avant = empreinte();
    const bool fin = m == &f->mnuQuitter;
    m->Press();
    if (fin) {
      EXPECT_FALSE(isLoaded<frmZEL>());
      break;
    }
    EXPECT_NE(empreinte(), avant) << "nothing changed";
  }
}

// The other windows, loaded with results: each enabled control has a handler
// or is an option that a routine reads when it runs.
TEST_F(ControlsWalk, EveryEnabledControlOfTheOtherWindowsHasAHandlerOrIsRead) {
  dialogs.onUnexpected = nullptr;
  frmZEL& f = base();
  ChargeToutesLesFenetres();
  form<frmTabCSD>();
  int vus = 0;
  for (Form* w : FormRegistry::loadedInOrder()) {
    if (w == &f) continue;
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!declenchable(c) || !c->isEnabled() || c->isHidden()) continue;
      ++vus;
      SCOPED_TRACE(QString::fromLatin1(typeid(*w).name()).toStdString() + " " + nom(c).toStdString());
      EXPECT_TRUE(aUnGestionnaire(c) || luSeulementAilleurs(c)) << "no handler";
    }
  }
  EXPECT_GT(vus, 60);
}

// Each handled control of the other windows, triggered on a fresh program
// with every window loaded and its own window shown.
TEST_F(ControlsWalk, EveryHandledControlOfTheOtherWindowsDoesSomething) {
  dialogs.onUnexpected = nullptr;
  auto charge = [this]() -> frmZEL& {
    frmZEL& z = base();
    ChargeToutesLesFenetres();
    form<frmTabCSD>();
    return z;
  };
  // Window and position in it: the windows are built alike each time.
  using Cle = std::pair<std::string, int>;
  auto controles = [](frmZEL& z) {
    std::vector<std::pair<Cle, QWidget*>> v;
    for (Form* w : FormRegistry::loadedInOrder()) {
      if (w == &z) continue;
      int i = 0;
      for (QWidget* c : w->findChildren<QWidget*>())
        if (declenchable(c)) v.push_back({{typeid(*w).name(), i++}, c});
    }
    return v;
  };
  std::vector<Cle> cles;
  for (auto& [k, c] : controles(charge()))
    if (c->isEnabled() && !c->isHidden() && aUnGestionnaire(c)) cles.push_back(k);
  ASSERT_GT(cles.size(), 40u);
  for (const Cle& k : cles) {
    frmZEL& z = charge();
    QWidget* c = nullptr;
    for (auto& [k2, c2] : controles(z))
      if (k2 == k) c = c2;
    ASSERT_NE(c, nullptr) << k.first;
    SCOPED_TRACE(k.first + " " + nom(c).toStdString());
    c->window()->show();
    // What the control gives is first moved away or made possible: another
    // option of its group, the picture its scale is drawn on, a histogram
    // range to threshold the shown image with.
    if (auto* o = dynamic_cast<OptionButton*>(c); o && o->Value())
      for (OptionButton* s : o->parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
        if (s != o && !s->isHidden()) {
          s->setValue(true);
          break;
        }
    if (c == &form<frmFryStat>().Command14) form<frmFry>().show();
    if (c == &form<frmHisto>().Command1) {
      form<frmVImage>().show();
      QTest::mouseClick(&form<frmHisto>(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 100));
      QTest::mouseClick(&form<frmHisto>(), Qt::RightButton, Qt::NoModifier, QPoint(150, 100));
    }
    dialogs.shown.clear();
    const QByteArray avant = empreinte(c);
    declenche(z, c);
    EXPECT_NE(empreinte(c), avant) << "nothing changed";
  }
}
