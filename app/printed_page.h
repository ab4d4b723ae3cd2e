#pragma once
// The composite printed page: six fabric figures of the current analysis
// (the two mean shapes, the two mean tensors, the Rf/phi diagram and the
// rose of directions) drawn in the cells of the page window, then, after
// "Impression?", on the printer as one page. The printer set-up and the
// black-and-white mark of the File menu go with it.

namespace zel {

class Surface;

// Draws the six figures on a target: page cells 1..6 (base 0) or the same
// cells on the printer (base 10).
void DessinePageFigures(Surface& cible, int base);

// The page command ("Imprimer"). Nothing happens without measured objects.
// The figure windows keep their saved records (for their metafiles).
void CommandePage();
// The printer set-up of the File menu; Cancel is silent.
void ChoixImprimante();
// The black-and-white mark: on when off, off when on; nothing is redrawn.
void BasculeNoirEtBlanc();

}  // namespace zel
