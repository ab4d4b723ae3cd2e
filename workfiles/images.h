#pragma once
// Opening and saving images: the main window's "open image" and "save RGB
// image" / "save image with palette" commands.
#include <QString>
#include <functional>

namespace zel {

class CommonDialog;

// What these commands do to the main window and to the windows of other
// subsystems. The main window installs the links; an empty link does nothing.
struct LiensCommandesImage {
  // Removes the check marks of the recent-file entries mnuF0..mnuF10.
  std::function<void()> decocheRecents;
  // Empties lblFichierZEL, LabelMode, LabelModeI, LabelObjets (0..7),
  // LabelColonnes and LabelLignes; shows and redraws the main window.
  std::function<void()> videLibelles;
  // The new image: LabelNomFichier := path, LabelNomImage := name (no
  // folder), lblFichierZEL emptied, LabelLignes := Ymax, LabelColonnes := Xmax.
  std::function<void(const QString& chemin, const QString& nom)> nommeImage;
  // Enables Command5, Command6, Command11, Command12, cmdFondBlanc and the
  // pre-processing menu.
  std::function<void()> activeCommandesImage;
  // Disables the object result controls (as the reset does), hides Frame1
  // and Frame2, empties the statistic labels of frmFryStat, disables CmdC2,
  // CmdC3 and CmdC5.
  std::function<void()> desactiveResultats;
  // Shows the main window.
  std::function<void()> montrePrincipale;
  // Centre-to-centre sliders from the new size.
  std::function<void()> initialiseCentreCentre;
  // End of every open, also after a cancel: unticks Check1 of frmFryStat,
  // hides the colour legends frmCodeCouleur1..4, redraws the main window.
  std::function<void()> finOuverture;
  // The palette save wrote this file: LabelNomFichier := path.
  std::function<void(const QString& chemin)> fichierPalette;
};

LiensCommandesImage& LiensImage();

// The open-image command (mnuOuvrir, Command7): the open dialog on cdg, then
// OuvertureImage. Cancelling lights the red lamp and changes nothing else.
void OuvrirImage(CommonDialog& cdg);

// Opens the chosen file: the previous work's windows are closed, the
// picture is read into the pixel arrays, every result is dropped, the view
// is set up and the orange lamp lights. The file's content, not its name,
// chooses the reader (the system's own for TIFF, libjpeg for JPEG, the
// platform's for BMP, GIF and PNG). A file that cannot be read or is
// refused (cut short, damaged, of no valid size, too large, of another
// format) is reported with its format and the reason and leaves the
// current work exactly as it was;
// a read that fails once the arrays are reallocated is reported and leaves
// no image, with the red lamp. Returns false on failure.
bool OuvertureImage(const QString& path);

// The image save command (mnuEnregistrer): the save dialog on cdg, then a
// TIFF or a BMP of Bitmap_image.
void EnregistrerImage(CommonDialog& cdg);

// Writes Bitmap_image as a BMP file through the raw-image window. A failure
// is reported and leaves no file; returns false.
bool EnregistreImageBMP(const QString& path);

// The save-with-palette command (mnuEnregistrerPal): the object map as an
// 8-bit TIFF with the legend colours.
void EnregistrerImagePalette(CommonDialog& cdg);

}  // namespace zel
