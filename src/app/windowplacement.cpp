// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowplacement.h"

#include <QAction>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace norvix::app {

// Windows opened from the main window are centred over it and kept on its screen, and the action
// built here keeps at most one such window of its own alive. A press makes and places the window
// only when none exists, then shows and raises it, so a window the user has moved stays where it
// is until it is closed.
void placeOver(QWidget &window, const QWidget &mainWindow)
{
    const QWidget &main = *mainWindow.window();
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(main.frameGeometry().center());
    if (const QScreen *screen = main.screen()) {
        const QRect room = screen->availableGeometry();
        // The left limit is applied last, so a window wider than the room keeps its left edge in
        // view. QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919 a
        // window 800 wide starts at 1120 at most.
        frame.moveLeft(qMax(room.left(), qMin(frame.left(), room.right() - frame.width() + 1)));
        frame.moveTop(qMax(room.top(), qMin(frame.top(), room.bottom() - frame.height() + 1)));
    }
    window.move(frame.topLeft());
}

QAction *oneWindowAction(const QString &text, const QString &name, QObject &owner,
                         QWidget &mainWindow, std::function<QWidget *()> make)
{
    auto *action = new QAction(text, &owner);
    action->setObjectName(name);
    // Every press must see the same pointer, so it is shared with the lambda. QPointer turns null
    // when closing deletes the window, and the next press then calls make again.
    auto shown = std::make_shared<QPointer<QWidget>>();
    QObject::connect(action, &QAction::triggered, &owner,
                     [&mainWindow, shown, make = std::move(make)] {
                         if (!*shown) {
                             *shown = make();
                             (*shown)->setAttribute(Qt::WA_DeleteOnClose);
                             placeOver(**shown, mainWindow);
                         }
                         (*shown)->show();
                         (*shown)->raise();
                         (*shown)->activateWindow();
                     });
    return action;
}

} // namespace norvix::app
