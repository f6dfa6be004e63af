// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace norvix::app {

// Places a window the main window opens (not a dialog, which Qt centres itself) over the
// main window's middle, inside the screen's available area.
void placeOver(QWidget &window, const QWidget &mainWindow);

} // namespace norvix::app
