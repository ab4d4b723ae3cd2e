#pragma once
// Registers the session-file extension ".zel" with the desktop on the first
// run: a MIME type for "*.zel" and a desktop entry that opens the file with
// this program, both in the user's data folder. Paths go into the files
// escaped and helpers run with argument lists, never through a shell.
#include <QString>

namespace zel {

// The Exec value of the desktop entry: the program's path quoted, then
// " %f", escaped for a desktop file. Empty when the path cannot be written
// there (a control character such as a line end).
QString ExecAssociation(const QString& executable);
// The MIME package and the desktop entry for an application name.
QString PaquetMimeZEL(const QString& application);
QString EntreeBureauZEL(const QString& application, const QString& executable);

// Writes both files under dataFolder ("mime/packages", "applications") and
// refreshes the desktop's caches when their tools exist, waiting for them.
// False with the reason when a file could not be written.
bool EnregistreAssociation(const QString& dataFolder, const QString& application, const QString& executable,
                           QString* erreur);

// The first run registers the association only once enabled (the program
// enables it; tests do not touch the user's folders).
void ActiveAssociation(bool active);
bool AssociationActive();
// The first run's registration in the user's data folder; a failure is
// reported and the start-up goes on.
void AssocieFichiersZEL(const QString& application);

}  // namespace zel
