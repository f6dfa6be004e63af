// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QtGlobal>

namespace norvix::output {

// What a printer tells about its sheet, in its own device pixels.
struct PrinterGeometry
{
    qint64 dpiX = 0;
    qint64 dpiY = 0;
    // Where the printable area begins on the sheet; the painter's origin lies there.
    qint64 offsetX = 0;
    qint64 offsetY = 0;
    // The driver's scale in percent; 0 counts as 100.
    qint64 scale = 100;
};

// Where a printed picture of the page pane goes (in painter coordinates): 20 mm from the
// sheet's left and top edges, 176 mm wide, the height in proportion to the picture,
// divided by the driver's scale so that the printed size stays the same. Empty for an
// empty picture.
QRect printedPictureRect(const PrinterGeometry &printer, QSize picture);

// A CUPS printer's job options (name, value, name, value, ..., as the print dialog keeps
// them) without those that make the printer scale the sheet after the program has drawn
// it: "scaling" (percent) and "fit-to-page" (also under its older name "fitplot"). The
// printer cannot report them as a scale of its page the way a Windows driver does, so
// the picture keeps its printed size only when the job is printed unscaled.
QStringList withoutSheetScaling(const QStringList &options);

} // namespace norvix::output
