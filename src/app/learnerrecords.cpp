// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/learnerrecords.h"

#include "app/coverpane.h"
#include "app/windowparts.h"
#include "app/windowplacement.h"
#include "commands/classrecordswindow.h"
#include "commands/learnernamedialog.h"
#include "commands/learnerpanel.h"
#include "session/booksession.h"
#include "session/commandrunner.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

void connectLearnerRecords(WindowParts &window)
{
    // Made at the first press: nothing of it is needed before the first page.
    auto dialog = std::make_shared<QPointer<commands::LearnerNameDialog>>();
    QObject::connect(
        &window.coverPane(), &CoverPane::learnerNamePressed, &window.coverPane(),
        [&window, dialog] {
            if (!*dialog)
                *dialog = new commands::LearnerNameDialog(&window.dialogParent());
            commands::askLearnerName(**dialog, [&window](const QString &command) {
                QString error;
                if (!window.session().commands().RunCommand(command, &error) && !error.isEmpty())
                    QMessageBox::critical(&window.dialogParent(),
                                          QApplication::applicationDisplayName(), error);
            });
        });
}

QAction *connectClassRecords(WindowParts &window, QObject &owner)
{
    return oneWindowAction(QCoreApplication::translate("norvix::app", "クラスの記録…"),
                           u"classRecordsAction"_s, owner, window.dialogParent(), [&window] {
                               return new commands::ClassRecordsWindow(
                                   window.session().worksFolder() + u"/history"_s,
                                   &window.dialogParent());
                           });
}

} // namespace norvix::app
