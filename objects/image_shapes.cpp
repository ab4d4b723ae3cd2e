/*
 * Draws fitted shapes over the image view and lists section-window origins. DessinFormes and
 * DessinEllipses each refuse with a critical message when there is nothing to draw. Otherwise they
 * read the main window's choices through choixFormesPrincipale and trace inside a block holding
 * the progress box. That block ends before AfficheImage redisplays the image.
 */
#include "objects/image_shapes.h"

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/metafile.h"
#include "imaging/image_view.h"
#include "objects/fitted_shapes.h"
#include "platform/dialogs.h"
#include "preprocessing/phase_palette.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

std::vector<OrigineSection> OriginesSections(int32_t W, int32_t H, int n, int m) {
  std::vector<OrigineSection> o;
  if (W <= 0 || H <= 0 || n <= 0 || m <= 0) return o;  // no step: no window
  // Example: W = 100 and n = 4 give wx = 50 and px = 25, so x runs while x <= 51. That lists
  // origins 0, 25 and 50 across.
  const double wx = 2.0 * W / n, wy = 2.0 * H / m, px = double(W) / n, py = double(H) / m;
  for (double y = 0; y <= H - (wy - 1); y = y + py)
    for (double x = 0; x <= W - (wx - 1); x = x + px) o.push_back({x, y});
  return o;
}

namespace {

// The main window's shape boxes, long-axis factor and scale bar; the view's
// drawing width follows the figure line-width list.
ChoixFormes choixFormesPrincipale() {
  ChoixFormes c;
  // The drawing width is set before the main-window check, so it changes even when that window is
  // absent.
  if (isLoaded<frmVImage>()) form<frmVImage>().Picture2.surface().DrawWidth = LargeurTraitFigures();
  frmZEL* z = principale();
  // Without the main window the default choices are returned.
  if (!z) return c;
  c.boite = z->chkBox.Value() == 1;
  c.cercle = z->chkCircle.Value() == 1;
  c.ellipse = z->chkEllipse.Value() == 1;
  c.tenseur = z->chkTensor.Value() == 1;
  c.axeA = z->chkTensorDir(0).Value() == 1;
  c.axeB = z->chkTensorDir(1).Value() == 1;
  c.facteurA = z->Slider1.value();
  c.echelle = z->TextEch.Text();
  c.unite = z->unité.Text();
  return c;
}

}  // namespace

void DessinFormes() {
  if (niobj <= 0) {
    MsgBox(QStringLiteral("No_Objet=0"), vbCritical);
    return;
  }
  {
    Progress p;
    p.setMax(niobj);
    p.caption(Lang("Dessin des ", "Drawing the ") + QString::number(niobj) + Lang(" formes", " shapes"));
    // Each phase slot is filtered through PhaseCochee, and the progress follows the object index.
    TraceFormesObjets(choixFormesPrincipale(), [](int slot) { return PhaseCochee(slot); },
                      [&p](int32_t i) { p.setValue(i); });
  }
  AfficheImage();
}

void DessinEllipses() {
  if (Nbfaces <= 0) {
    MsgBox(QStringLiteral("Nbfaces=0"), vbCritical);
    return;
  }
  {
    Progress p;
    p.setMax(Nbfaces);
    p.caption(Lang("Dessin des ", "Drawing the ") + QString::number(Nbfaces) + QStringLiteral(" ellipses"));
    TraceEllipsesExport(choixFormesPrincipale(), TabFaces, Nbfaces, [&p](int32_t j) { p.setValue(j); });
  }
  AfficheImage();
}

void ProposeMetafichierFormes() {
  if (MsgBox(Lang("enregistrer wmf?", "save wmf?"), vbYesNo) == vbYes) EnregistreMetafichier(kListeFormesImage);
}

}  // namespace zel
