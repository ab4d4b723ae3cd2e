#pragma once
// The colour legends of the staining modes: 1 orientation, 2 shape ratio,
// 3 ellipse area / object area, 6 box area / object area. Fixed pictures with
// number labels, docked under the main window's right end when loaded.
#include <QImage>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmCodeCouleurBase : public Form {
 public:
  PictureBox Image1;  // the legend picture
  std::vector<std::unique_ptr<Label>> Labels;

  void Form_Load() override;

 protected:
  frmCodeCouleurBase(double width, double height, double pictureHeight, bool white);
  void addLabel(const char* text, double top);
  void setPicture(PictureBox& box, const QImage& img);
};

class frmCodeCouleur1 : public frmCodeCouleurBase {
 public:
  frmCodeCouleur1();
  PictureBox Picture1;  // the grey variant, shown with the grey orientation ramp
};

class frmCodeCouleur2 : public frmCodeCouleurBase {
 public:
  frmCodeCouleur2();
};

class frmCodeCouleur3 : public frmCodeCouleurBase {
 public:
  frmCodeCouleur3();
};

class frmCodeCouleur4 : public frmCodeCouleurBase {
 public:
  frmCodeCouleur4();
};

// Captions of the loaded legend windows in the current language.
void LangueCodeCouleur();

// The legend pictures (also used by the tests).
QImage ImageLegendeOrientation(bool gris);
QImage ImageLegendeIntensite();
QImage ImageLegendeSurface(bool boite);

}  // namespace zel
