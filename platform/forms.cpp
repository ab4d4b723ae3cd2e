#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <exception>
#include <map>

#include "platform/dialogs.h"
#include "shared/errors.h"
#include "shared/lang.h"

namespace zel {

namespace {
struct Entry {
  std::type_index type;
  Form* form;
};
std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}
Form* mainForm = nullptr;
}  // namespace

Form* FormRegistry::find(std::type_index t) {
  for (auto& e : entries())
    if (e.type == t) return e.form;
  return nullptr;
}
void FormRegistry::add(std::type_index t, Form* f) { entries().push_back({t, f}); }
void FormRegistry::remove(Form* f) {
  auto& v = entries();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->form == f) {
      v.erase(it);
      break;
    }
  if (mainForm == f) mainForm = nullptr;
}
std::vector<Form*> FormRegistry::loadedInOrder() {
  std::vector<Form*> out;
  for (auto& e : entries()) out.push_back(e.form);
  return out;
}

Form* MainForm() { return mainForm; }
void SetMainForm(Form* f) { mainForm = f; }

void ReportUnexpected(const QString& what) {
  MsgBox(Lang("Erreur inattendue : ", "Unexpected error: ") + what, vbCritical);
}

void RunHandler(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError& e) {
    ReportUnexpected(QStringLiteral("%1 %2 %3").arg(e.number).arg(e.source, e.description));
  } catch (const std::bad_alloc&) {
    ReportUnexpected(Lang("mémoire insuffisante", "out of memory"));
  } catch (const std::exception& e) {
    ReportUnexpected(QString::fromLocal8Bit(e.what()));
  }
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(8.25);
  setFont(f);
}

Form::~Form() { FormRegistry::remove(this); }

double Form::Left() const { return lastLeft_ >= 0 && TwipsToPixels(lastLeft_) == frameGeometry().x() ? lastLeft_ : PixelsToTwips(frameGeometry().x()); }
double Form::Top() const { return lastTop_ >= 0 && TwipsToPixels(lastTop_) == frameGeometry().y() ? lastTop_ : PixelsToTwips(frameGeometry().y()); }
double Form::Width() const { return lastWidth_ >= 0 && TwipsToPixels(lastWidth_) == frameGeometry().width() ? lastWidth_ : PixelsToTwips(frameGeometry().width()); }
double Form::Height() const { return lastHeight_ >= 0 && TwipsToPixels(lastHeight_) == frameGeometry().height() ? lastHeight_ : PixelsToTwips(frameGeometry().height()); }

namespace {
// Difference between the outer frame and the client area, in pixels.
QSize frameExtra(const QWidget* w) {
  QRect fg = w->frameGeometry(), g = w->geometry();
  return QSize(fg.width() - g.width(), fg.height() - g.height());
}
}  // namespace

void Form::setLeft(double t) { Move(t, Top()); }
void Form::setTop(double t) { Move(Left(), t); }
void Form::setWidth(double t) { Move(Left(), Top(), t, Height()); }
void Form::setHeight(double t) { Move(Left(), Top(), Width(), t); }

void Form::Move(double left, double top, double width, double height) {
  lastLeft_ = left;
  lastTop_ = top;
  move(TwipsToPixels(left), TwipsToPixels(top));
  if (width >= 0 || height >= 0) {
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    lastWidth_ = width;
    lastHeight_ = height;
    QSize extra = frameExtra(this);
    resize(std::max(1, TwipsToPixels(width) - extra.width()), std::max(1, TwipsToPixels(height) - extra.height()));
  }
}

double Form::ClientWidthTwips() const { return PixelsToTwips(width()); }
double Form::ClientHeightTwips() const { return PixelsToTwips(height()); }

void Form::setVisible(bool v) {
  QWidget::setVisible(v);
}

void Form::Show() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void Form::Refresh() {
  if (surface_) surface_->Flush();
  repaint();
}

Surface& Form::surface() {
  if (!surface_) {
    surface_ = std::make_unique<Surface>(std::max(1, width()), std::max(1, height()));
    surface_->Changed = [this] { update(); };
  }
  return *surface_;
}

void Form::Unload() {
  if (!FormRegistry::find(typeid(*this))) return;
  RunHandler([this] { Form_Unload(); });
  FormRegistry::remove(this);
  hide();
  deleteLater();
}

void Form::closeEvent(QCloseEvent* e) {
  e->accept();
  Unload();
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (surface_) surface_->Resize(width(), height());
  RunHandler([this] { Form_Resize(); });
}

void Form::paintEvent(QPaintEvent* e) {
  if (surface_) {
    QPainter p(this);
    p.drawImage(0, 0, surface_->Picture());
  } else {
    QWidget::paintEvent(e);
  }
}

int VbButton(Qt::MouseButtons b) {
  int r = 0;
  if (b & Qt::LeftButton) r |= 1;
  if (b & Qt::RightButton) r |= 2;
  if (b & Qt::MiddleButton) r |= 4;
  return r;
}
int VbShift(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= 1;
  if (m & Qt::ControlModifier) r |= 2;
  if (m & Qt::AltModifier) r |= 4;
  return r;
}

double Form::scaleX(double px) const { return surface_ ? surface_->FromPixelX(px) : PixelsToTwips(px); }
double Form::scaleY(double py) const { return surface_ ? surface_->FromPixelY(py) : PixelsToTwips(py); }

void Form::mousePressEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseDown(VbButton(e->button()), VbShift(e->modifiers()), x, y); });
}
void Form::mouseMoveEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), x, y); });
}
void Form::mouseReleaseEvent(QMouseEvent* e) {
  double x = scaleX(e->position().x()), y = scaleY(e->position().y());
  RunHandler([&] { Form_MouseUp(VbButton(e->button()), VbShift(e->modifiers()), x, y); });
}

std::vector<Form*> VisibleBusyNotices() {
  std::vector<Form*> out;
  for (Form* f : FormRegistry::loadedInOrder())
    if (f->busyNotice() && f->isVisible()) out.push_back(f);
  return out;
}

BusyNoticesAside::BusyNoticesAside() : hidden_(VisibleBusyNotices()) {
  for (Form* f : hidden_) f->hide();
}

BusyNoticesAside::~BusyNoticesAside() {
  const std::vector<Form*> loaded = FormRegistry::loadedInOrder();
  for (Form* f : hidden_)
    if (std::find(loaded.begin(), loaded.end(), f) != loaded.end()) f->show();
}

void UnloadAllForms() {
  auto all = FormRegistry::loadedInOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->Unload();
  CollectUnloadedForms();
}

void CollectUnloadedForms() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace zel
