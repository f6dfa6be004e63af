// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "support/windowcontrols.h"

#include <QAction>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QUrl>

#include <memory>

// The main window started as a teacher starts it, for the tests that work in it.
namespace norvix::test {

// The start of the program as the launcher of that name beside its works folder in folder.
inline app::StartupInfo launcherStart(const QString &folder, const QString &launcher)
{
    return app::deriveStartup(folder + u'/' + launcher, {}, folder, QString());
}

// A desktop on which opening, starting and waiting for programs all succeed and do nothing.
inline app::MainWindow::Desktop quietDesktop()
{
    return {[](const QUrl &) { return true; }, [](const platform::Command &) { return true; },
            [](const platform::Command &, const QString &) { return true; }, [] {}};
}

// The same desktop, but it records every address it is asked to open in opened and
// answers with opens (read at each call).
inline app::MainWindow::Desktop recordingDesktop(QList<QUrl> &opened, const bool &opens)
{
    app::MainWindow::Desktop desktop = quietDesktop();
    desktop.openUrl = [&opened, &opens](const QUrl &url) {
        opened << url;
        return opens;
    };
    return desktop;
}

// Starts the window; true once its first page has loaded.
[[nodiscard]] inline bool startAndWaitForFirstPage(app::MainWindow &form)
{
    QSignalSpy loaded(control<browser::Browser>(form, "pageBrowser"),
                      &browser::Browser::DocumentComplete);
    form.start();
    return loaded.wait(20000);
}

// A press on the tag at index, as the user makes it (the right button opens the tag menu).
inline void pressTag(QWidget &form, int index, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(control<navigation::TagPane>(form, "tagPane")->button(index), button);
}

// The action of the tag menu with that text; null when the menu or the item is missing.
inline QAction *tagMenuAction(const QWidget &form, const QString &text)
{
    if (auto *menu = control<QMenu>(form, "tagMenu"))
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
    return nullptr;
}

// The tag menu of the tag at index, its item of that text chosen.
[[nodiscard]] inline bool chooseFromTagMenu(QWidget &form, int index, const QString &text)
{
    pressTag(form, index, Qt::RightButton);
    QAction *action = tagMenuAction(form, text);
    if (auto *menu = control<QMenu>(form, "tagMenu"))
        menu->close();
    if (!action)
        return false;
    action->trigger();
    return true;
}

// The text of the message bar over the page, empty while it is closed.
inline QString shownMessage(const QWidget &form)
{
    const auto *bar = control<QWidget>(form, "messageBar");
    return bar && bar->isVisible() ? control<QLabel>(form, "messageText")->text() : QString();
}

// Closes the window without its question (it takes the title it has when the program
// closes itself) and deletes it.
inline void closeMainWindow(std::unique_ptr<app::MainWindow> &form)
{
    if (!form)
        return;
    form->setWindowTitle(QStringLiteral("終"));
    form->close();
    form.reset();
}

} // namespace norvix::test
