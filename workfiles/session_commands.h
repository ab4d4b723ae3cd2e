#pragma once
// The session file and the main window: its controls as the values the file
// keeps, its session commands, and the session named on the command line.
#include <QString>

#include "workfiles/recents.h"
#include "workfiles/session_windows.h"

namespace zel {

class frmZEL;

// Reads and sets the main window's controls; values whose window does not
// exist yet stay in the plain store. Without a loaded main window it is the
// store.
class SessionWindowsZEL : public SessionWindows {
 public:
  SessionSettings read() override;
  void selectDefaultFilter() override;
  CommonDialog& dialog() override;
  void closeWindows() override;
  void selectUnit(int listIndex) override;
  void applyImage(const SessionSettings& s) override;
  void showImage() override;
  void applyObjects(const SessionSettings& s) override;
  void objectsLoaded() override;
  void clearIntercepts() override;
  void applyIntercepts(const SessionSettings& s) override;
  void interceptsLoaded(const SessionSettings& s) override;
  void complete(const SessionSettings& s, bool recomputeModalFractions) override;
};

// Installs the main window as the session's windows and gives the save and
// open commands their handlers (the main window's load calls it).
void InstalleCommandesSession(frmZEL& f);

// The save command: writes the session; once written, its path is shown and
// enters the recent list, marked.
void CommandeEnregistrerSession();

// Opens a session: source -1 the command line (ligneCommande), 0 the open
// dialog, 1..11 the recent entry mnuF0..mnuF10. Once read, the path is shown
// and, for -1 and 0, enters the recent list; a failed reading leaves the
// label, the list and the lamps as they were.
void OuvertureZEL(int source, const QString& ligneCommande = QString());
// Opens the example session n (1..8), "Ex" + n + ".zel" beside the
// executable; examples never enter the recent list.
void OuvertureExemple(int n);
// Where the example sessions are looked for; empty restores the default
// (the executable's folder, then the user's data folder).
void SetDossierExemples(const QString& dossier);
QString CheminExemple(int n);

// The recent entries of the main window's File menu as a list, and back.
ListeRecents RecentsDuMenu(frmZEL& f);
void AppliqueRecents(frmZEL& f, const ListeRecents& l);

// Start-up with a session named on the command line: reads it and shows the
// main window whether or not the reading succeeded.
void OuvreSessionDemarrage(frmZEL& f, const QString& commandLine);

}  // namespace zel
