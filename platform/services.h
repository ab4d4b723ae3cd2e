#pragma once
// Platform services behind one replaceable interface: clipboard, per-user
// settings store, shell open, the mouse pointer and whether a print server is
// set up. Tests install a recorder.
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zel {

// Why the settings store could not be kept: the file that holds it and the
// system's reason, in the current language.
struct EchecReglages {
  QString fichier;
  QString raison;
};

class Services {
 public:
  virtual ~Services() = default;
  virtual void clipboardClear() = 0;
  virtual void clipboardSetText(const QString& t) = 0;
  virtual void clipboardSetImage(const QImage& img) = 0;
  virtual QString clipboardText() = 0;
  virtual QImage clipboardImage() = 0;
  // Settings store: string values by application, section and key; absent = "".
  virtual QString getSetting(const QString& app, const QString& section, const QString& key) = 0;
  // Stores a value and writes the store out; false when it could not be
  // kept, where and why then in *echec (when given).
  virtual bool saveSetting(const QString& app, const QString& section, const QString& key, const QString& value,
                           EchecReglages* echec) = 0;
  // Opens a document or link with the desktop; false when nothing opened it.
  virtual bool shellOpen(const QString& target) = 0;
  // Hourglass on or off (one property, not a stack).
  virtual void setBusyPointer(bool busy) = 0;
  // Whether the platform has a print server to ask for printers, judged from
  // local settings only: asking a server that is not there is what blocks.
  virtual bool hasPrintServer() = 0;
};

Services& Platform();
// Installs a backend (nullptr = the real one); the caller keeps ownership.
void SetPlatform(Services* s);

// Short forms used by the routines.
inline void ClipboardClear() { Platform().clipboardClear(); }
inline void ClipboardSetText(const QString& t) { Platform().clipboardSetText(t); }
inline void ClipboardSetImage(const QImage& i) { Platform().clipboardSetImage(i); }
inline QString GetSetting(const QString& a, const QString& s, const QString& k) { return Platform().getSetting(a, s, k); }
inline bool SaveSetting(const QString& a, const QString& s, const QString& k, const QString& v,
                        EchecReglages* echec = nullptr) {
  return Platform().saveSetting(a, s, k, v, echec);
}
// Tells the user that the settings could not be kept, naming the file and
// the reason: once for all the values a command stores.
void AvertitEchecReglages(const EchecReglages& echec);
inline bool ShellOpen(const QString& t) { return Platform().shellOpen(t); }
inline void SetBusyPointer(bool b) { Platform().setBusyPointer(b); }

// In-memory services for tests.
class RecordingServices : public Services {
 public:
  QString text;
  QImage image;
  int clears = 0;
  QMap<QString, QString> settings;  // "app/section/key" -> value
  int settingWrites = 0;
  // A store that cannot be kept: values are not recorded and the failure
  // names this file and reason.
  bool settingsFail = false;
  EchecReglages settingsFailure{QStringLiteral("/store/Zelvane/zelvane.conf"), QStringLiteral("Permission denied")};
  QStringList opened;
  bool busy = false;
  bool printServer = false;  // no print server unless a test sets one

  void clipboardClear() override { ++clears; text.clear(); image = QImage(); }
  void clipboardSetText(const QString& t) override { text = t; }
  void clipboardSetImage(const QImage& img) override { image = img; }
  QString clipboardText() override { return text; }
  QImage clipboardImage() override { return image; }
  QString getSetting(const QString& a, const QString& s, const QString& k) override {
    return settings.value(a + '/' + s + '/' + k);
  }
  bool saveSetting(const QString& a, const QString& s, const QString& k, const QString& v,
                   EchecReglages* echec) override {
    ++settingWrites;
    if (settingsFail) {
      if (echec) *echec = settingsFailure;
      return false;
    }
    settings[a + '/' + s + '/' + k] = v;
    return true;
  }
  bool shellOpen(const QString& t) override { opened << t; return true; }
  void setBusyPointer(bool b) override { busy = b; }
  bool hasPrintServer() override { return printServer; }
};

}  // namespace zel
