// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "commands/filecommands.h"

namespace norvix::app {

class WindowParts;

// The main window as the file and program commands see it, and their wiring: the chain's
// file words, project links, the cover pane's hMWEX and the command bar's "IE" (P0).
class MainWindowFiles final : public commands::FileCommandHost
{
public:
    MainWindowFiles(WindowParts &window, const MainWindow::Desktop &desktop);

    commands::FileCommands &fileCommands() { return m_commands; }
    // MicroWorlds EX on a linked project; a failure is shown.
    void startMicroWorlds(const QString &project);

    QString worksFolder() const override;
    QString programFolder() const override;
    QString currentFolder() const override;
    QString desktopPath() const override;
    QString currentPageFile() const override;
    QString pageAddress() const override;
    void setCaption(const QString &caption) override;
    void showNotice(const QString &text, int milliseconds) override;
    bool confirm(const QString &question) override;
    bool openUrl(const QUrl &url) override;
    bool startDetached(const platform::Command &command, const QString &folder) override;
    bool runWithWindowDisabled(const platform::Command &command, const QString &folder) override;
    bool reloadLevel(QString *error) override;
    bool runFileWork(const QString &label, const std::function<QString(qint64)> &caption,
                     const std::function<bool(const WorkProgress &)> &work) override;

private:
    void showError(const QString &message);

    WindowParts &m_window;
    const MainWindow::Desktop &m_desktop;
    commands::FileCommands m_commands;
};

} // namespace norvix::app
