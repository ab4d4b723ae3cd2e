/*
 * Writes the two desktop files that tie "*.zel" files to this program, then refreshes the desktop
 * caches. EnregistreAssociation first builds the desktop entry, because its Exec value may refuse
 * the path. It then writes the MIME package and the desktop entry through ecrit, stopping at the
 * first failure, and runs the two cache tools only after both writes succeed. AssocieFichiersZEL
 * does all this in the user's generic data folder, only once ActiveAssociation(true) has set the
 * file-level flag, and reports a failure in a message box.
 */
#include "workfiles/association.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "shared/lang.h"

namespace zel {

namespace {

// Starts false, so AssocieFichiersZEL does nothing until ActiveAssociation(true) is called.
bool active = false;

// Creates the parent folder, then writes the UTF-8 bytes. erreur may be null; otherwise it gets
// the bare path when the folder could not be made, or the path with EnregistreOctets' reason when
// the write failed.
bool ecrit(const QString& path, const QString& text, QString* erreur) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    if (erreur) *erreur = path;
    return false;
  }
  QString raison;
  if (!EnregistreOctets(path, text.toUtf8(), &raison)) {
    if (erreur) *erreur = AvecRaison(path, raison);
    return false;
  }
  return true;
}

void lance(const QString& outil, const QString& dossier) {
  // The tool is looked up on the search path and started with the folder as its only argument, so
  // no shell parses the path; a missing tool is skipped and no exit status is checked.
  const QString exe = QStandardPaths::findExecutable(outil);
  if (exe.isEmpty()) return;
  QProcess p;
  p.start(exe, {dossier});
  // The tool reads the files just written: wait for it before going on.
  if (p.waitForStarted(5000)) p.waitForFinished(20000);
}

// Keeps the application name usable as a file name and a MIME subtype.
QString nomSur(const QString& application) {
  QString n;
  for (QChar c : application)
    if (c.isLetterOrNumber() || c == '-' || c == '_' || c == '.') n += c;
  // A name with no kept character falls back to a fixed name, so the file names and the MIME
  // subtype are never empty.
  return n.isEmpty() ? QStringLiteral("zelvane") : n;
}

}  // namespace

// Two escaping passes. Example: /opt/a$b%c becomes /opt/a\$b%%c inside the quotes, and the second
// pass doubles each backslash, giving "/opt/a\\$b%%c" %f.
QString ExecAssociation(const QString& executable) {
  QString q;
  for (QChar c : executable) {
    // A control character cannot be written in a desktop-file value, so the whole path is refused
    // with an empty string.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return QString();
    // Inside a quoted argument these four are escaped with a backslash.
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    // A literal percent sign is doubled (field codes start with one).
    if (c == '%') q += '%';
    q += c;
  }
  // %f is the field code that the desktop replaces with the file being opened.
  const QString arg = QStringLiteral("\"") + q + QStringLiteral("\" %f");
  // A desktop-file string value then escapes each backslash once more.
  QString v;
  for (QChar c : arg) {
    if (c == '\\') v += '\\';
    v += c;
  }
  return v;
}

QString PaquetMimeZEL(const QString& application) {
  const QString n = nomSur(application).toHtmlEscaped();
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"application/x-%1\">\n"
             "    <comment>Fichier ZEL</comment>\n"
             "    <glob pattern=\"*.zel\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(n);
}

QString EntreeBureauZEL(const QString& application, const QString& executable) {
  const QString exec = ExecAssociation(executable);
  // A refused path makes the whole entry empty, which EnregistreAssociation reports as a failure
  // before writing anything.
  if (exec.isEmpty()) return QString();
  const QString n = nomSur(application);
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=%1\n"
             "Comment=Fichier ZEL\n"
             "Exec=%2\n"
             "MimeType=application/x-%1;\n"
             "NoDisplay=true\n"
             "Terminal=false\n")
      .arg(n, exec);
}

bool EnregistreAssociation(const QString& dataFolder, const QString& application, const QString& executable,
                           QString* erreur) {
  // The entry is built before any file is written, so a refused path leaves no file behind.
  const QString entree = EntreeBureauZEL(application, executable);
  if (entree.isEmpty()) {
    // For a refused path, the reason handed back is the executable's path itself.
    if (erreur) *erreur = executable;
    return false;
  }
  const QString n = nomSur(application);
  const QDir d(dataFolder);
  if (!ecrit(d.filePath(QStringLiteral("mime/packages/%1-zel.xml").arg(n)), PaquetMimeZEL(application), erreur))
    return false;
  if (!ecrit(d.filePath(QStringLiteral("applications/%1.desktop").arg(n)), entree, erreur)) return false;
  lance(QStringLiteral("update-mime-database"), d.filePath(QStringLiteral("mime")));
  lance(QStringLiteral("update-desktop-database"), d.filePath(QStringLiteral("applications")));
  return true;
}

void ActiveAssociation(bool a) { active = a; }
bool AssociationActive() { return active; }

void AssocieFichiersZEL(const QString& application) {
  if (!active) return;
  const QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString erreur;
  // An empty data location reports an empty reason; either way the caller goes on after the
  // message.
  if (dossier.isEmpty() ||
      !EnregistreAssociation(dossier, application, QCoreApplication::applicationFilePath(), &erreur))
    MsgBox(Lang("Les fichiers ZEL n'ont pas pu être associés au programme :\n",
                "ZEL files could not be associated with the program:\n") +
               erreur,
           vbExclamation);
}

}  // namespace zel
