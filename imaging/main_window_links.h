#pragma once
// What the image windows read from and write to the main window's controls.
// The main window installs these links when it loads; an empty link reads
// as nothing and writes nowhere, so the routines run without it (tests).
#include <QString>
#include <cstdint>
#include <functional>

namespace zel {

struct LiensFenetrePrincipale {
  // Caption of LabelNomImage: the image file's name.
  std::function<QString()> nomImage;
  // lblXw, lblYw: the view origin or the position in the view.
  std::function<void(const QString& x, const QString& y)> positionVue;
  // lblX, lblY: image column and row under the mouse.
  std::function<void(const QString& x, const QString& y)> positionImage;
  // Shape2: the screen colour under the mouse.
  std::function<void(int32_t couleur)> couleurEcran;
  // lblR, lblV, lblB: its red, green and blue.
  std::function<void(int r, int v, int b)> composantesEcran;
  // txtDétail: the magnifier half-size as typed; the write also refreshes it.
  std::function<QString()> texteDetail;
  std::function<void(const QString&)> fixeTexteDetail;
  // Hides the small selection message window frmMessage.
  std::function<void()> cacheMessage;
};

LiensFenetrePrincipale& LiensPrincipaux();

}  // namespace zel
