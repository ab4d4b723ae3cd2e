#pragma once
// The help archive on plain data: a list file (count, then size, name length
// and path of each file, ANSI text, CR LF) and an archive holding each listed
// file's bytes followed by one zero byte, in list order, with nothing else.
// Unpacking writes only inside its target folder and only names it checked.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace zel {

// The executable's folder, ending with "/" (tests point it elsewhere).
QString DossierArchiveAide();
void SetDossierArchiveAide(const QString& dossier);
QString FichierListeAide();    // listeweb.txt in that folder
QString FichierArchiveAide();  // listeweb.bin in that folder
QString DossierHtmlAide();     // html/ in that folder, ending with "/"

// One line of the list.
struct EntreeListe {
  int64_t taille = 0;    // bytes
  int longueurNom = 0;   // characters of the bare file name
  QString chemin;        // searched folder + name
  // The last longueurNom characters of the path.
  QString nom() const;
};

// Largest count of a list (a 16-bit number).
constexpr int kEntreesListeMax = 32767;

// Ordinary files of `dossier` (ending with "/") whose names match the
// wildcard pattern, hidden files left out, in name order; at most
// kEntreesListeMax. An empty pattern and "*.*" take every file.
QList<EntreeListe> ChercheFichiers(const QString& dossier, const QString& motif);
// The listing: the count and CR LF, then one line per file.
QString TexteRecherche(const QList<EntreeListe>& entrees);
// Writes the list file anew: the listing, CR LF and a final CR LF. False with
// the reason when it cannot be written (the old list stays).
bool EcritListe(const QString& chemin, const QString& texte, QString& erreur);

// A list read back. entrees holds what could be read, up to N.
struct ListeLue {
  bool ouverte = false;  // the file could be read and its count is a number
  int N = 0;
  QList<EntreeListe> entrees;
  QString erreur;  // why the list cannot be used, empty when it is whole
};
ListeLue LitListe(const QString& chemin);

// Packs the listed files into the archive, replaced only once complete.
// Returns the reason it stopped, empty on success. `avance` gets j = 1..N.
QString CompacteListe(const ListeLue& liste, const QString& archive, const std::function<void(int)>& avance = {});

// The bare name an entry unpacks to, or empty when it is refused: empty,
// "." or "..", or holding a folder separator.
QString NomDepaquetable(const EntreeListe& e);

// Unpacks the archive into `dossier`, which exists. Everything is checked
// first (names, sizes against the archive length, the zero byte after each
// member); a fault writes nothing. Each file gets the s bytes of its member.
// Returns the reason it stopped, empty on success.
QString DecompacteListe(const ListeLue& liste, const QString& archive, const QString& dossier,
                        const std::function<void(int)>& avance = {});

}  // namespace zel
