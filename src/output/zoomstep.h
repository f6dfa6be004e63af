// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace norvix::output {

// The part of a picture of size that, stretched over the whole picture, doubles the
// magnification and keeps the clicked point where it was.
QRect zoomSourceRect(QPoint clicked, QSize size);

} // namespace norvix::output
