// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace norvix::session {
class BookSession;
}

namespace norvix::app {

class CommandBar;
class CoverPane;
class PagePane;
class TagColumn;
struct MainWindowState;
struct StartupInfo;

// What the main window's adapters (the learner records, the page, file and housekeeping
// commands) reach: the book's session, the window's own state, its panes and the few
// actions that span the panes.
class WindowParts
{
public:
    virtual ~WindowParts() = default;

    virtual MainWindowState &state() = 0;
    virtual const StartupInfo &startup() const = 0;
    // The parent of message boxes and dialogs.
    virtual QWidget &dialogParent() = 0;
    virtual CoverPane &coverPane() = 0;
    virtual PagePane &pagePane() = 0;
    virtual TagColumn &tagColumn() = 0;
    virtual session::BookSession &session() = 0;

    virtual void RebuildTags() = 0;
    virtual void RefreshTagButton(int index) = 0;
    virtual void ShowCurrentPage(bool navigate) = 0;
    // The zoom picture in place of the page browser, or the page browser back.
    virtual void SetSnapshotView(bool on) = 0;
    // The wait panel for the time given: only while the user waits for something.
    virtual void ShowNotice(const QString &text, int milliseconds) = 0;
    // What an action did, or why it could not be done, until the user clicks it away.
    virtual void ShowMessage(const QString &text) = 0;
    // The window at its home size, the page without the snapshot.
    virtual void restoreHomeLayout() = 0;
    virtual void setLowerPaneHeight(int height) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual QString caption() const = 0;
};

} // namespace norvix::app
