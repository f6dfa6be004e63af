// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAction;
class QObject;
class QString;
class QWidget;

namespace norvix::app {

// Places a window the main window opens (not a dialog, which Qt centres itself) over the
// main window's middle, inside the screen's available area.
void placeOver(QWidget &window, const QWidget &mainWindow);

// An action (owned by owner, named name for tests) that shows one window of its kind: made
// by make at the first press, deleted when closed, placed over mainWindow; pressed while
// the window is open, it raises that window.
QAction *oneWindowAction(const QString &text, const QString &name, QObject &owner,
                         QWidget &mainWindow, std::function<QWidget *()> make);

} // namespace norvix::app
