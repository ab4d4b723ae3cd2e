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
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "shared/lang.h"

namespace zel {

namespace {

// The settings store says only that it could not write its file. The
// system's reason comes from doing what its save does: a new file beside
// it, a little longer than the old one, saved whole, then removed.
QString RaisonStockage(const QString& fichier) {
  const QFileInfo info(fichier);
  if (info.exists() && !info.isWritable()) return RaisonErreurFichier(EACCES);
  if (!QDir().mkpath(info.absolutePath())) {
    // The first folder of the path that cannot be made says why.
    QString dossier = info.absolutePath();
    while (!QFileInfo::exists(QFileInfo(dossier).absolutePath()) && QFileInfo(dossier).absolutePath() != dossier)
      dossier = QFileInfo(dossier).absolutePath();
    if (::mkdir(QFile::encodeName(dossier).constData(), 0777) != 0) return RaisonErreurFichier(errno);
  }
  const QString essai = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".essai");
  QString raison;
  const bool ecrit = EnregistreOctets(essai, QByteArray(qsizetype(std::max<qint64>(info.size(), 0) + 1), ' '), &raison);
  QFile::remove(essai);
  if (!ecrit) return raison;
  return Lang("Le fichier n'a pas pu être remplacé", "The file could not be replaced");
}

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
  bool saveSetting(const QString& app, const QString& section, const QString& key, const QString& value,
                   EchecReglages* echec) override {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zelvane"), app);
    s.setValue(section + '/' + key, value);
    s.sync();
    if (s.status() == QSettings::NoError) return true;
    if (echec) *echec = {QDir::toNativeSeparators(s.fileName()), RaisonStockage(s.fileName())};
    return false;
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

void AvertitEchecReglages(const EchecReglages& echec) {
  MsgBox(AvecRaison(Lang("Les réglages n'ont pas pu être conservés dans le fichier :\r\n%1",
                         "The settings could not be kept in the file:\r\n%1")
                        .arg(echec.fichier),
                    echec.raison),
         vbExclamation);
}

}  // namespace zel
