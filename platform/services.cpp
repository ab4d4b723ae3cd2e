#include "platform/services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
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
  bool hasPrintServer() override {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Where the print client looks for its server: the environment, the
    // client settings, then the local server's socket. Without any of them
    // every printer lookup waits on a server that is not there.
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER")) return true;
    for (const char* socket : {"/run/cups/cups.sock", "/var/run/cups/cups.sock"})
      if (QFileInfo::exists(QString::fromLatin1(socket))) return true;
    for (const QString& conf : {QDir::homePath() + QStringLiteral("/.cups/client.conf"), QStringLiteral("/etc/cups/client.conf")}) {
      QFile f(conf);
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
      while (!f.atEnd())
        if (f.readLine().trimmed().startsWith("ServerName")) return true;
    }
    return false;
#else
    return true;  // the platform's own print spooler is always there
#endif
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
