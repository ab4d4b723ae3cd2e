#include "platform/printer.h"

#include <QPrinter>
#include <memory>

#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"

namespace zel {

namespace {
std::unique_ptr<QPrinter> printer;
std::unique_ptr<Surface> surface;
}  // namespace

QPrinter& SharedPrinter() {
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

Surface& PrinterSurface() {
  if (!surface) {
    surface = std::make_unique<Surface>(&SharedPrinter());
    surface->PenFactor = 3;
    // The typeface of the page window, so the printed page matches its
    // preview (a wider face runs the text lines of one cell into the next).
    surface->FontName = QStringLiteral("Times New Roman");
  }
  return *surface;
}

bool PrinterEndDoc() {
  bool ok = true;
  if (surface) {
    ok = surface->Flush();
    surface.reset();
  }
  return ok;
}

bool ImprimePage(const std::function<void(Surface&)>& dessine) {
  if (!SharedPrinter().isValid()) {
    MsgBox(Lang("Aucune imprimante n'est disponible.", "No printer is available."), vbExclamation);
    return false;
  }
  dessine(PrinterSurface());
  if (PrinterEndDoc()) return true;
  MsgBox(Lang("L'impression a échoué.", "Printing failed."), vbExclamation);
  return false;
}

void SetPrinterPdfOutput(const QString& path) {
  PrinterEndDoc();
  QPrinter& p = SharedPrinter();
  if (path.isEmpty()) {
    p.setOutputFormat(QPrinter::NativeFormat);
  } else {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
  }
}

}  // namespace zel
