#pragma once
// The default printer as a drawing surface: drawn at first use, the page sent
// by EndDoc. A test points it at a PDF file.
#include <QString>
#include <functional>

class QPrinter;

namespace zel {

class Surface;

QPrinter& SharedPrinter();
// The printer's page as a surface (pens three times wider); starts the
// document on first use.
Surface& PrinterSurface();
// Ends the document: the page is printed (or the PDF written). False when
// the printer could not take the page.
bool PrinterEndDoc();
// Draws one page through `dessine` on the printer and sends it; tells the
// user when there is no printer or the printer refused the page. True when
// the page went out.
bool ImprimePage(const std::function<void(Surface&)>& dessine);
// Sends further pages to a PDF file instead of the printer ("" = printer).
void SetPrinterPdfOutput(const QString& path);

}  // namespace zel
