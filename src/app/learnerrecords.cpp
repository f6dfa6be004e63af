// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/learnerrecords.h"
#include "platform/logfile.h"

#include "app/coverpane.h"
#include "app/mainwindowcommands.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "app/windowplacement.h"
#include "commands/classrecordswindow.h"
#include "commands/commandrunner.h"
#include "commands/learnernamedialog.h"
#include "commands/learnerpanel.h"
#include "commands/learnerrecord.h"
#include "platform/sjistext.h"
#include "serve/classservewindow.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// The file of the page the main pane shows, read whole; empty for web pages.
QByteArray shownPageBytes(const PagePane &page)
{
    const QUrl url(page.pageAddress());
    if (!url.isLocalFile())
        return {};
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void pointHistoryPagesAtLearner(WindowParts &window, const QString &shownPage)
{
    MainWindowState &state = window.state();
    const QString key = state.levels.topFolder() + u'\n' + state.HistoryFolderName;
    const bool historyShown =
        platform::asciiIndexOf(QFileInfo(shownPage).fileName(), u"HISTORY") >= 0;
    if (key == state.HistoryPagesPointedFor && !historyShown)
        return;
    const bool firstTime = key != state.HistoryPagesPointedFor;
    state.HistoryPagesPointedFor = key;
    const commands::RecordContext context{state.WorksFolder, &state.levels,
                                          &state.HistoryFolderName, &state.RecordLines};
    const commands::RecordOutcome outcome = commands::pointHistoryPages(context);
    if (outcome.error.isEmpty())
        return;
    qCWarning(norvix::platform::logfile::programLog).noquote() << outcome.error;
    // Said once per level and learner; the page is shown all the same.
    if (firstTime)
        QTimer::singleShot(0, &window.dialogParent(), [&window, error = outcome.error] {
            window.commandHost().showError(
                u"学習の記録のページを今の学習者の記録に向けられません。\n"_s + error);
        });
}

void connectLearnerRecords(WindowParts &window)
{
    window.commandHost().recordCommands = [&window](const QStringList &words, QString *error) {
        MainWindowState &state = window.state();
        const commands::RecordContext context{state.WorksFolder, &state.levels,
                                              &state.HistoryFolderName, &state.RecordLines};
        QString learner;
        // HIS rewrites the history pages' script source: a history page on screen still
        // shows the previous learner's record until it is loaded again.
        const bool rewritesPages = words.value(0) == u"HIS";
        const QByteArray shownBefore =
            rewritesPages ? shownPageBytes(window.pagePane()) : QByteArray();
        const commands::RecordOutcome outcome =
            commands::RunRecordCommand(words, context, &learner);
        if (!learner.isEmpty())
            window.coverPane().setLearnerName(learner);
        if (outcome.showPageAgain)
            window.ShowCurrentPage(true);
        else if (rewritesPages && !shownBefore.isEmpty() &&
                 shownPageBytes(window.pagePane()) != shownBefore)
            window.pagePane().refreshPage();
        if (!outcome.error.isEmpty()) {
            if (error)
                *error = outcome.error;
            return false;
        }
        return true;
    };

    // Made at the first press: nothing of it is needed before the first page.
    auto dialog = std::make_shared<QPointer<commands::LearnerNameDialog>>();
    QObject::connect(&window.coverPane(), &CoverPane::learnerNamePressed, &window.coverPane(),
                     [&window, dialog] {
                         if (!*dialog)
                             *dialog = new commands::LearnerNameDialog(&window.dialogParent());
                         commands::askLearnerName(**dialog, [&window](const QString &command) {
                             QString error;
                             if (!window.commands().RunCommand(command, &error) && !error.isEmpty())
                                 window.commandHost().showError(error);
                         });
                     });
}

QAction *connectClassRecords(WindowParts &window, QObject &owner)
{
    auto *action = new QAction(u"クラスの記録…"_s, &owner);
    action->setObjectName(u"classRecordsAction"_s);
    auto shown = std::make_shared<QPointer<commands::ClassRecordsWindow>>();
    QObject::connect(action, &QAction::triggered, &owner, [&window, shown] {
        if (!*shown) {
            *shown = new commands::ClassRecordsWindow(window.state().WorksFolder + u"/history"_s,
                                                      &window.dialogParent());
            (*shown)->setAttribute(Qt::WA_DeleteOnClose);
            placeOver(**shown, window.dialogParent());
        }
        (*shown)->show();
        (*shown)->raise();
        (*shown)->activateWindow();
    });
    return action;
}

void showClassServe(WindowParts &window)
{
    static QPointer<serve::ClassServeWindow> shown;
    if (!shown) {
        shown = new serve::ClassServeWindow(window.state().WorksFolder, &window.dialogParent());
        shown->setAttribute(Qt::WA_DeleteOnClose);
        placeOver(*shown, window.dialogParent());
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace norvix::app
