// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lessonserving.h"

#include "app/windowparts.h"
#include "app/windowplacement.h"
#include "commands/lessonserverwindow.h"
#include "session/booksession.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

QAction *connectLessonServing(WindowParts &window, QObject &owner)
{
    auto *action = new QAction(QCoreApplication::translate("norvix::app", "授業配信…"), &owner);
    action->setObjectName(u"serveLessonAction"_s);
    auto shown = std::make_shared<QPointer<commands::LessonServerWindow>>();
    QObject::connect(action, &QAction::triggered, &owner, [&window, shown] {
        if (!*shown) {
            *shown = new commands::LessonServerWindow(
                window.session().worksFolder(), QCoreApplication::applicationFilePath(),
                commands::DefaultLessonPort, &window.dialogParent());
            (*shown)->setAttribute(Qt::WA_DeleteOnClose);
            placeOver(**shown, window.dialogParent());
        }
        (*shown)->show();
        (*shown)->raise();
        (*shown)->activateWindow();
    });
    return action;
}

} // namespace norvix::app
