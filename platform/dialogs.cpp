/*
 * Routes message boxes, input boxes and common dialogs through a replaceable backend: Dialogs()
 * returns the installed DialogBackend or, when none is set, a Qt implementation built on first
 * use. MsgBox and the input-box functions move busy notices aside for the length of the call
 * before asking the backend. CommonDialog copies its properties into a FileRequest, then writes
 * the result back, or on cancel throws or returns false depending on CancelError. Filter strings
 * of the form "description|patterns|..." become Qt name filters and default extensions here.
 * ScriptedDialogs answers from a queue of expected answers, in order, and records each box it is
 * asked to show so tests can inspect them.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "shared/errors.h"

namespace zel {

namespace {

QString plain(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString titleOr(const QString& t) { return t.isEmpty() ? QApplication::applicationDisplayName() : t; }

}  // namespace

// Reads the filter as description/pattern pairs and drops an unpaired last piece. For example,
// "Images|*.png;*.jpg" gives "Images (*.png *.jpg)", and an empty or pairless filter falls back to
// the single match-all entry.
QStringList NomsFiltresQt(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|')), out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pat = parts[i + 1];
    pat.replace(QLatin1Char(';'), QLatin1Char(' '));
    pat = pat.simplified();
    const QString desc = parts[i].simplified(), entre = QStringLiteral("(") + pat + QLatin1Char(')');
    // Qt reads the patterns from the last brackets, blanks between them: a
    // description that already ends with them (blanks or ";" between them)
    // shows them once, in Qt's form.
    const qsizetype crochet = desc.lastIndexOf(QLatin1Char('('));
    // Takes everything from the last "(" to the end, so "Text (*.txt)" yields "(*.txt)". That
    // equals entre, so the result is "Text " + "(*.txt)" rather than a doubled bracket.
    QString fin = crochet < 0 ? QString() : desc.mid(crochet);
    fin = fin.replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
    out << (fin == entre ? desc.left(crochet) + entre : desc + QLatin1Char(' ') + entre);
  }
  if (out.isEmpty()) out << QStringLiteral("* (*)");
  return out;
}

QString ExtensionDuFiltre(const QString& filter, int filterIndex) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  // FilterIndex is 1-based and patterns sit at odd positions: index 2 maps to parts[3].
  const qsizetype i = 2 * qsizetype(filterIndex - 1) + 1;
  if (filterIndex < 1 || i >= parts.size()) return {};
  // The first pattern of the entry, when it names one extension.
  const QString pattern = parts[i].split(QLatin1Char(';')).front().trimmed();
  if (!pattern.startsWith(QLatin1String("*."))) return {};
  const QString ext = pattern.mid(2);
  // A pattern such as "*.*" or "*.t?t" names no single extension, so the caller falls back to the
  // default extension.
  if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))) return {};
  return ext;
}

namespace {

// The extension a saved name without one takes: the chosen filter's, else
// the default extension.
QString SuffixeEnregistrement(const QString& filter, int filterIndex, const QString& defaultExt) {
  const QString ext = ExtensionDuFiltre(filter, filterIndex);
  return ext.isEmpty() ? QString(defaultExt).remove(QLatin1Char('.')) : ext;
}

// The Qt implementation used whenever no other backend is installed; each call opens a modal
// dialog with no parent.
class QtDialogs : public DialogBackend {
 public:
  int msgBox(const QString& text, int style, const QString& title) override {
    QMessageBox box;
    box.setWindowTitle(titleOr(title));
    box.setText(plain(text));
    // Bits 0x70 pick the icon and bits 0x7 pick the button set; any other bits are ignored here.
    switch (style & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int vb; };
    std::vector<B> buttons;
    switch (style & 0x7) {
      case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
      case vbAbortRetryIgnore: buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}; break;
      case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
      case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
      case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
      default: buttons = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons) all |= b.qt;
    box.setStandardButtons(all);
    // With a Cancel button, Escape and closing the window answer Cancel.
    if (all & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    int r = box.exec();
    for (auto& b : buttons)
      if (r == b.qt) return b.vb;
    // Reached when exec returns a value that matches no listed button: the answer is Cancel when
    // offered, else the first button (vbAbort for Abort/Retry/Ignore).
    return (all & QMessageBox::Cancel) ? vbCancel : buttons.front().vb;
  }

  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) override {
    bool ok = false;
    QString t = QInputDialog::getText(nullptr, titleOr(title), plain(prompt), QLineEdit::Normal, def, &ok);
    if (!ok) return std::nullopt;
    return t;
  }

  std::optional<std::pair<QString, int>> fileDialog(const FileRequest& r) override {
    QFileDialog d(nullptr, r.title);
    d.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = NomsFiltresQt(r.filter);
    d.setNameFilters(filters);
    // An out-of-range FilterIndex leaves Qt's own first filter selected.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) d.selectNameFilter(filters[r.filterIndex - 1]);
    if (r.save) {
      // The suffix follows the filter, so that the overwrite question is
      // asked about the file that will be written.
      d.setDefaultSuffix(SuffixeEnregistrement(r.filter, r.filterIndex, r.defaultExt));
      // The lambda holds d and r by reference; both outlive it because the connection only fires
      // during the modal exec below. A filter not found in the list gives index 0, which yields
      // the default extension.
      QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, &r, filters](const QString& f) {
        d.setDefaultSuffix(SuffixeEnregistrement(r.filter, int(filters.indexOf(f)) + 1, r.defaultExt));
      });
    } else if (!r.defaultExt.isEmpty()) {
      d.setDefaultSuffix(QString(r.defaultExt).remove(QLatin1Char('.')));
    }
    // Qt confirms overwrites unless told not to, so the prompt appears only when the flag asks for
    // it.
    if (r.save && !(r.flags & cdlOFNOverwritePrompt)) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.initDir.isEmpty()) d.setDirectory(r.initDir);
    if (!r.fileName.isEmpty()) {
      QFileInfo fi(r.fileName);
      // An absolute FileName overrides InitDir's directory; only the bare name is put in the name
      // field.
      if (fi.isAbsolute()) d.setDirectory(fi.absolutePath());
      d.selectFile(fi.fileName());
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    // The returned filter index is 1-based, and 0 when the selected filter is not in the list.
    return std::make_pair(d.selectedFiles().front(), int(filters.indexOf(d.selectedNameFilter())) + 1);
  }

  std::optional<int32_t> colorDialog(int32_t initial, const QString& title) override {
    QColor c = QColorDialog::getColor(ToQColor(initial), nullptr, title);
    if (!c.isValid()) return std::nullopt;
    return FromQColor(c);
  }

  bool printerDialog() override {
    QPrintDialog d(&SharedPrinter());
    return d.exec() == QDialog::Accepted;
  }
};

// Built on first call, so no Qt dialog object exists before it is needed.
QtDialogs& qtDialogs() {
  static QtDialogs d;
  return d;
}
DialogBackend* backend = nullptr;

}  // namespace

// Passing nullptr to SetDialogBackend restores the Qt dialogs.
DialogBackend& Dialogs() { return backend ? *backend : qtDialogs(); }
void SetDialogBackend(DialogBackend* b) { backend = b; }

// A box must be answerable: no progress window or wait notice stays over it.
int MsgBox(const QString& text, int style, const QString& title) {
  const BusyNoticesAside aside;
  return Dialogs().msgBox(text, style, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def) {
  // Cancel and an empty entry both give an empty string here; callers that must tell them apart
  // use InputBoxOrCancel.
  return InputBoxOrCancel(prompt, title, def).value_or(QString());
}

std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title, const QString& def) {
  const BusyNoticesAside aside;
  return Dialogs().inputBox(prompt, title, def);
}

bool CommonDialog::cancelled() {
  // Callers return this result directly, so with CancelError false every Show method reports
  // cancel as false and leaves the properties unchanged.
  if (CancelError) throw RuntimeError(kErrCancel, QStringLiteral("CommonDialog"), QStringLiteral("Cancel was selected."));
  return false;
}

bool CommonDialog::file(bool save) {
  FileRequest r;
  r.save = save;
  r.title = DialogTitle;
  r.filter = Filter;
  r.fileName = FileName;
  r.defaultExt = DefaultExt;
  r.initDir = InitDir;
  r.filterIndex = FilterIndex;
  r.flags = Flags;
  auto res = Dialogs().fileDialog(r);
  if (!res) return cancelled();
  FileName = res->first;
  // A name typed without extension takes the chosen filter's on saving,
  // else the default one.
  const QString ext = save ? SuffixeEnregistrement(Filter, res->second, DefaultExt) : QString(DefaultExt).remove(QLatin1Char('.'));
  // This also applies when opening: a chosen name with no suffix gets the default extension
  // appended.
  if (!ext.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) FileName += QLatin1Char('.') + ext;
  FileTitle = QFileInfo(FileName).fileName();
  // The index comes from the backend, so the Qt one may store 0 here.
  FilterIndex = res->second;
  return true;
}

bool CommonDialog::ShowOpen() { return file(false); }
bool CommonDialog::ShowSave() { return file(true); }

bool CommonDialog::ShowColor() {
  auto c = Dialogs().colorDialog(Color, DialogTitle);
  if (!c) return cancelled();
  Color = *c;
  return true;
}

bool CommonDialog::ShowPrinter() {
  if (!ChoisitImprimante()) return cancelled();
  return true;
}

// Scripted backend ------------------------------------------------------------

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const QString& kind, const QString& text) {
  // Only the front answer can be used, and only when its kind matches. A mismatch leaves the queue
  // untouched, reports kind and text to onUnexpected, and the caller falls back to a cancel-like
  // result.
  if (!answers.empty() && answers.front().kind == kind) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  if (onUnexpected) onUnexpected(kind + QStringLiteral(": ") + text);
  return std::nullopt;
}

namespace {
// Names of the busy notices on the screen while a box is up.
QStringList noticesOver() {
  QStringList n;
  for (Form* f : VisibleBusyNotices()) n << f->objectName();
  return n;
}
}  // namespace

int ScriptedDialogs::msgBox(const QString& text, int style, const QString& title) {
  shown.push_back({"msg", text, title, style, {}, noticesOver()});
  // A box with only OK needs no queued answer.
  if ((style & 0x7) == vbOKOnly && (answers.empty() || answers.front().kind != "msg")) return vbOK;
  auto a = take("msg", text);
  // An unanswered Yes/No box answers No; every other unanswered box answers Cancel.
  if (!a) return (style & 0x7) == vbYesNo ? vbNo : vbCancel;
  return a->button;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& def) {
  shown.push_back({"input", prompt, title, 0, {}, noticesOver()});
  Q_UNUSED(def);
  auto a = take("input", prompt);
  if (!a || a->cancel) return std::nullopt;
  return a->text;
}

std::optional<std::pair<QString, int>> ScriptedDialogs::fileDialog(const FileRequest& r) {
  // Open and save are recorded with the whole request but both consume answers of kind "file"; no
  // busy notices are recorded for file boxes.
  shown.push_back({r.save ? "save" : "open", r.fileName, r.title, 0, r, {}});
  auto a = take("file", r.title);
  if (!a || a->cancel) return std::nullopt;
  return std::make_pair(a->text, a->filterIndex);
}

std::optional<int32_t> ScriptedDialogs::colorDialog(int32_t initial, const QString& title) {
  // The initial colour is recorded as decimal text. Only a missing answer cancels; the answer's
  // cancel flag is not read here.
  shown.push_back({"color", QString::number(initial), title, 0, {}, {}});
  auto a = take("color", title);
  if (!a) return std::nullopt;
  return a->colour;
}

bool ScriptedDialogs::printerDialog() {
  shown.push_back({"printer", {}, {}, 0, {}, {}});
  auto a = take("printer", {});
  // True only when an answer of kind "printer" was queued and marked ok.
  return a && a->ok;
}

int ScriptedDialogs::countMsg(const QString& fragment) const {
  int n = 0;
  for (auto& s : shown)
    if (s.kind == "msg" && s.text.contains(fragment)) ++n;
  return n;
}

// Searches from the newest record, so the most recent message box is found; the result points into
// shown and is null when no message box was recorded.
const ScriptedDialogs::Shown* ScriptedDialogs::lastMsg() const {
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (it->kind == "msg") return &*it;
  return nullptr;
}

}  // namespace zel
