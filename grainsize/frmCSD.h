#pragma once
// The grain-size graph window: a white persistent picture at a 500 x 300
// scale showing the "CSD" or the "Data" view, with the statistics line of the
// "Data" view at its top. A click on the plot sets a regression limit.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class Surface;

class frmCSD : public Form {
 public:
  frmCSD();
  void Form_Load() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;

  RichTextBox txtStatCSD;  // one line, shown by the "Data" view only
};

// The "CSD" view on a surface: 0 the graph window, 3 the middle third of the
// print page, 13 the printer. Limit boxes that are not numbers are asked for;
// Cancel ends the drawing. Sets the regression labels of the table window.
void GraphiqueCSD(Surface& s, int code);
void GraphiqueCSD();  // on the graph window
// The "Data" view on the graph window.
void HistogrammeCSD();
// Print button of the table window: preview, question, printer.
void ImprimeCSD();

}  // namespace zel
