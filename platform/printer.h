#pragma once
// The default printer as a drawing surface: drawn at first use, the page sent
// by EndDoc. Without a usable printer the page is written to a PDF file the
// user names; a test points every page at a PDF file. A PDF file is made in
// memory and saved whole, or not at all, by the checked save.
#include <QString>
#include <functional>

class QPrinter;

namespace zel {

class Surface;

// The platform's printer. Built on first use; building it asks the print
// server, so nothing calls it when the platform has none.
QPrinter& SharedPrinter();
// The page as a surface (pens three times wider); starts the document on
// first use.
Surface& PrinterSurface();
// Ends the document: the page is printed (or the PDF saved). False when
// the printer could not take the page or the PDF file could not be saved,
// which then keeps its earlier content.
bool PrinterEndDoc();
// Draws one page through `dessine` and sends it: to the printer, to the file
// chosen at the set-up, or, with no usable printer, to a PDF file asked for.
// Tells the user why a page could not go out. True when the page went out;
// false too when the file name was cancelled (silently).
bool ImprimePage(const std::function<void(Surface&)>& dessine);
// The printer set-up: the platform's print dialog, or, without a print
// server, the PDF file the next page is written to. False when cancelled.
bool ChoisitImprimante();
// Sends further pages to a PDF file instead of the printer ("" = printer).
void SetPrinterPdfOutput(const QString& path);

}  // namespace zel
