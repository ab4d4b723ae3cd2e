#pragma once
// Shapes drawn over the image view: the fitted shapes of the objects, the
// mean shapes of the companion export's rows and the outline of one section
// window of its grid.
#include <cstdint>
#include <vector>

namespace zel {

// Origins of the section windows that the image view outlines: n across and
// m down of size 2·W/n × 2·H/m, stepped by W/n and H/m (repeated addition),
// row of windows by row of windows from the top. A window is listed while
// its origin is at most W − (2·W/n − 1) across and H − (2·H/m − 1) down.
struct OrigineSection {
  double x, y;
};
std::vector<OrigineSection> OriginesSections(int32_t W, int32_t H, int n, int m);

// The shapes of the objects of the ticked phases, as the main window's boxes
// choose them, stamped into the display copy and recorded in saved list 5;
// then the image is redisplayed. "No_Objet=0" without objects.
void DessinFormes();
// The mean shapes of the export rows, likewise; "Nbfaces=0" without rows.
void DessinEllipses();
// "save wmf?": on Yes the metafile of saved list 5.
void ProposeMetafichierFormes();

}  // namespace zel
