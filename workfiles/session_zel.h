#pragma once
// The session file and the main window: its controls as the values the file
// keeps, its session commands, and the session named on the command line.
#include <QString>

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

// The save command: writes the session and shows its path once written.
void CommandeEnregistrerSession();
// The open command: the open dialog, then the reading; the path is shown
// once the session is read.
void CommandeOuvrirSession();

// Start-up with a session named on the command line: reads it and shows the
// main window whether or not the reading succeeded.
void OuvreSessionDemarrage(frmZEL& f, const QString& commandLine);

}  // namespace zel
