// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace norvix::output {

// How printing asks the user; tests replace these.
struct PrintDialogs
{
    // The printer the dialog starts from, at its own resolution.
    std::function<std::unique_ptr<QPrinter>()> printer;
    // The printer dialog; false when cancelled.
    std::function<bool(QPrinter &printer, QWidget *parent)> choosePrinter;
    // The PDF file to print into when there is no printer ("PDF に保存"); empty when
    // cancelled.
    std::function<QString(QWidget *parent, const QString &suggested)> choosePdfFile;
};
// The system's printer, QPrintDialog and QFileDialog.
PrintDialogs systemPrintDialogs();

struct PrintOutcome
{
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    QString message; // for the user when Failed
};

// The printer the user chose, ready to print a job titled title on: the printer dialog,
// or with no printer to print on a PDF file. Null when cancelled.
std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const QString &title,
                                        const PrintDialogs &dialogs);

// Paints the whole job on a begun painter; false when painting failed.
using PaintJob = std::function<bool(QPainter &painter, QPrinter &printer)>;

// One print job titled title: the printer dialog (or, with no printer to print on, a PDF
// file), then paint at the printer's own resolution. Any caller that prints (a page
// picture, a table of records) comes through here.
PrintOutcome printJob(QWidget *parent, const QString &title, const PrintDialogs &dialogs,
                      const PaintJob &paint);

// The picture at the place and size of a printed page picture (printedPictureRect).
bool paintPicture(QPainter &painter, QPrinter &printer, const QImage &picture);

} // namespace norvix::output
