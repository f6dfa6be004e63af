// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/zoomstep.h"

namespace norvix::output {

// Halves a picture's sides around a click: at width 100 and x 60 it takes 30 to 80, where 60 lands
// on (60 - 30) * 2 = 60.
QRect zoomSourceRect(QPoint clicked, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const int dx = qBound(0, clicked.x(), w);
    const int dy = qBound(0, clicked.y(), h);
    const int left = dx / 2;
    const int top = dy / 2;
    const int right = w - (w - dx) / 2;
    const int bottom = h - (h - dy) / 2;
    // QRect's corner constructor includes the bottom-right point, hence the - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace norvix::output
