#pragma once
// Saving a file whole or not at all. Every writer of the program goes
// through FichierSur: the bytes go to a temporary file beside the target,
// every write must take all the bytes it was given, the count written is
// compared with the count asked and with the size on disk, the file is
// synced, and only then does it replace the target. On any failure the
// temporary is removed, an earlier file of that name stays byte for byte,
// and raison() says why in the current language.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <sys/types.h>

namespace zel {

class FichierSur {
 public:
  explicit FichierSur(const QString& chemin);
  // A file not validated is dropped with its temporary.
  ~FichierSur();
  FichierSur(const FichierSur&) = delete;
  FichierSur& operator=(const FichierSur&) = delete;

  // Creates the temporary beside the target.
  bool ouvre();
  // Appends n bytes; false once anything has failed.
  bool ecrit(const char* octets, qint64 n);
  bool ecrit(const QByteArray& octets) { return ecrit(octets.constData(), octets.size()); }
  // Writes what is still buffered, checks the counts (and, when attendu is
  // 0 or more, that the writer gave exactly that many bytes), syncs, closes
  // and puts the file in place of the target.
  bool valide(qint64 attendu = -1);
  // Drops the temporary; the target is not touched.
  void abandonne();

  bool enEchec() const { return echec_ != Echec::Aucun; }
  qint64 ecrits() const { return ecrits_; }
  // Why the save failed, in the current language; empty while nothing failed.
  QString raison() const;
  // The system's error number of the failure, 0 when none or when the
  // failure was a count that did not match.
  int erreurSysteme() const { return errno_; }

 private:
  enum class Echec { Aucun, Systeme, Incomplet };
  bool vide();
  bool ecritTout(const char* p, qint64 n);
  bool echoue(int erreur);
  bool incomplet(qint64 obtenu, qint64 voulu);
  void ferme();

  QString cible_;
  QByteArray temporaire_;  // encoded path of the temporary, empty when none
  int fd_ = -1;
  QByteArray tampon_;
  qint64 demandes_ = 0, ecrits_ = 0;
  Echec echec_ = Echec::Aucun;
  int errno_ = 0;
  qint64 obtenu_ = 0, voulu_ = 0;
};

// Writes the bytes to the path through FichierSur; false with the reason.
bool EnregistreOctets(const QString& chemin, const QByteArray& octets, QString* raison = nullptr);

// The reason for a system error number, in the current language.
QString RaisonErreurFichier(int erreur);

// A writer's failure message with the reason on a line of its own (the
// message alone when there is no reason).
QString AvecRaison(const QString& message, const QString& raison);

// Tests replace the two system calls that fail on a full device to make
// short writes and failed syncs; nullptr gives back the system's.
struct AppelsFichier {
  ssize_t (*write)(int fd, const void* octets, size_t n) = nullptr;
  int (*fsync)(int fd) = nullptr;
};
void SetAppelsFichier(const AppelsFichier* appels);

}  // namespace zel
