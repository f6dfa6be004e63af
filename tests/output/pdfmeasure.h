// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

namespace norvix::test {

// What a one-page PDF holds, as poppler's tools see it.
struct PdfPicture
{
    int images = 0;    // pictures embedded in the page
    QSize pixels;      // the first picture's size
    qreal widthMm = 0; // its printed width, from its size and resolution
    // Where something other than white is drawn on the sheet, in millimetres from its
    // top-left corner (the page rendered at 100 dpi).
    QRectF inkMm;
    QString problem; // why the file could not be read; empty when it could
};

PdfPicture measurePdf(const QString &path);

// The PDF at path holds one picture printed 20 mm from the sheet's left and top edges and
// 176 mm wide, as a page picture is printed (one pixel of the 100 dpi rendering is
// 0.254 mm); its measure is put into seen.
::testing::AssertionResult printedAsPagePicture(const QString &path, PdfPicture *seen);
// The text of the PDF as pdftotext reads it.
QString pdfText(const QString &path);

} // namespace norvix::test
