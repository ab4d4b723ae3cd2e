#include "objects/image_shapes.h"

#include "imaging/frmVImage.h"
#include "shared/state.h"
#include "workfiles/frmExportTriaxelid.h"
#include "workfiles/frmTableauTriax.h"

namespace zel {

std::vector<OrigineSection> OriginesSections(int32_t W, int32_t H, int n, int m) {
  std::vector<OrigineSection> o;
  if (W <= 0 || H <= 0 || n <= 0 || m <= 0) return o;  // no step: no window
  const double wx = 2.0 * W / n, wy = 2.0 * H / m, px = double(W) / n, py = double(H) / m;
  for (double y = 0; y <= H - (wy - 1); y = y + py)
    for (double x = 0; x <= W - (wx - 1); x = x + px) o.push_back({x, y});
  return o;
}

void MontreImagette() {
  frmExportTriaxelid& e = form<frmExportTriaxelid>();
  const int n = e.Combo3(0).ListIndex() + 2, m = e.Combo3(1).ListIndex() + 2;
  int r = 1;
  if (isLoaded<frmTableauTriax>() && form<frmTableauTriax>().Visible()) r = form<frmTableauTriax>().grdTableau.Row();
  const std::vector<OrigineSection> o = OriginesSections(Xmax, Ymax, n, m);
  if (r < 1 || r > int(o.size())) return;
  const OrigineSection& s = o[size_t(r - 1)];
  PlacePixels(form<frmVImage>().SelImagette, (s.x - VIxo) * Zoom, (s.y - VIyo) * Zoom, Zoom * 2 * Xmax / n,
              Zoom * 2 * Ymax / m);
}

}  // namespace zel
