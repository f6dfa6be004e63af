// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/printplacement.h"

namespace norvix::output {

QRect printedPictureRect(const PrinterGeometry &printer, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0 || printer.dpiX <= 0 || printer.dpiY <= 0)
        return {};
    // The sums of the original design, step by step and truncating as it did, but in 64
    // bits: at 1200 dpi and more its 32-bit products overflowed.
    const qint64 scale = printer.scale > 0 ? printer.scale : 100;
    const qint64 mx = printer.dpiX * 200000 / scale / 2540;
    const qint64 my = printer.dpiY * 200000 / scale / 2540;
    const qint64 left = mx - printer.offsetX;
    const qint64 top = my - printer.offsetY;
    const qint64 right = mx + printer.dpiX * 1760000 / scale / 2540 - printer.offsetX;
    const qint64 ratio = qint64(picture.height()) * 800 / picture.width();
    const qint64 bottom = my + ratio * 22 * printer.dpiY * 100 / scale / 2540 - printer.offsetY;
    return QRect(QPoint(int(left), int(top)), QSize(int(right - left), int(bottom - top)));
}

QStringList withoutSheetScaling(const QStringList &options)
{
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString &name = options.at(i);
        if (name.compare(u"scaling", Qt::CaseInsensitive) == 0 ||
            name.compare(u"fit-to-page", Qt::CaseInsensitive) == 0 ||
            name.compare(u"fitplot", Qt::CaseInsensitive) == 0)
            continue;
        kept << name << options.at(i + 1);
    }
    return kept;
}

} // namespace norvix::output
