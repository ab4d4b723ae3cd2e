#pragma once
// The centre-to-centre analysis as the control window runs it: parameters
// from its sliders, the computation in three modes, the covariogram
// overlays, the redraw and the saving of the picture. Every routine reads the
// controls of frmFryStat and of the main window at the moment it runs.
#include <QString>
#include <cstdint>

namespace zel {

// Slider limits and start values from the image size and the mean object
// diameter (loads the control window when it is not loaded).
void InitialiseCentreCentre();
// Radius and boundary from their sliders, the boundary mask, and the
// measuring disk and analysis window placed on the image view.
void MiseAJourRayonCC();
// Covariogram radius and ring width from their sliders, and the ring preview
// on the picture window.
void MiseAJourRayonCov();
// Scale bar with its length and unit at the lower left of the picture.
void DessineEchelleFry();

// The analysis: 0 points, 1 fast filter, 2 accurate filter.
void CentreCentre(int16_t mode);
// Repaints the last picture and draws the overlays with today's settings.
void MiseAJourCovariogramme();
// Mean-shape ellipse, covariogram ring and layering ellipse over the picture,
// then the lamps and the progress window; the texts are the warning shown
// when the mean tensor counts other objects than the kept centres.
void DessineCovariogramme(const QString& en, const QString& fr);
// The save button: the picture as TIFF (levels and palette) or as BMP.
void EnregistreImageFry();

// What the opens and the reset do to the control window.
void EffaceStatistiquesFry();            // the six compaction labels emptied
void ActiveCommandesFry(bool actives);   // CmdB4, CmdB5, CmdB7, CmdB12, CmdB13, CmdB14

}  // namespace zel
