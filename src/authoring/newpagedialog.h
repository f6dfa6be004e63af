// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace norvix::authoring {

// The save dialog of "白紙作成": starts in folder with the proposed file, adds ".html" to a
// name typed without extension and asks before replacing a file. Empty when cancelled.
QString askNewPageFileName(QWidget *parent, const QString &folder, const QString &proposedPath);

} // namespace norvix::authoring
