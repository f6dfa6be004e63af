// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printing.h"

#include "pdfmeasure.h"
#include "support/privateprinter.h"

#include <QImage>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using norvix::output::paintPicture;
using norvix::output::PrintDialogs;
using norvix::output::printJob;
using norvix::output::PrintOutcome;
using norvix::test::PrivatePrinter;

namespace {

// Where the print dialog keeps a CUPS printer's job options (name, value, ...).
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Sets a job option as the print dialog does: replaced when there, else appended.
void setCupsOption(QPrinter &printer, const QString &name, const QString &value)
{
    QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    const qsizetype at = options.indexOf(name);
    if (at >= 0 && at % 2 == 0)
        options[at + 1] = value;
    else
        options << name << value;
    printer.printEngine()->setProperty(kCupsOptions, options);
}

class PrinterScale : public ::testing::Test
{
protected:
    // One server for the whole run: the CUPS library keeps the first it is told of.
    static void SetUpTestSuite() { s_printer = new PrivatePrinter(u"Classroom"_s); }
    static void TearDownTestSuite()
    {
        delete s_printer;
        s_printer = nullptr;
    }
    void SetUp() override
    {
        if (!s_printer->problem().isEmpty())
            GTEST_SKIP() << s_printer->problem().toStdString();
    }

    static PrivatePrinter *s_printer;
};

PrivatePrinter *PrinterScale::s_printer = nullptr;

struct ScaleCase
{
    QStringList options; // set in the dialog, name and value
};

// A printer set in the dialog to scale its sheets still gets the page picture 20 mm in
// and 176 mm wide: the job goes out unscaled, with the other options as they were set.
TEST_F(PrinterScale, APrinterSetToScaleStillPrintsTheRealSize)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(s_printer->name()));
    const QList<ScaleCase> cases{{{u"scaling"_s, u"50"_s}},
                                 {{u"fit-to-page"_s, u"true"_s}},
                                 {{u"scaling"_s, u"200"_s, u"fitplot"_s, u"true"_s}}};
    QImage picture(900, 450, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QStringList &set = cases[i].options;
        SCOPED_TRACE(set.join(u' ').toStdString());
        PrintDialogs dialogs;
        dialogs.printer = [&] {
            return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(s_printer->name()),
                                              QPrinter::HighResolution);
        };
        QString docName;
        dialogs.choosePrinter = [&](QPrinter &printer, QWidget *) {
            EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
            for (qsizetype o = 0; o + 1 < set.size(); o += 2)
                setCupsOption(printer, set[o], set[o + 1]);
            setCupsOption(printer, u"page-border"_s, u"double"_s);
            docName = printer.docName();
            return true;
        };
        const PrintOutcome outcome =
            printJob(nullptr, u"Biology"_s, dialogs, [&](QPainter &painter, QPrinter &printer) {
                return paintPicture(painter, printer, picture);
            });
        ASSERT_EQ(outcome.kind, PrintOutcome::Kind::Printed) << outcome.message.toStdString();
        EXPECT_EQ(docName, u"Biology"_s);
        ASSERT_TRUE(s_printer->waitForJobs()) << s_printer->log().toStdString();

        const QStringList job = s_printer->lastJob();
        ASSERT_EQ(job.size(), 2);
        EXPECT_EQ(job[0], u"Biology"_s);
        const QStringList sent = job[1].split(u' ');
        EXPECT_TRUE(sent.contains(u"page-border=double"_s)) << job[1].toStdString();
        for (const QString &scaling : {u"scaling"_s, u"fit-to-page"_s, u"fitplot"_s})
            EXPECT_EQ(sent.filter(scaling), QStringList()) << job[1].toStdString();

        norvix::test::PdfPicture seen;
        EXPECT_TRUE(norvix::test::printedAsPagePicture(s_printer->output(), &seen));
        EXPECT_NEAR(seen.inkMm.height(), 88, 0.6);
    }
}

} // namespace
