#pragma once
// Start-up and shut-down of the application, run by the main window's load
// and unload routines, and the two ways the program ends.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zel {

class frmZEL;

// What the start-up reads from the platform. Unset fields are read from the
// system; tests set their own before the main window loads (French needs
// langueId 1036: the test locale would otherwise choose).
struct EnvironnementDemarrage {
  std::optional<int> langueId;           // the user's default language identifier
  std::optional<QLocale> locale;         // number format (decimal separator)
  std::optional<QString> ligneCommande;  // the whole text after the program's name
};
void SetEnvironnementDemarrage(const EnvironnementDemarrage& e);

// The language identifier of a locale: 1036 is French (France); the other
// French locales have their own (3084 Canada, 2060 Belgium...), English
// (United States) is 1033, and languages not listed give 0.
int LangueIdDeLocale(const QLocale& locale);
// Only French (France) gives French captions; everything else English.
constexpr bool LangueIdFrancais(int langueId) { return langueId == 1036; }

// The command line as one text: the arguments after the program's name joined
// by blanks, without enclosing double quotes.
QString TexteLigneCommande(const QStringList& arguments);
// True when the start-up opens the command line as a session: it names an
// existing file and its last three characters are exactly "zel".
bool EstSessionLigneCommande(const QString& texte);
// The settings-store application name: the executable's name without extension.
QString NomApplication();

// The main window's load (the start-up of the whole system) and unload.
void DemarrageZEL(frmZEL& f);
void ArretZEL(frmZEL& f);

// Ends the program at once: no unload handler runs and nothing is stored.
void FinProgramme(int code);
// Ends the program after the shut-down has run.
void QuitteProgramme(int code);
bool ProgrammeTermine();
bool FinImmediate();
int CodeSortie();
// What ending does (default: leave the event loop with the code); tests
// record the code instead.
void SetSortieProgramme(std::function<void(int code)> sortie);

}  // namespace zel
