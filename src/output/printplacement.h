#pragma once

#include <QRect>
#include <QSize>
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

} // namespace norvix::output
