// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printing.h"

#include "output/printplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace norvix::output {

namespace {

// Without any printer Qt falls back to PDF output with no file to write, where painting
// fails.
bool needsPdfFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

// The print engine's key of a CUPS printer's job options, where the print dialog keeps
// them; Qt does not name it in its public headers. Other printers do not hold it.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A CUPS printer scales the finished sheet by its job options; the engine sends them
// when the job ends, so they can still be taken out while it is painted.
void printUnscaled(QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    if (!engine || printer.outputFormat() != QPrinter::NativeFormat)
        return;
    const QStringList options = engine->property(kCupsOptions).toStringList();
    const QStringList kept = withoutSheetScaling(options);
    if (kept != options)
        engine->setProperty(kCupsOptions, kept);
}

} // namespace

PrintDialogs systemPrintDialogs()
{
    PrintDialogs dialogs;
    dialogs.printer = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    dialogs.choosePrinter = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.choosePdfFile = [](QWidget *parent, const QString &suggested) {
        return QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("norvix::output", "PDF に保存"),
            QDir::home().filePath(suggested + u".pdf"_s), u"PDF (*.pdf)"_s);
    };
    return dialogs;
}

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const QString &title,
                                        const PrintDialogs &dialogs)
{
    std::unique_ptr<QPrinter> printer = dialogs.printer();
    printer->setDocName(title);
    // With no printer available the printer dialog is skipped and the file is asked for directly.
    if (!needsPdfFile(*printer) && !dialogs.choosePrinter(*printer, parent))
        return nullptr;
    // Tested again because the printer dialog may itself have left the printer on PDF output
    // without a file name.
    if (needsPdfFile(*printer)) {
        const QString file = dialogs.choosePdfFile(parent, title);
        if (file.isEmpty())
            return nullptr;
        printer->setOutputFileName(file);
    }
    // Page ranges other than all pages can crash the engine's printing; every job here
    // is printed whole.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setPageRanges({});
    return printer;
}

PrintOutcome printJob(QWidget *parent, const QString &title, const PrintDialogs &dialogs,
                      const PaintJob &paint)
{
    const std::unique_ptr<QPrinter> chosen = choosePrinter(parent, title, dialogs);
    if (!chosen)
        return {};
    QPrinter &printer = *chosen;
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = printer.outputFileName().isEmpty()
                                  ? printer.printerName()
                                  : QDir::toNativeSeparators(printer.outputFileName());
        return {PrintOutcome::Kind::Failed,
                QCoreApplication::translate("norvix::output", "印刷を始められません。\n") + where};
    }
    const bool painted = paint(painter, printer);
    // The job ends also when painting failed, so nothing stays queued half-made.
    const bool ended = painter.end();
    if (!painted || !ended)
        return {PrintOutcome::Kind::Failed,
                QCoreApplication::translate("norvix::output", "印刷できませんでした。")};
    return {PrintOutcome::Kind::Printed, {}};
}

bool paintPicture(QPainter &painter, QPrinter &printer, const QImage &picture)
{
    PrinterGeometry geometry;
    geometry.dpiX = printer.logicalDpiX();
    geometry.dpiY = printer.logicalDpiY();
    if (!printer.fullPage()) {
        const QRectF paintArea = printer.pageRect(QPrinter::DevicePixel);
        geometry.offsetX = qRound64(paintArea.left());
        geometry.offsetY = qRound64(paintArea.top());
    }
    const QRect target = printedPictureRect(geometry, picture.size());
    if (target.isEmpty())
        return false;
    // 176 mm on the sheet whatever scale the printer is set to.
    printUnscaled(printer);
    painter.drawImage(target, picture.convertToFormat(QImage::Format_RGB888));
    return painter.isActive();
}

} // namespace norvix::output
