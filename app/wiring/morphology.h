#pragma once
// The main window's morphology and segmentation buttons ("Forme",
// "Segmentation de l'image") and the start values of their two windows.
#include <QLocale>

namespace zel {

class frmZEL;

// Installs the two buttons' handlers; the main window's construction runs it.
void BrancheMorphologie(frmZEL& z);

// Start-up: the two step boxes of the morphology window in the locale's form
// (the window loads first), and the default entries of both windows' lists.
void DemarrageMorphologie(const QLocale& locale);

}  // namespace zel
