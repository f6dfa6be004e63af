#include "app/learnerrecords.h"

#include "app/barpanel.h"
#include "app/browser/browser.h"
#include "app/mainwindowcommands.h"
#include "app/tform1.h"
#include "commands/commandrunner.h"
#include "commands/learnernamedialog.h"
#include "commands/learnerpanel.h"
#include "commands/learnerrecord.h"

#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>

namespace norvix::app {

namespace {

// The file of the page the main pane shows, read whole; empty for web pages.
QByteArray shownPageBytes(const TForm1 &form)
{
    if (!form.WebBrowser1)
        return {};
    const QUrl url(form.WebBrowser1->LocationURL());
    if (!url.isLocalFile())
        return {};
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// gakusyusyabutton is a plain panel: its presses outside the buttons come through here.
// The widgets are held by guarded pointers, not through the window: the filter still sees
// events while the window's children are being destroyed.
class LearnerButtonsFilter final : public QObject
{
public:
    LearnerButtonsFilter(TForm1 &form)
        : QObject(&form), m_panel(form.gakusyusyabutton), m_menu(form.PopupMenu1)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_panel && watched == m_panel && event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            commands::popUpPasteMenu(mouse->button(), mouse->globalPosition().toPoint(), m_menu);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_panel;
    QPointer<QMenu> m_menu;
};

} // namespace

void connectLearnerRecords(TForm1 &form)
{
    form.commandHost().recordCommands = [&form](const QStringList &words, QString *error) {
        MainWindowState &state = form.state();
        const commands::RecordContext context{state.WorksFolder, &state.levels,
                                              &state.HistoryFolderName, &state.RecordLines};
        QString learner;
        // HIS rewrites the history pages' script source: a history page on screen still
        // shows the previous learner's record until it is loaded again.
        const bool rewritesPages = words.value(0) == u"HIS";
        const QByteArray shownBefore = rewritesPages ? shownPageBytes(form) : QByteArray();
        const commands::RecordOutcome outcome =
            commands::RunRecordCommand(words, context, &learner);
        if (!learner.isEmpty())
            form.gakusyusya->setText(learner);
        if (outcome.showPageAgain)
            form.ShowCurrentPage(true);
        else if (rewritesPages && !shownBefore.isEmpty() && shownPageBytes(form) != shownBefore)
            form.WebBrowser1->Refresh();
        if (!outcome.error.isEmpty()) {
            if (error)
                *error = outcome.error;
            return false;
        }
        return true;
    };

    auto *dialog = new commands::LearnerNameDialog(&form);
    QObject::connect(form.gakusyusya, &BarPanel::MouseDown, &form,
                     [&form, dialog](Qt::MouseButton, const QPoint &) {
                         commands::askLearnerName(*dialog, [&form](const QString &command) {
                             QString error;
                             if (!form.commands().RunCommand(command, &error) && !error.isEmpty())
                                 form.commandHost().showError(error);
                         });
                     });

    if (form.gakusyusyabutton)
        form.gakusyusyabutton->installEventFilter(new LearnerButtonsFilter(form));
}

} // namespace norvix::app
