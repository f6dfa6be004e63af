// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printing.h"

#include "pdfmeasure.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::output::paintPicture;
using norvix::output::PrintDialogs;
using norvix::output::printJob;
using norvix::output::PrintOutcome;
using norvix::test::PdfPicture;

namespace {

// Each row describes a printer that pdfPrinter builds as a real QPrinter writing to a PDF.
// printJob runs on it with the dialogs replaced by lambdas, so no window opens, and the tests
// judge the returned outcome, whether the paint callback ran, and the file on disk.
struct PrinterCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    int dpi;
    qreal marginMm; // the printer's own unprintable edge
    bool fullPage;
};

class PrintedPicture : public ::testing::TestWithParam<PrinterCase>
{
protected:
    // GoogleTest builds a new fixture for each parameter, so every case writes out.pdf into its
    // own folder, removed with the fixture.
    QTemporaryDir m_dir;
};

// A PDF printer as the dialog would leave it, writing to path.
PrintDialogs pdfPrinter(const QString &path, int dpi, qreal marginMm = 0, bool fullPage = false)
{
    PrintDialogs dialogs;
    // Captures by value because the lambda runs after pdfPrinter has returned.
    dialogs.printer = [=] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setResolution(dpi);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                QPageLayout::Millimeter);
        // With full page on, the painter's origin is the corner of the sheet, otherwise the corner
        // of the area inside the margins. The picture must land in the same place either way.
        printer->setFullPage(fullPage);
        return printer;
    };
    dialogs.choosePrinter = [](QPrinter &, QWidget *) { return true; };
    // ADD_FAILURE rather than FAIL, because FAIL returns void and this lambda must return a
    // string.
    dialogs.choosePdfFile = [](QWidget *, const QString &) {
        ADD_FAILURE() << "a printer with a file needs no file dialog";
        return QString();
    };
    return dialogs;
}

TEST_P(PrintedPicture, OnePictureTwentyMillimetresInAndHundredSeventySixWide)
{
    const PrinterCase &c = GetParam();
    const QString pdf = m_dir.filePath(u"out.pdf"_s);
    QImage picture(900, 450, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const PrintOutcome outcome =
        printJob(nullptr, u"Biology"_s, pdfPrinter(pdf, c.dpi, c.marginMm, c.fullPage),
                 [&picture](QPainter &painter, QPrinter &printer) {
                     return paintPicture(painter, printer, picture);
                 });
    // Stops here on failure, since the checks below need a finished PDF.
    ASSERT_EQ(outcome.kind, PrintOutcome::Kind::Printed) << outcome.message.toStdString();
    PdfPicture seen;
    EXPECT_TRUE(norvix::test::printedAsPagePicture(pdf, &seen));
    // The PDF keeps the picture's own 900 x 450 pixels, although 176 mm at 1200 dpi spans about
    // 8315 device pixels.
    EXPECT_EQ(seen.pixels, picture.size());
    // The height follows the picture's shape: 176 mm * 450 / 900 = 88 mm.
    EXPECT_NEAR(seen.inkMm.height(), 88, 0.6);
}

INSTANTIATE_TEST_SUITE_P(Printers, PrintedPicture,
                         ::testing::Values(PrinterCase{"dpi300", 300, 0, false},
                                           PrinterCase{"dpi1200Margins", 1200, 12.7, false},
                                           PrinterCase{"dpi1200FullPage", 1200, 6, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PrintJob, CancelledDialogPaintsNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"out.pdf"_s);
    PrintDialogs dialogs = pdfPrinter(pdf, 300);
    dialogs.choosePrinter = [](QPrinter &, QWidget *) { return false; };
    // The callback's assignment both records the call and returns true, the value that reports a
    // successful paint.
    bool painted = false;
    const PrintOutcome outcome = printJob(nullptr, u"Biology"_s, dialogs,
                                          [&](QPainter &, QPrinter &) { return painted = true; });
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Cancelled);
    EXPECT_FALSE(painted);
    // Guards the order inside printJob: the answer of the dialog comes before the output file is
    // created.
    EXPECT_FALSE(QFile::exists(pdf));
}

// Qt without any printer gives a PDF printer with no file: the user is asked for one
// instead of painting into nothing.
TEST(PrintJob, NoPrinterAsksForThePdfFile)
{
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"Biology.pdf"_s);
        // The null path leaves the printer without an output file, which is what makes printJob
        // call choosePdfFile.
        PrintDialogs dialogs = pdfPrinter(QString(), 300);
        QString suggested;
        dialogs.choosePdfFile = [&](QWidget *, const QString &name) {
            suggested = name;
            // An empty name stands for a cancelled file dialog and must end as Cancelled, not
            // Failed.
            return chosen ? pdf : QString();
        };
        const PrintOutcome outcome =
            printJob(nullptr, u"Biology"_s, dialogs, [](QPainter &painter, QPrinter &) {
                painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
                return true;
            });
        EXPECT_EQ(suggested, u"Biology"_s);
        EXPECT_EQ(outcome.kind,
                  chosen ? PrintOutcome::Kind::Printed : PrintOutcome::Kind::Cancelled);
        EXPECT_EQ(QFile::exists(pdf), chosen);
    }
}

TEST(PrintJob, UnwritableOutputIsReportedNotPrinted)
{
    QTemporaryDir dir;
    // The parent folders are never created, so the file cannot be opened for writing.
    const QString pdf = dir.filePath(u"missing/folder/out.pdf"_s);
    bool painted = false;
    const PrintOutcome outcome = printJob(nullptr, u"Biology"_s, pdfPrinter(pdf, 300),
                                          [&](QPainter &, QPrinter &) { return painted = true; });
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
    EXPECT_TRUE(outcome.message.contains(u"印刷"_s)) << outcome.message.toStdString();
    EXPECT_FALSE(painted);
}

} // namespace
