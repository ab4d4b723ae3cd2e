/*
 * Builds the help list from a folder search, writes it as ANSI text, reads it back into a
 * ListeLue, and packs or unpacks the archive from that parsed list. A list with an error blocks
 * both packing and unpacking, so both can index entrees 1..N without further checks. Packing
 * streams each file through a FichierSur and checks its size against the list. Unpacking first
 * walks the whole archive to validate names and zero separators, then seeks back to copy. The only
 * shared state is the archive folder, which the reset hook clears.
 */
#include "app/help_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/safe_file.h"
#include "shared/ansi.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel {

namespace {

// Empty means the executable's folder; SetDossierArchiveAide fills it and the reset lambda empties
// it again.
QString dossierArchive;
ZEL_ON_RESET([] { dossierArchive.clear(); });

constexpr qint64 kMorceau = 1 << 20;  // files are copied by pieces of 1 MiB

// Guarantees a trailing slash so file names can be appended directly, e.g. "/opt/zel" becomes
// "/opt/zel/".
QString avecBarre(QString d) {
  if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
  return d;
}

// Copies exactly n bytes from `de` to `vers`; false when `de` ends sooner or
// a write fails (then `vers` holds the reason).
bool copieOctets(QIODevice& de, FichierSur& vers, qint64 n) {
  QByteArray morceau;
  while (n > 0) {
    // Each read asks for at most 1 MiB, so 2.5 MiB is read as 1, 1 and 0.5 MiB; an empty result
    // means the source ended early or failed.
    morceau = de.read(std::min(n, kMorceau));
    if (morceau.isEmpty()) return false;
    if (!vers.ecrit(morceau)) return false;
    // Subtracts what was actually read, since a read may return fewer bytes than asked.
    n -= morceau.size();
  }
  return true;
}

// Why a file could not be written, the reason on its own line.
QString ecritureImpossible(const QString& chemin, const QString& raison) {
  return AvecRaison(Lang("Impossible d'écrire ", "Cannot write ") + chemin, raison);
}
// A source that ended before the size the list gives for it.
QString lectureImpossible(const QString& chemin) { return Lang("Lecture impossible : ", "Cannot read: ") + chemin; }

// A whole decimal number of digits only, within 0..max.
bool entier(const QString& t, int64_t max, int64_t& v) {
  // At most 18 digits keeps toLongLong below the int64 limit; signs and spaces fail the digit
  // loop, while "007" passes as 7.
  if (t.isEmpty() || t.size() > 18) return false;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  v = t.toLongLong();
  return v <= max;
}

}  // namespace

QString DossierArchiveAide() {
  return avecBarre(dossierArchive.isEmpty() ? QCoreApplication::applicationDirPath() : dossierArchive);
}
void SetDossierArchiveAide(const QString& dossier) { dossierArchive = dossier; }
QString FichierListeAide() { return DossierArchiveAide() + QStringLiteral("listeweb.txt"); }
QString FichierArchiveAide() { return DossierArchiveAide() + QStringLiteral("listeweb.bin"); }
QString DossierHtmlAide() { return DossierArchiveAide() + QStringLiteral("html/"); }

QString EntreeListe::nom() const {
  // A zero or negative length gives no name; a length longer than the path makes right() return
  // the whole path.
  if (longueurNom <= 0) return QString();
  return chemin.right(longueurNom);
}

QList<EntreeListe> ChercheFichiers(const QString& dossier, const QString& motif) {
  QDir d(dossier);
  // Like the desktop's file search: "*.*" is every file, letters in any case.
  const QString filtre = motif.isEmpty() || motif == QLatin1String("*.*") ? QStringLiteral("*") : motif;
  d.setNameFilters({filtre});
  // Without QDir::Hidden in the filter, hidden files are left out.
  d.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  d.setSorting(QDir::Name);
  QList<EntreeListe> entrees;
  for (const QFileInfo& f : d.entryInfoList()) {
    // Entries past the cap are dropped silently, so the list never announces more than LitListe
    // accepts.
    if (entrees.size() >= kEntreesListeMax) break;
    EntreeListe e;
    e.taille = f.size();
    e.longueurNom = int(f.fileName().size());
    // The path is a plain concatenation, so `dossier` must already end with "/".
    e.chemin = dossier + f.fileName();
    entrees.push_back(e);
  }
  return entrees;
}

QString TexteRecherche(const QList<EntreeListe>& entrees) {
  // For two files the text starts "2\r\n1024\t8\t/d/index.html\r\n…", which is the layout LitListe
  // parses.
  QString t = QString::number(entrees.size()) + QStringLiteral("\r\n");
  for (const EntreeListe& e : entrees)
    t += QString::number(e.taille) + QLatin1Char('\t') + QString::number(e.longueurNom) + QLatin1Char('\t') + e.chemin +
         QStringLiteral("\r\n");
  return t;
}

bool EcritListe(const QString& chemin, const QString& texte, QString& erreur) {
  QString raison;
  // The extra CR LF pairs leave blank lines after the last entry, and LitListe stops at the first
  // blank line.
  if (!EnregistreOctets(chemin, ToAnsi(texte + QStringLiteral("\r\n\r\n")), &raison)) {
    erreur = ecritureImpossible(chemin, raison);
    return false;
  }
  return true;
}

ListeLue LitListe(const QString& chemin) {
  ListeLue l;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    l.erreur = Lang("Liste introuvable : ", "List not found: ") + chemin;
    return l;
  }
  // Splitting on LF and then chopping CR accepts both CR LF and bare LF line endings.
  QStringList lignes = FromAnsi(f.readAll()).split(QLatin1Char('\n'));
  for (QString& s : lignes)
    if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
  int64_t n = 0;
  // A count above kEntreesListeMax, or one that is not a number, makes the whole list unreadable.
  if (lignes.isEmpty() || !entier(lignes[0].trimmed(), kEntreesListeMax, n)) {
    l.erreur = Lang("Liste illisible : ", "Unreadable list: ") + chemin;
    return l;
  }
  // Set before the entries are parsed, so a list with a bad line is still marked open, with erreur
  // explaining why.
  l.ouverte = true;
  l.N = int(n);
  // Lines beyond the announced count are ignored.
  for (int j = 1; j < lignes.size() && l.entrees.size() < l.N; ++j) {
    // Size and name length, then the path to the end of the line (commas and
    // further tabs included).
    const QString& s = lignes[j];
    if (s.isEmpty()) break;  // the empty lines that close the list
    // The second tab is searched only after the first, so tabs inside the path stay part of it.
    const int t1 = int(s.indexOf(QLatin1Char('\t'))), t2 = t1 < 0 ? -1 : int(s.indexOf(QLatin1Char('\t'), t1 + 1));
    EntreeListe e;
    int64_t longueur = 0;
    // The reported line number is 1-based: index j is line j + 1 of the file.
    if (t2 < 0 || !entier(s.left(t1), INT32_MAX, e.taille) || !entier(s.mid(t1 + 1, t2 - t1 - 1), 32767, longueur)) {
      l.erreur = Lang("Ligne %1 de la liste illisible", "Line %1 of the list cannot be read").arg(j + 1);
      return l;
    }
    e.longueurNom = int(longueur);
    e.chemin = s.mid(t2 + 1);
    l.entrees.push_back(e);
  }
  // Entries read so far are kept, but the error stops CompacteListe and DecompacteListe.
  if (l.entrees.size() < l.N)
    l.erreur = Lang("La liste annonce %1 fichiers et n'en contient que %2", "The list announces %1 files but holds %2")
                   .arg(l.N)
                   .arg(l.entrees.size());
  return l;
}

QString CompacteListe(const ListeLue& liste, const QString& archive, const std::function<void(int)>& avance) {
  // An empty erreur implies entrees holds exactly N entries, which the indexing below relies on.
  if (!liste.erreur.isEmpty()) return liste.erreur;
  FichierSur sortie(archive);
  if (!sortie.ouvre()) return ecritureImpossible(archive, sortie.raison());
  const char zero = 0;
  qint64 total = 0;
  for (int j = 1; j <= liste.N; ++j) {
    if (avance) avance(j);
    const EntreeListe& e = liste.entrees[j - 1];
    QFile f(e.chemin);
    if (!f.open(QIODevice::ReadOnly)) return Lang("Fichier introuvable : ", "File not found: ") + e.chemin;
    // The member is the s bytes the list announces: a file that changed
    // since the search would shift every later member.
    if (f.size() != e.taille)
      return Lang("La taille de %1 a changé depuis la recherche", "The size of %1 changed since the search").arg(e.chemin);
    if (!copieOctets(f, sortie, e.taille) || !sortie.ecrit(&zero, 1))
      return sortie.enEchec() ? ecritureImpossible(archive, sortie.raison()) : lectureImpossible(e.chemin);
    // Each member adds its size plus its separator: sizes 10 and 0 give a total of 12.
    total += e.taille + 1;
  }
  if (!sortie.valide(total)) return ecritureImpossible(archive, sortie.raison());
  return QString();
}

QString NomDepaquetable(const EntreeListe& e) {
  const QString nom = e.nom();
  if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..")) return QString();
  if (nom.contains(QLatin1Char('/')) || nom.contains(QLatin1Char('\\')) || nom.contains(QChar(0))) return QString();
  // Rejects any name that QFileInfo would reduce to something else.
  if (QFileInfo(nom).fileName() != nom) return QString();
  return nom;
}

QString DecompacteListe(const ListeLue& liste, const QString& archive, const QString& dossier,
                        const std::function<void(int)>& avance) {
  if (!liste.erreur.isEmpty()) return liste.erreur;
  QFile entree(archive);
  if (!entree.open(QIODevice::ReadOnly)) return Lang("Archive introuvable : ", "Archive not found: ") + archive;
  // Symlinks are resolved, and an empty result means the folder does not exist.
  const QString racine = QFileInfo(dossier).canonicalFilePath();
  if (racine.isEmpty()) return dossier + QStringLiteral(" ??");

  // Every name and every member first: a damaged list or archive writes
  // nothing.
  const QString pasDAccord = Lang("L'archive ne correspond pas à la liste (fichier %1)",
                                  "The archive does not match the list (file %1)");
  QStringList cibles;
  qint64 debut = 0;
  for (int j = 1; j <= liste.N; ++j) {
    const EntreeListe& e = liste.entrees[j - 1];
    const QString nom = NomDepaquetable(e);
    if (nom.isEmpty()) return Lang("Nom de fichier refusé : ", "File name refused: ") + e.nom();
    const QString cible = QDir(racine).filePath(nom);
    const QFileInfo infoCible(cible);
    // The target must sit directly in the root and must not already be a folder or a symlink.
    if (infoCible.absolutePath() != racine || infoCible.isDir() || infoCible.isSymLink())
      return Lang("Nom de fichier refusé : ", "File name refused: ") + e.nom();
    char separateur = 1;
    // With sizes 10 and 5, the zeros must sit at offsets 10 and 16, for an archive of at least 17
    // bytes.
    if (debut + e.taille + 1 > entree.size() || !entree.seek(debut + e.taille) || !entree.getChar(&separateur) ||
        separateur != 0)
      return pasDAccord.arg(j);
    debut += e.taille + 1;
    cibles << cible;
  }

  // Rewinds after the validation seeks, so copying starts at the first member.
  entree.seek(0);
  for (int j = 1; j <= liste.N; ++j) {
    if (avance) avance(j);
    const EntreeListe& e = liste.entrees[j - 1];
    // A file is put in place whole, once written.
    FichierSur f(cibles[j - 1]);
    if (!f.ouvre() || !copieOctets(entree, f, e.taille) || !f.valide(e.taille))
      return f.enEchec() ? ecritureImpossible(cibles[j - 1], f.raison()) : lectureImpossible(archive);
    // Skipping the separator aligns the next member with the offset that was validated.
    entree.skip(1);  // the zero byte after the member
  }
  return QString();
}

}  // namespace zel
