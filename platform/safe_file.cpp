/*
 * FichierSur saves a file through a hidden temporary beside the target, which valide() renames
 * over the target only after every count check and a sync have passed. The calls go ouvre, then
 * ecrit any number of times (buffered up to 64 KiB), then valide. The first failure is recorded
 * with its reason, and abandonne closes and unlinks the temporary. The destructor abandons a file
 * that was not validated. EnregistreOctets runs that sequence for one byte array, and tests can
 * replace write and fsync through SetAppelsFichier.
 */
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/lang.h"

namespace zel {

namespace {

// Small writes (a TIFF row, a session field) are gathered before they go to
// the system.
constexpr qint64 kTampon = 64 * 1024;

const AppelsFichier* appels = nullptr;

ssize_t ecritSysteme(int fd, const void* p, size_t n) {
  // A null table, or a null member in it, falls back to the system call.
  return appels && appels->write ? appels->write(fd, p, n) : ::write(fd, p, n);
}
int syncSysteme(int fd) { return appels && appels->fsync ? appels->fsync(fd) : ::fsync(fd); }

// The file a path names: the target of a symbolic link is written, not the link.
QString fichierVise(const QString& chemin) {
  // An empty path stays empty, so ouvre reports ENOENT.
  if (chemin.isEmpty()) return chemin;
  QFileInfo info(chemin);
  if (info.isSymLink()) {
    const QString vise = info.canonicalFilePath();
    // canonicalFilePath is empty for a dangling link; the link's target path is then used, so that
    // path is created.
    return vise.isEmpty() ? info.symLinkTarget() : vise;
  }
  return info.absoluteFilePath();
}

}  // namespace

void SetAppelsFichier(const AppelsFichier* a) { appels = a; }

FichierSur::FichierSur(const QString& chemin) : cible_(fichierVise(chemin)) {}

FichierSur::~FichierSur() { abandonne(); }

bool FichierSur::ouvre() {
  // A second ouvre, or one after a failure, does nothing and returns false.
  if (fd_ >= 0 || enEchec()) return false;
  const QFileInfo info(cible_);
  if (cible_.isEmpty()) return echoue(ENOENT);
  if (info.fileName().isEmpty()) return echoue(EISDIR);
  // A hidden name in the target's folder, so that the rename stays on one
  // file system; the name is shortened to keep within the system's limit.
  const QByteArray dossier = QFile::encodeName(info.absolutePath());
  const QByteArray nom = QFile::encodeName(info.fileName()).left(200);
  struct stat ancien {};
  // Permissions are copied only from an existing regular file.
  const bool existe = ::stat(QFile::encodeName(cible_).constData(), &ancien) == 0 && S_ISREG(ancien.st_mode);
  // O_EXCL fails with EEXIST when a random name is taken, so up to 100 names are tried. Any other
  // error ends the attempt at once.
  for (int essai = 0; essai < 100; ++essai) {
    const QByteArray t = dossier + "/." + nom + "." +
                         QByteArray::number(QRandomGenerator::system()->generate(), 16) + ".tmp";
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporaire_ = t;
      // The new file keeps the permissions of the one it replaces.
      if (existe) (void)::fchmod(fd_, ancien.st_mode & 07777);
      tampon_.reserve(kTampon);
      return true;
    }
    if (errno != EEXIST) return echoue(errno);
  }
  return echoue(EEXIST);
}

bool FichierSur::echoue(int erreur) {
  // Only the first failure's reason is kept; later calls just abandon again.
  if (!enEchec()) {
    echec_ = Echec::Systeme;
    errno_ = erreur;
  }
  abandonne();
  return false;
}

bool FichierSur::incomplet(qint64 obtenu, qint64 voulu) {
  if (!enEchec()) {
    echec_ = Echec::Incomplet;
    obtenu_ = obtenu;
    voulu_ = voulu;
  }
  abandonne();
  return false;
}

// Every byte or a failure: a short write is followed by another for the
// rest, which either goes on or gives the system's reason.
bool FichierSur::ecritTout(const char* p, qint64 n) {
  while (n > 0) {
    const ssize_t r = ecritSysteme(fd_, p, size_t(n));
    if (r < 0) {
      // A write interrupted by a signal is retried.
      if (errno == EINTR) continue;
      return echoue(errno);
    }
    // A write that takes nothing, or reports more than it was given, counts as incomplete,
    // reported as bytes written against bytes asked.
    if (r == 0 || r > n) return incomplet(ecrits_, demandes_);
    ecrits_ += r;
    p += r;
    n -= r;
  }
  return true;
}

bool FichierSur::vide() {
  if (tampon_.isEmpty()) return true;
  const bool ok = ecritTout(tampon_.constData(), tampon_.size());
  // The buffer is emptied even when the write failed.
  tampon_.clear();
  return ok;
}

bool FichierSur::ecrit(const char* octets, qint64 n) {
  if (fd_ < 0 || enEchec() || n < 0) return false;
  // Counted before any write, so the checks in valide include bytes that never reached the system.
  demandes_ += n;
  // With 60 KiB buffered, an 8 KiB write first sends the 60 KiB, then buffers the 8 KiB.
  if (tampon_.size() + n > kTampon && !vide()) return false;
  // A single write of 64 KiB or more bypasses the buffer.
  if (n >= kTampon) return ecritTout(octets, n);
  tampon_.append(octets, n);
  return true;
}

bool FichierSur::valide(qint64 attendu) {
  if (fd_ < 0 || enEchec()) {
    abandonne();
    return false;
  }
  if (!vide()) return false;
  if (attendu >= 0 && demandes_ != attendu) return incomplet(demandes_, attendu);
  if (ecrits_ != demandes_) return incomplet(ecrits_, demandes_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return echoue(errno);
  // Compares the size on disk with the bytes the system accepted.
  if (st.st_size != ecrits_) return incomplet(st.st_size, demandes_);
  // A device that takes the bytes but cannot keep them says so here.
  if (syncSysteme(fd_) != 0 && errno != EINVAL) return echoue(errno);
  const int fd = fd_;
  // fd_ is cleared before closing, so that a failure here does not lead abandonne to close the
  // descriptor again; the temporary is still unlinked.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return echoue(errno);
  if (::rename(temporaire_.constData(), QFile::encodeName(cible_).constData()) != 0) return echoue(errno);
  // Cleared after the rename so that abandonne, also run by the destructor, no longer unlinks that
  // name.
  temporaire_.clear();
  // The new name itself reaches the disk.
  const int dossier = ::open(QFile::encodeName(QFileInfo(cible_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is best effort; its failure does not change the result.
  if (dossier >= 0) {
    (void)::fsync(dossier);
    ::close(dossier);
  }
  return true;
}

void FichierSur::ferme() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FichierSur::abandonne() {
  ferme();
  if (!temporaire_.isEmpty()) ::unlink(temporaire_.constData());
  // After one call fd_ is -1 and the name is empty, so calling it again does nothing more.
  temporaire_.clear();
  tampon_.clear();
}

QString FichierSur::raison() const {
  switch (echec_) {
    case Echec::Aucun:
      return QString();
    case Echec::Systeme:
      return RaisonErreurFichier(errno_);
    case Echec::Incomplet:
      return Lang("Fichier incomplet : %1 octets écrits sur %2", "Incomplete file: %1 of %2 bytes written")
          .arg(obtenu_)
          .arg(voulu_);
  }
  return QString();
}

bool EnregistreOctets(const QString& chemin, const QByteArray& octets, QString* raison) {
  FichierSur f(chemin);
  // Stops at the first step that fails; valide is given the array's size, so the count must match
  // it exactly.
  const bool ok = f.ouvre() && f.ecrit(octets) && f.valide(octets.size());
  if (!ok && raison) *raison = f.raison();
  return ok;
}

QString RaisonErreurFichier(int erreur) {
  switch (erreur) {
    case 0:
      return QString();
    case ENOSPC:
      return Lang("Espace insuffisant sur le disque", "No space left on device");
    case EFBIG:
      return Lang("Fichier trop volumineux", "File too large");
    case EACCES:
    case EPERM:
      return Lang("Permission refusée", "Permission denied");
    case EROFS:
      return Lang("Système de fichiers en lecture seule", "Read-only file system");
    case ENOENT:
      return Lang("Le dossier n'existe pas", "The folder does not exist");
    case EDQUOT:
      return Lang("Quota de disque dépassé", "Disk quota exceeded");
    case EISDIR:
      return Lang("Un dossier porte ce nom", "A folder has this name");
    case ENOTDIR:
      return Lang("Une partie du chemin n'est pas un dossier", "A part of the path is not a folder");
    case ENAMETOOLONG:
      return Lang("Nom de fichier trop long", "File name too long");
    case EIO:
      return Lang("Erreur d'entrée-sortie du disque", "Input/output error");
    default:
      // Error numbers not listed take the system's own message.
      return QString::fromLocal8Bit(std::strerror(erreur));
  }
}

QString AvecRaison(const QString& message, const QString& raison) {
  return raison.isEmpty() ? message : message + QStringLiteral("\r\n") + raison;
}

}  // namespace zel
