#include "platform/services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QUrl>

namespace zel {

namespace {

class QtServices : public Services {
 public:
  void clipboardClear() override { QGuiApplication::clipboard()->clear(); }
  void clipboardSetText(const QString& t) override { QGuiApplication::clipboard()->setText(t); }
  void clipboardSetImage(const QImage& img) override { QGuiApplication::clipboard()->setImage(img); }
  QString clipboardText() override { return QGuiApplication::clipboard()->text(); }
  QImage clipboardImage() override { return QGuiApplication::clipboard()->image(); }

  QString getSetting(const QString& app, const QString& section, const QString& key) override {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelvane"), app);
    return s.value(section + '/' + key).toString();
  }
  void saveSetting(const QString& app, const QString& section, const QString& key, const QString& value) override {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelvane"), app);
    s.setValue(section + '/' + key, value);
  }
  bool shellOpen(const QString& target) override {
    QUrl u = QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(u);
  }
  void setBusyPointer(bool busy) override {
    if (busy) {
      if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
  }
};

Services* current = nullptr;

}  // namespace

Services& Platform() {
  static QtServices real;
  return current ? *current : real;
}

void SetPlatform(Services* s) { current = s; }

}  // namespace zel
