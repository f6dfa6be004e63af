// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdfmeasure.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

// Measures printed PDFs with poppler's command line tools, so that tests can compare the sheet in
// millimetres. run() starts a tool and returns its output; measurePdf() combines the list of
// embedded pictures with a rendering of the page, and printedAsPagePicture() compares that with
// the expected place. Failures travel as text in a problem string, not as exceptions.
QString run(const QString &program, const QStringList &arguments, QString *problem)
{
    QProcess p;
    p.start(program, arguments);
    // A tool that is missing or takes over a minute also lands here, and the text then still names
    // the program.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        *problem = program + u": "_s + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

PdfPicture measurePdf(const QString &path)
{
    PdfPicture result;
    if (!QFileInfo(path).isFile()) {
        result.problem = u"no file "_s + path;
        return result;
    }
    const QString list = run(u"pdfimages"_s, {u"-list"_s, path}, &result.problem);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString &line : list.split(u'\n').mid(2)) {
        const QStringList f = line.simplified().split(u' ');
        // The first two lines are headings and were skipped; shorter rows, such as the empty last
        // one, and other kinds of picture are passed over.
        if (f.size() < 14 || f.at(2) != u"image"_s)
            continue;
        if (++result.images == 1) {
            result.pixels = QSize(f.at(3).toInt(), f.at(4).toInt());
            // Pixels over pixels per inch gives inches: 2079 / 300 * 25.4 is about 176 mm.
            result.widthMm = f.at(3).toDouble() / f.at(12).toDouble() * 25.4;
        }
    }
    QTemporaryDir dir;
    const QString prefix = dir.filePath(u"page"_s);
    run(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-png"_s, u"-singlefile"_s, path, prefix},
        &result.problem);
    const QImage page(prefix + u".png"_s);
    if (page.isNull()) {
        result.problem += u" no rendering"_s;
        return result;
    }
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    const qreal mm = 25.4 / 100;
    result.inkMm = QRectF(ink.x() * mm, ink.y() * mm, ink.width() * mm, ink.height() * mm);
    return result;
}

::testing::AssertionResult printedAsPagePicture(const QString &path, PdfPicture *seen)
{
    *seen = measurePdf(path);
    const PdfPicture &s = *seen;
    if (!s.problem.isEmpty())
        return ::testing::AssertionFailure() << s.problem.toStdString();
    // The height is left out because it depends on the picture's shape. The 0.6 mm margin is a
    // little over two pixels of the rendering.
    const bool placed = s.images == 1 && qAbs(s.widthMm - 176) < 0.5 &&
                        qAbs(s.inkMm.left() - 20) < 0.6 && qAbs(s.inkMm.top() - 20) < 0.6 &&
                        qAbs(s.inkMm.width() - 176) < 0.6;
    if (placed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << s.images << " pictures, the first " << s.widthMm << " mm wide; ink from ("
           << s.inkMm.left() << ", " << s.inkMm.top() << ") mm, " << s.inkMm.width() << " x "
           << s.inkMm.height() << " mm";
}

QString pdfText(const QString &path)
{
    QString problem;
    const QString text = run(u"pdftotext"_s, {path, u"-"_s}, &problem);
    // A failure comes back in place of the text, so a test that prints it shows the reason.
    return problem.isEmpty() ? text : problem;
}

} // namespace norvix::test
