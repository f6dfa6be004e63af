// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindowfiles.h"

#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/fileprogress.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "navigation/levelstack.h"
#include "navigation/pagedisplay.h"
#include "session/booksession.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace norvix::app {

// Connects the file and program commands to the main window. Requests from the window enter
// through the two button signals or startMicroWorlds and go to m_commands, which calls back into
// the host methods here for folders, questions, progress and program starts. Those methods pass
// the call on to the session, the panes or the desktop. m_commands receives a reference to this
// object while it is being built, so it is declared after the two references its callbacks use.
MainWindowFiles::MainWindowFiles(WindowParts &window, const MainWindow::Desktop &desktop)
    : m_window(window), m_desktop(desktop), m_commands(*this)
{
    // The window is the connection's context, so the link ends when the window is destroyed. The
    // lambda uses this object, which therefore has to live as long as the button can be pressed.
    QObject::connect(&window.coverPane(), &CoverPane::microWorldsPressed, &window.dialogParent(),
                     [this] {
                         QString error;
                         if (!m_commands.startMicroWorldsOnPage(&error))
                             showError(error);
                     });
    QObject::connect(&window.pagePane().commandBar(), &CommandBar::webBrowserPressed,
                     &window.dialogParent(), [this] {
                         QString error;
                         if (!m_commands.openPageInWebBrowser(&error))
                             showError(error);
                     });
}

void MainWindowFiles::startMicroWorlds(const QString &project)
{
    QString error;
    if (!m_commands.startMicroWorlds(project, &error))
        showError(error);
}

void MainWindowFiles::showError(const QString &message)
{
    // What failed to start is no longer waited for.
    m_window.ShowNotice(QString(), 0);
    // Comes after the waiting notice has been cleared, so the notice does not stay up beside the
    // error.
    m_window.ShowMessage(message);
}

QString MainWindowFiles::worksFolder() const
{
    return m_window.session().worksFolder();
}

QString MainWindowFiles::programFolder() const
{
    return m_window.session().programFolder();
}

QString MainWindowFiles::currentFolder() const
{
    // The folder of the top level, which changes as levels are pushed and popped.
    return m_window.session().levels().topFolder();
}

QString MainWindowFiles::desktopPath() const
{
    return m_window.session().desktopFolder();
}

QString MainWindowFiles::currentPageFile() const
{
    return m_window.session().currentPageFile();
}

QString MainWindowFiles::pageAddress() const
{
    return m_window.pagePane().pageAddress();
}

void MainWindowFiles::setCaption(const QString &caption)
{
    m_window.setCaption(caption);
}

void MainWindowFiles::showNotice(const QString &text, int milliseconds)
{
    m_window.ShowNotice(text, milliseconds);
}

bool MainWindowFiles::confirm(const QString &question)
{
    // No is the default button, so pressing Enter at once refuses. Only an explicit Yes returns
    // true.
    return QMessageBox::question(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                                 question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool MainWindowFiles::openUrl(const QUrl &url)
{
    return m_desktop.openUrl(url);
}

bool MainWindowFiles::startDetached(const platform::Command &command, const QString &folder)
{
    // Started in the level's folder, as the program's own start had it.
    return platform::startDetached(command, folder);
}

bool MainWindowFiles::runWithWindowDisabled(const platform::Command &command, const QString &folder)
{
    QWidget &window = m_window.dialogParent();
    window.setEnabled(false);
    // The result is kept in a variable because the window must be enabled again whether or not the
    // program ran.
    const bool ran = m_desktop.runAndWait(command, folder);
    // Clicks made meanwhile reach the disabled window and go.
    QCoreApplication::processEvents();
    // Must stay after processEvents: enabled earlier, the window would act on the clicks queued
    // during the wait.
    window.setEnabled(true);
    return ran;
}

bool MainWindowFiles::runFileWork(const QString &label,
                                  const std::function<QString(qint64)> &caption,
                                  const std::function<bool(const WorkProgress &)> &work)
{
    // The lambdas hold work and caption by reference, so they may be used only until this call
    // returns.
    return runFileJob(
        m_window.dialogParent(), label, true,
        [&work](FileJob &job) {
            return work([&job](qint64 bytes) {
                job.setBytesDone(bytes);
                // False tells the work that the job was stopped; the work has to check this answer
                // after each report and end itself.
                return !job.stopped();
            });
        },
        [this, &caption](const FileJob::Figures &figures) {
            // The caption stays as it was while no bytes are done or when no caption function was
            // given. At 4096 bytes the title becomes caption(4096).
            if (caption && figures.bytesDone > 0)
                m_window.setCaption(caption(figures.bytesDone));
        });
}

bool MainWindowFiles::reloadLevel(QString *error)
{
    return m_window.session().reloadLevel(error);
}

} // namespace norvix::app
