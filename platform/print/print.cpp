// Printing the page bitmap on the default printer (or a PDF file) through QPrinter.
#include "platform/print/print.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <deque>
#include <utility>

#include "platform/files/files.h"
#include "platform/files/text_files.h"
#include "platform/gfx/gfx_qt.h"
#include "platform/text/qt_text.h"

namespace print {
namespace {

std::string pdfPrinterPath;  // testing: the default printer writes this PDF file
bool noPrinter = false;      // testing: no printer installed
std::deque<std::pair<bool, PrinterChoice>> dialogAnswers;   // testing: the print dialogs' answers

constexpr const char* kPdfPrinterName = "PDF";

void Fail(PrintError& error, int number, std::string text) {
  error.number = number;
  error.text = std::move(text);
}

// Sets up the printer, draws the page stretched over the printable area and ends the job.
// `pdfFile` not empty: the output goes to that file (a name Qt can hold) instead of a printer.
// `cannotBegin` is the error's text when the job cannot begin.
bool PrintOn(const QString& printerName, const QString& pdfFile, const gfx::Surface& page,
             const PrintSettings& settings, std::string_view documentName,
             const std::string& cannotBegin, PrintError& error) {
  QPrinter printer(settings.quality >= 3 ? QPrinter::HighResolution : QPrinter::ScreenResolution);
  if (!pdfFile.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
  } else {
    printer.setPrinterName(printerName);
  }
  printer.setDocName(text::ToQ(documentName));
  printer.setCopyCount(std::clamp(settings.copies, 1, 99));
  printer.setColorMode(settings.colourMode == 2 ? QPrinter::Color : QPrinter::GrayScale);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // The page covers all the sheet the printer can reach: its margins are only the ones the
  // hardware imposes (none for a PDF file).
  QPageLayout layout = printer.pageLayout();
  printer.setPageMargins(layout.minimumMargins(), layout.units());

  QPainter painter;
  if (!painter.begin(&printer)) {
    Fail(error, EIO, cannotBegin);
    return false;
  }
  const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
  const QImage& image = gfx::ImageOf(page);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!image.isNull())
    painter.drawImage(QRect(0, 0, area.width(), area.height()), image, image.rect());
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    Fail(error, EIO, std::string("No se pudo terminar la impresi\xF3") + "n");
    return false;
  }
  return true;
}

bool PrintOnPrinter(const QString& printerName, const gfx::Surface& page,
                    const PrintSettings& settings, std::string_view documentName,
                    PrintError& error) {
  error = PrintError{};
  return PrintOn(printerName, {}, page, settings, documentName,
                 "No se puede imprimir en la impresora " + text::FromQ(printerName), error);
}

// The printer writes the PDF into a scratch file of Qt's own naming, and the files layer
// writes its bytes over the target: so a file of any name is written, also one whose name is
// no UTF-8, which Qt cannot name, and a failure leaves an old file as it was.
bool PrintIntoPdf(std::string_view pdfPath, const gfx::Surface& page, const PrintSettings& settings,
                  std::string_view documentName, PrintError& error) {
  error = PrintError{};
  const std::string cannotWrite = "No se puede escribir el archivo " + std::string(pdfPath);
  // Writing into a FIFO would wait for a reader for ever; a device is no file to keep.
  if (files::FileExists(pdfPath) && files::FileLength(pdfPath) < 0) {
    Fail(error, files::kNotRegularFile, cannotWrite + " (no es un fichero normal)");
    return false;
  }
  // Qt gives no temporary folder where TMPDIR names none it can reach.
  QString scratchFolder = QDir::tempPath();
  if (scratchFolder.isEmpty()) scratchFolder = QStringLiteral("/tmp");
  QTemporaryFile scratch(scratchFolder + QStringLiteral("/veluna-XXXXXX.pdf"));
  if (!scratch.open()) {
    Fail(error, EIO, cannotWrite);
    return false;
  }
  if (!PrintOn(kPdfPrinterName, scratch.fileName(), page, settings, documentName, cannotWrite,
               error))
    return false;
  const QByteArray pdf = scratch.readAll();
  const int written = files::WriteAllAtomically(
      pdfPath, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  if (written != 0) {
    Fail(error, written, cannotWrite);
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultPrinterName() {
  if (noPrinter) return {};
  if (!pdfPrinterPath.empty()) return kPdfPrinterName;
  return text::FromQ(QPrinterInfo::defaultPrinterName());
}

bool PrintPageBitmap(const gfx::Surface& page, const PrintSettings& settings,
                     std::string_view documentName, PrintError& error) {
  error = PrintError{};
  const std::string name = DefaultPrinterName();
  if (name.empty()) {
    Fail(error, ENODEV, "No hay ninguna impresora instalada");
    return false;
  }
  if (!pdfPrinterPath.empty())
    return PrintIntoPdf(pdfPrinterPath, page, settings, documentName, error);
  return PrintOnPrinter(text::ToQ(name), page, settings, documentName, error);
}

bool PrintPageBitmapToPdf(const gfx::Surface& page, const PrintSettings& settings,
                          std::string_view pdfPath, PrintError& error) {
  error = PrintError{};
  if (pdfPath.empty()) {
    Fail(error, ENOENT, "Falta el nombre del archivo PDF");
    return false;
  }
  return PrintIntoPdf(pdfPath, page, settings, files::LastPathComponent(pdfPath), error);
}

bool ChoosePrinter(ui::Window, PrinterChoice& choice) {
  if (ui::testing::Active()) {
    if (dialogAnswers.empty()) return false;
    auto [ok, answer] = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    if (ok) choice = std::move(answer);
    return ok;
  }
  QPrinter printer(choice.settings.quality >= 3 ? QPrinter::HighResolution : QPrinter::ScreenResolution);
  if (!choice.pdfPath.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(text::PathToQ(choice.pdfPath));
  } else if (!choice.printerName.empty()) {
    printer.setPrinterName(text::ToQ(choice.printerName));
  }
  printer.setCopyCount(std::clamp(choice.settings.copies, 1, 99));
  printer.setColorMode(choice.settings.colourMode == 2 ? QPrinter::Color : QPrinter::GrayScale);
  QPrintDialog dialog(&printer);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  if (dialog.exec() != QDialog::Accepted) return false;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    choice.pdfPath = text::NameFromQ(printer.outputFileName());
    choice.printerName.clear();
  } else {
    choice.printerName = text::FromQ(printer.printerName());
    choice.pdfPath.clear();
  }
  choice.settings.copies = std::clamp(printer.copyCount(), 1, 99);
  choice.settings.colourMode = printer.colorMode() == QPrinter::Color ? 2 : 1;
  return true;
}

bool PrintPageBitmapAs(const gfx::Surface& page, const PrinterChoice& choice,
                       std::string_view documentName, PrintError& error) {
  if (!choice.pdfPath.empty()) return PrintPageBitmapToPdf(page, choice.settings, choice.pdfPath, error);
  if (choice.printerName.empty() || choice.printerName == DefaultPrinterName())
    return PrintPageBitmap(page, choice.settings, documentName, error);
  error = PrintError{};
  if (noPrinter || !QPrinterInfo::availablePrinterNames().contains(text::ToQ(choice.printerName))) {
    Fail(error, ENODEV, "No existe la impresora " + choice.printerName);
    return false;
  }
  return PrintOnPrinter(text::ToQ(choice.printerName), page, choice.settings, documentName, error);
}

namespace testing {
void AnswerPrintDialog(bool ok, PrinterChoice choice) { dialogAnswers.emplace_back(ok, std::move(choice)); }
void PrintToPdf(std::string pdfPath) { pdfPrinterPath = std::move(pdfPath); }
void NoPrinter(bool none) { noPrinter = none; }
}  // namespace testing

}  // namespace print
