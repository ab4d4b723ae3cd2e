#pragma once
// Modal interaction: message boxes, input boxes and the common dialog. The
// application shows Qt's dialogs; a test installs a scripted backend that
// records what was shown and returns queued answers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zel {

// Buttons and icons of a message box, combined by addition.
enum MsgStyle : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
};
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Flags of the common dialog.
enum CdlFlags : int32_t {
  cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4,
  cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000, cdlOFNCreatePrompt = 0x2000,
  cdlOFNLongNames = 0x200000,
};

struct FileRequest {
  bool save = false;
  QString title, filter, fileName, defaultExt, initDir;
  int filterIndex = 1;
  int32_t flags = 0;
};

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual int msgBox(const QString& text, int style, const QString& title) = 0;
  // nullopt = cancelled
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) = 0;
  // The chosen path and the 1-based filter index, nullopt = cancelled.
  virtual std::optional<std::pair<QString, int>> fileDialog(const FileRequest& r) = 0;
  virtual std::optional<int32_t> colorDialog(int32_t initial, const QString& title) = 0;
  virtual bool printerDialog() = 0;
};

DialogBackend& Dialogs();
// Installs a backend (nullptr = Qt's dialogs); the caller keeps ownership.
void SetDialogBackend(DialogBackend* b);

// Message box; no title = the application's title. Returns a MsgAnswer.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());
// Input box: the text typed, "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());
// The same box for a caller that tells Cancel (nullopt) from an empty answer.
std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title = QString(),
                                        const QString& def = QString());

// Qt's name filters of a "description|pattern" filter, one per entry: the
// description followed by its patterns in brackets, unless it already ends
// with them.
QStringList NomsFiltresQt(const QString& filter);

// The extension that entry filterIndex (1-based) of a "description|pattern"
// filter names ("*.tif" gives "tif"), empty for "*.*" or no such entry.
QString ExtensionDuFiltre(const QString& filter, int filterIndex);

// The common dialog: one persistent object whose unset properties keep the
// previous command's values. With CancelError set, Cancel throws
// RuntimeError(32755); otherwise the methods return false on Cancel.
class CommonDialog {
 public:
  bool CancelError = false;
  QString DialogTitle, Filter, FileName, FileTitle, DefaultExt, InitDir;
  int FilterIndex = 1;
  int32_t Flags = 0;
  int32_t Color = 0;

  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();
  bool ShowPrinter();

 private:
  bool file(bool save);
  bool cancelled();
};

// Test backend: every dialog shown is recorded; answers are taken in order.
class ScriptedDialogs : public DialogBackend {
 public:
  struct Shown {
    QString kind;  // "msg", "input", "open", "save", "color", "printer"
    QString text, title;
    int style = 0;
    FileRequest file;
    QStringList noticesOver;  // busy notices on the screen over a message or input box
  };
  struct Answer {
    QString kind;
    int button = vbOK;
    QString text;         // input text or file path
    bool cancel = false;  // the dialog was cancelled
    int filterIndex = 1;
    std::optional<int32_t> colour;
    bool ok = true;
  };
  std::vector<Shown> shown;
  std::deque<Answer> answers;

  // Queue helpers.
  void answerMsg(int button) { answers.push_back({"msg", button, {}, false, 1, {}, true}); }
  void answerInput(std::optional<QString> t) {
    answers.push_back({"input", vbOK, t.value_or(QString()), !t, 1, {}, true});
  }
  void answerFile(std::optional<QString> path, int filterIndex = 1) {
    answers.push_back({"file", vbOK, path.value_or(QString()), !path, filterIndex, {}, true});
  }
  void answerColor(std::optional<int32_t> c) { answers.push_back({"color", vbOK, {}, !c, 1, c, true}); }
  void answerPrinter(bool ok) { answers.push_back({"printer", vbOK, {}, !ok, 1, {}, ok}); }

  int msgBox(const QString& text, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) override;
  std::optional<std::pair<QString, int>> fileDialog(const FileRequest& r) override;
  std::optional<int32_t> colorDialog(int32_t initial, const QString& title) override;
  bool printerDialog() override;

  // Count of message boxes shown whose text contains the fragment.
  int countMsg(const QString& fragment) const;
  const Shown* lastMsg() const;
  // Called when a dialog is shown without a queued answer of its kind.
  std::function<void(const QString&)> onUnexpected;

 private:
  std::optional<Answer> take(const QString& kind, const QString& text);
};

}  // namespace zel
