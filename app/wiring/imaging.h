#pragma once
// The image store on the main window: its commands and the labels that the
// image windows read and write.

namespace zel {

class frmZEL;

// Wires the open, save and palette-save menus, the "Nouvelle image",
// "Image", "détail" and "zoom" buttons, the zoom list, and the links of the
// image windows and of the image commands to the main window's controls.
void BrancheImages(frmZEL& f);

// Start-up: the raw-image window and the image view at (-1, -1) twips, the
// raw-image window on black.
void PlaceFenetresImage();

// The zoom list and the "zoom" button: the view hidden, Zoom taken from the
// list, and with an image the view redrawn and refitted under the wait notice.
void ZoomVue();

}  // namespace zel
