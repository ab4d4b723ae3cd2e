#include "platform/printer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <utility>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "shared/lang.h"

namespace zel {

namespace {

std::unique_ptr<QPrinter> printer;
// A page that goes to a PDF file is made in memory, then saved whole by the
// checked save: a full disk leaves the old file as it was. The writer has
// the page size, margins and resolution of the printer's PDF output, or
// those of the printer when its dialog chose the file.
std::unique_ptr<QBuffer> octetsPdf;
std::unique_ptr<QPdfWriter> pdf;
std::unique_ptr<Surface> surface;
QString pdfFixe;     // every page goes there (tests)
QString pdfChoisi;   // chosen at the set-up for the next page
QString pdfPage;     // the file of the page in progress, "" = the printer
QString dernierPdf;  // proposed the next time a name is asked
QString raisonPdf;   // why the last page's file could not be saved

// The platform's printer can take a page: a printer, or the file its dialog
// chose. Without a print server it is not even built.
bool ImprimanteUtilisable() {
  if (!Platform().hasPrintServer()) return false;
  const QPrinter& p = SharedPrinter();
  return p.isValid() && (p.outputFormat() == QPrinter::NativeFormat || !p.outputFileName().isEmpty());
}

// The PDF file a page is written to; false when cancelled. A dialog of its
// own, so that the main window's common dialog keeps its settings.
bool DemandeFichierPdf(QString& fichier) {
  CommonDialog cd;
  cd.DialogTitle = Lang("Aucune imprimante : imprimer dans un fichier PDF", "No printer: print to a PDF file");
  cd.Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
  cd.DefaultExt = QStringLiteral("pdf");
  cd.FileName = dernierPdf;
  cd.Flags = cdlOFNLongNames | cdlOFNPathMustExist | cdlOFNOverwritePrompt;
  if (!cd.ShowSave()) return false;
  fichier = dernierPdf = cd.FileName;
  return true;
}

// Why the page did not go out to `fichier` ("" = the printer).
QString RaisonEchec(const QString& fichier) {
  if (fichier.isEmpty()) {
    return Lang("L'impression a échoué : l'imprimante « %1 » n'a pas accepté la page.",
                "Printing failed: the printer \"%1\" did not accept the page.")
        .arg(SharedPrinter().printerName());
  }
  return AvecRaison(Lang("L'impression a échoué : le fichier PDF « %1 » n'a pas pu être écrit.",
                         "Printing failed: the PDF file \"%1\" could not be written.")
                        .arg(QDir::toNativeSeparators(QFileInfo(fichier).absoluteFilePath())),
                    raisonPdf);
}

// The page's PDF in memory; `modele` gives its page and resolution when the
// printer's dialog chose the file.
QPaintDevice* PdfEnMemoire(const QPrinter* modele) {
  pdf.reset();
  octetsPdf = std::make_unique<QBuffer>();
  octetsPdf->open(QIODevice::WriteOnly);
  pdf = std::make_unique<QPdfWriter>(octetsPdf.get());
  if (modele) {
    pdf->setResolution(modele->resolution());
    pdf->setPageLayout(modele->pageLayout());
    pdf->setTitle(modele->docName());
    pdf->setCreator(modele->creator());
    pdf->setPdfVersion(modele->pdfVersion());
  }
  return pdf.get();
}

}  // namespace

QPrinter& SharedPrinter() {
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

Surface& PrinterSurface() {
  if (!surface) {
    if (pdfPage.isEmpty()) pdfPage = pdfFixe;
    QPaintDevice* device = nullptr;
    if (!pdfPage.isEmpty()) {
      device = PdfEnMemoire(nullptr);
    } else if (QPrinter& p = SharedPrinter(); p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
      pdfPage = p.outputFileName();
      device = PdfEnMemoire(&p);
    } else {
      device = &p;
    }
    surface = std::make_unique<Surface>(device);
    surface->PenFactor = 3;
    // The typeface of the page window, so the printed page matches its
    // preview (a wider face runs the text lines of one cell into the next).
    surface->FontName = QStringLiteral("Times New Roman");
  }
  return *surface;
}

bool PrinterEndDoc() {
  bool ok = true;
  raisonPdf.clear();
  if (surface) {
    ok = surface->Flush();
    surface.reset();
  }
  pdf.reset();  // the document is complete in memory
  // Nothing drawn, nothing written.
  if (ok && octetsPdf && !octetsPdf->data().isEmpty()) ok = EnregistreOctets(pdfPage, octetsPdf->data(), &raisonPdf);
  octetsPdf.reset();
  pdfPage.clear();
  return ok;
}

bool ImprimePage(const std::function<void(Surface&)>& dessine) {
  // A page already begun takes the drawing where it goes.
  if (!surface && pdfFixe.isEmpty()) {
    // The set-up's file takes this page; the next one asks again rather
    // than write over it.
    if (!pdfChoisi.isEmpty()) pdfPage = std::exchange(pdfChoisi, QString());
    else if (!ImprimanteUtilisable() && !DemandeFichierPdf(pdfPage)) return false;
  }
  dessine(PrinterSurface());
  const QString fichier = pdfPage;  // "" = the printer
  if (PrinterEndDoc()) return true;
  MsgBox(RaisonEchec(fichier), vbExclamation);
  return false;
}

bool ChoisitImprimante() {
  if (Platform().hasPrintServer()) {
    if (!Dialogs().printerDialog()) return false;
    pdfChoisi.clear();
    return true;
  }
  QString fichier;
  if (!DemandeFichierPdf(fichier)) return false;
  pdfChoisi = fichier;
  return true;
}

void SetPrinterPdfOutput(const QString& path) {
  PrinterEndDoc();
  pdfFixe = path;
}

}  // namespace zel
