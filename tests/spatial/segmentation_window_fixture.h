#pragma once
// The main window started in French with a small image of phase colours, for
// the morphology and segmentation windows driven through their controls.
#include <QLocale>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "objects/labelling_fixture.h"

namespace zel::test {

class SpatialWindowTest : public ImageTest {
 protected:
  frmZEL& demarre(const QLocale& locale = QLocale::c()) {
    EnvironnementDemarrage e;
    e.langueId = 1036;
    e.locale = locale;
    e.ligneCommande = QString();
    SetEnvironnementDemarrage(e);
    SetSortieProgramme([](int) {});
    return form<frmZEL>();
  }
  // Phase slot k takes colour c as the "<" button does with a picked colour.
  void definitPhase(frmZEL& z, int k, Pixel24 c) {
    CouleurChoisie(1) = c.r;
    CouleurChoisie(2) = c.g;
    CouleurChoisie(3) = c.b;
    z.cmdPhase(k).MouseDown(1, 0, 0, 0);
  }
  // "Calcul" with the image width typed in pixels.
  void calcul(frmZEL& z) {
    z.TextColonnes.setText(QString::number(Xmax));
    z.CmdB16.Press();
  }
};

}  // namespace zel::test
