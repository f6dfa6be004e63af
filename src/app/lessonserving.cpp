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
    return oneWindowAction(QCoreApplication::translate("norvix::app", "授業配信…"),
                           u"serveLessonAction"_s, owner, window.dialogParent(), [&window] {
                               return new commands::LessonServerWindow(
                                   window.session().worksFolder(),
                                   QCoreApplication::applicationFilePath(),
                                   commands::DefaultLessonPort, &window.dialogParent());
                           });
}

} // namespace norvix::app
