// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tags, the page shown and the browsers' events.
#include "app/mainwindow.h"

#include "app/bookcheckwiring.h"
#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/housekeepingwiring.h"
#include "app/learnerrecords.h"
#include "app/mainwindowmedia.h"
#include "app/pageauthoring.h"
#include "app/pagepane.h"
#include "app/settingswindow.h"
#include "app/tagcolumn.h"
#include "browser/browser.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagmenu.h"
#include "navigation/textconversions.h"
#include "platform/processes.h"
#include "platform/settings.h"
#include "session/booksession.h"
#include "session/commandrunner.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

// ---------------------------------------------------------------------------------
// Tags

void MainWindow::RebuildTags()
{
    // Must be set before CreateTagButtons, which passes it on. A pane width of 31 gives 20, a
    // width of 30 or less gives 1.
    m_state.TagTextWidth = tagPaneWidth() > 30 ? 20 : 1;
    m_pagePane->showBrowsers();
    // The old tags go first, so when there is no level the column ends up empty instead of showing
    // the tags of the level before.
    m_tagColumn->clearTags();
    CreateTagButtons();
}

void MainWindow::CreateTagButtons()
{
    if (m_session->levels().isEmpty())
        return;
    // This reference points into the level stack, so it must not be used after a push, pop or
    // reload.
    const navigation::Level &level = m_session->levels().top();
    m_tagColumn->createTags(level.titles, level.folder, m_state.TagTextWidth, m_state.TagMargin);
}

void MainWindow::RefreshTagButton(int index)
{
    if (m_session->levels().isEmpty())
        return;
    const navigation::Level &level = m_session->levels().top();
    // The index comes from the caller and may not fit the titles now loaded; such a call changes
    // nothing.
    if (index < 0 || index >= level.titles.size())
        return;
    // The tag of the current index gets the title of index.
    const int current = m_session->levels().CurrentIndex();
    m_tagColumn->refreshTag(current, level.titles.at(index), level.folder, m_state.TagTextWidth);
}

void MainWindow::FreeTagMenu()
{
    // BuildTagMenu appends to this list and runFolderTool picks from it by index. Left uncleared,
    // index 0 could still name a tool of the folder shown before.
    m_state.FolderTools.clear();
    if (m_tagMenu) {
        // Nameless while it waits for deletion, so the new menu is the one found by name.
        m_tagMenu->setObjectName(QString());
        // Deletion waits for the event loop, because the menu may still be handling the action
        // that led here.
        m_tagMenu->deleteLater();
        m_tagMenu = nullptr;
    }
}

void MainWindow::BuildTagMenu()
{
    if (m_session->levels().isEmpty() || m_session->levels().PageCount() == 0)
        return;
    const navigation::Level &level = m_session->levels().top();
    // Keeps the index inside the pages: with 5 pages, 7 becomes 4 and -1 becomes 0. The early
    // return above matters here, since an empty list would make the upper bound -1.
    const int current = qBound(0, m_session->levels().CurrentIndex(), int(level.pages.size()) - 1);
    const QStringList tools = navigation::toolsOfFolder(level.folder);
    m_state.FolderTools += tools;
    m_tagMenu = new QMenu(this);
    m_tagMenu->setObjectName(u"tagMenu"_s);
    std::vector<navigation::TagMenuItem> items =
        navigation::tagMenuItems(level.pages.at(current), tools);
    // Renumbering is for levels that are a folder's own pages.
    if (!m_housekeeping->levelIsFolder())
        std::erase_if(items, [](const navigation::TagMenuItem &item) {
            return item.action == navigation::TagMenuAction::TagOrder ||
                   item.action == navigation::TagMenuAction::FileNameOrder;
        });
    addMenuItems(*m_tagMenu, items);
    addUndoItem(*m_tagMenu, *m_housekeeping);
}

// Carries out the chosen menu entry. The tool argument matters for Tool alone and is an index into
// FolderTools; the other actions ignore it.
void MainWindow::runMenuAction(int action, int tool)
{
    using A = navigation::TagMenuAction;
    switch (A(action)) {
    case A::PageSource:
        openPageSource();
        break;
    case A::Tool:
        runFolderTool(tool);
        break;
    case A::Exit:
        ExitFromMenu();
        break;
    case A::CheckBook:
        showBookCheck(*this);
        break;
    case A::Settings:
        SettingsWindow(platform::settings::filePath(), this).exec();
        break;
    case A::ToggleTagCheck:
        m_authoring->ToggleTagCheck();
        break;
    case A::EditPage:
        m_authoring->EditPage();
        break;
    case A::TagOrder:
        m_housekeeping->changeTagOrder();
        break;
    case A::FileNameOrder:
        m_housekeeping->fileNameOrder();
        break;
    case A::FileTool:
        m_housekeeping->deletePageFiles();
        break;
    // These actions do nothing here. They are listed in place of a default so that the compiler
    // can warn when a new action is not handled.
    case A::Separator:
    case A::Paste:
    case A::ClassRecords:
    case A::ServeLesson:
        break;
    }
}

void MainWindow::onTagPressed(int index, Qt::MouseButton button, const QPoint &globalPos)
{
    // Comes first, because the title reload, the tag refresh and the page display below all work
    // on the current index.
    m_session->levels().SetCurrentIndex(index);
    // The mark is set when the folder or a page's source was opened for the user, who may have
    // changed the title there. The first tag press afterwards rereads the title of the pressed tag
    // and clears the mark.
    if (m_session->levels().titleStale()) {
        m_session->levels().reloadTitle(m_session->levels().CurrentIndex());
        m_session->levels().setTitleStale(false);
    }
    if (button == Qt::RightButton) {
        // For the menu, the page is first shown with fullShow off. The menu is then built fresh,
        // so it fits the page and folder of the pressed tag.
        m_session->counters().fullShow = false;
        ShowCurrentPage(true);
        FreeTagMenu();
        BuildTagMenu();
        if (m_tagMenu && !m_tagMenu->isEmpty()) {
            m_tagMenu->popup(globalPos);
        } else {
            // No menu came up, so the press ends like a normal one, with the page shown in full.
            m_session->counters().fullShow = true;
            ShowCurrentPage(true);
        }
        return;
    }
    m_session->counters().fullShow = true;
    m_pagePane->clearSnapshot();
    // Runs after the possible title reload above, so the tag shows the new title.
    RefreshTagButton(m_session->levels().CurrentIndex());
    ShowCurrentPage(true);
}

// The index argument is unused: Space shows the page of the current index, Escape goes back to the
// first tag and shows that.
void MainWindow::onTagKey(int, int key)
{
    if (key == Qt::Key_Space) {
        m_session->counters().fullShow = true;
        ShowCurrentPage(true);
    } else if (key == Qt::Key_Escape) {
        m_session->levels().SetCurrentIndex(0);
        m_session->counters().fullShow = true;
        ShowCurrentPage(true);
    }
}

void MainWindow::onTagEntered(int index)
{
    // Only the index moves; the page on screen stays until a key or a press shows another.
    m_session->levels().SetCurrentIndex(index);
}

void MainWindow::onTagDialogKey(int key)
{
    if (m_session->levels().isEmpty() || m_session->levels().PageCount() == 0)
        return;
    const int current = m_session->levels().CurrentIndex();
    const int count = m_session->levels().PageCount();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts only when the focused tag is also the current one, so a page other than the
        // focused tag's is not shown.
        if (m_tagColumn->focusedIndex() == current)
            ShowCurrentPage(true);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Focus stops at the last tag and does not wrap: of 5 tags, index 3 can still move on and
        // index 4 cannot.
        if (current < count - 1)
            m_tagColumn->focusNeighbourLater(1);
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Left:
        // The same limit at the other end: at index 0 the focus stays where it is.
        if (current > 0)
            m_tagColumn->focusNeighbourLater(-1);
        break;
    default:
        break;
    }
}

void MainWindow::onLevelBackPressed()
{
    // The level has to go first, since the tags and the page are both taken from the level on top.
    m_session->levels().PopLevel();
    RebuildTags();
    ShowCurrentPage(true);
}

void MainWindow::OpenFolderWindow()
{
    // The user may change files in the opened folder, so the next tag press rereads its title.
    m_session->levels().setTitleStale(true);
    const QString folder = m_session->levels().topFolder();
    if (!m_desktop.openUrl(QUrl::fromLocalFile(folder)))
        ShowFailure(tr("フォルダを開けません（ファイルマネージャーが見つかりません）。\n") +
                    folder);
}

// Opens a linked file with the desktop's program for its type, but refuses executables and
// .desktop launchers. Folders usually carry the executable bit too, so they are excepted from that
// test. The suffix is compared without regard to case: Start.DESKTOP is refused as well.
void MainWindow::openLinkedFile(const QString &path)
{
    const QFileInfo file(path);
    // A program or launcher linked from a page starts only through the commands, which
    // know who asked.
    if ((file.isExecutable() && !file.isDir()) ||
        file.suffix().compare(u"desktop"_s, Qt::CaseInsensitive) == 0) {
        ShowFailure(tr("「%1」はプログラムなので、リンクからは開きません。\n%2")
                        .arg(file.fileName(), path));
        return;
    }
    if (!m_desktop.openUrl(QUrl::fromLocalFile(path)))
        ShowFailure(
            tr("「%1」を開けません（この種類のファイルを開くプログラムが見つかりません）。\n%2")
                .arg(file.fileName(), path));
}

void MainWindow::openPageSource()
{
    if (m_session->levels().isEmpty() || m_session->levels().PageCount() == 0)
        return;
    // Set before the editor starts, because the source may be changed from then on without the
    // window noticing.
    m_session->markListingOutOfDate();
    m_session->levels().setTitleStale(true);
    const navigation::Level &level = m_session->levels().top();
    // For an index outside the list, value() returns an empty entry where at() would fail.
    const QString entry = level.pages.value(m_session->levels().CurrentIndex());
    const QString file = navigation::pageAddressFor(entry, level.folder).path;
    // A text editor is tried first. If none is found or it does not start, the desktop opens the
    // file, and a message appears only when that fails too.
    const auto editor = platform::textEditorCommand(file);
    if (editor && m_desktop.startDetached(*editor))
        return;
    if (!m_desktop.openUrl(QUrl::fromLocalFile(file)))
        ShowFailure(tr("ページのソースを開けません（テキストエディターが見つかりません）。\n") +
                    file);
}

void MainWindow::runFolderTool(int tool)
{
    const QString address = m_pagePane->pageAddress();
    const QString folder = m_session->levels().topFolder();
    // The parts are joined without a separator, so the folder or the tool name must bring its own:
    // /books/a/ and quiz give /books/a/quiz.exe.
    const QString program = folder + m_state.FolderTools.value(tool) + u".exe"_s;
    // A tool that cannot start ends the wait at once.
    const auto command = platform::commandForProgramFile(program, {address});
    const bool ran = command && m_desktop.runAndWait(*command, folder);
    // The window may have been closed while the tool ran; nothing more is shown then.
    if (m_closing)
        return;
    // The page is shown again whether or not the tool ran, and before the error message, so the
    // message appears over the current page.
    ShowCurrentPage(true);
    if (!ran)
        ShowFailure(tr("ツールを起動できません。\n") + program);
}

void MainWindow::onTagAreaPressed(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Splitter handle 2 lies at the left edge of the third pane; its x is taken in the window's
    // coordinates.
    const int splitterLeft = m_splitter->handle(2)->mapTo(this, QPoint(0, 0)).x();
    // With the window at (100, 50), the handle at 300 and a press at (90, 40), the menu opens at
    // (420, 110): 100 + 300 + 90 - 70 across and 50 + 40 + 20 down.
    const QPoint at(origin.x() + splitterLeft + pos.x() - 70, origin.y() + pos.y() + 20);
    m_pasteMenu->popup(at);
}

// ---------------------------------------------------------------------------------
// Page display

void MainWindow::ShowCurrentPage(bool navigate)
{
    m_session->ShowCurrentPage(navigate);
}

void MainWindow::SetSnapshotView(bool on)
{
    m_pagePane->setSnapshotShown(on);
    // Set for both values of on, so onRefreshPressed works after the snapshot is switched on as
    // well as off.
    m_state.pageBrowserActive = true;
    m_state.SnapshotView = on;
}

void MainWindow::setLowerPaneHeight(int height)
{
    m_pagePane->setLowerHeight(height);
}

void MainWindow::onBackPressed()
{
    // Lowered before goBack, so anything that reads or changes the depth during the load starts
    // from the new value: 5 is already 3 by then.
    m_session->counters().browseDepth -= 2;
    if (!m_pagePane->goBack())
        m_desktop.beep();
}

void MainWindow::onForwardPressed()
{
    if (!m_pagePane->goForward())
        m_desktop.beep();
}

void MainWindow::onRefreshPressed()
{
    // Without an active page browser the button does nothing, not even a beep.
    if (m_state.pageBrowserActive)
        m_pagePane->refreshPage();
}

void MainWindow::onHomePressed(Qt::MouseButton button)
{
    // Applies to both buttons, and must come before the level is loaded again so that the listing
    // is not taken for current.
    m_session->markListingOutOfDate();
    if (button == Qt::RightButton) {
        if (!m_session->levels().isEmpty()) {
            QString error;
            // Rereads the same folder and asks for the same index, so the user stays in place.
            // After a failure the warning appears, and the tags and page are still redrawn from
            // what the level stack holds.
            if (!m_session->levels().LoadLevel(m_session->levels().topFolder(),
                                               m_session->levels().CurrentIndex(), false, &error))
                QMessageBox::warning(this, QApplication::applicationDisplayName(), error);
        }
        RebuildTags();
        ShowCurrentPage(true);
        return;
    }
    // A press with another button starts over from the home level; the divider and cover layout
    // are adjusted afterwards, to the state the restart left.
    RestartFromHome();
    onTagDividerMoved();
    LayoutCoverPane();
}

void MainWindow::RestartFromHome()
{
    QString error;
    if (!m_session->commands().RestartFromHome(&error))
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error);
}

// ---------------------------------------------------------------------------------
// Browser events

void MainWindow::onPageNavigationRequested(NavigationRequest &request, commands::Pane pane)
{
    // The answer goes back through the request itself: true from the commands stops the browser
    // from loading the address.
    request.cancel =
        m_session->commands().decideNavigation(pane, request.address, request.asWritten);
}

void MainWindow::onCoverNavigationRequested(NavigationRequest &request)
{
    request.cancel =
        m_session->commands().decideCoverNavigation(request.address, request.asWritten);
}

void MainWindow::onPageLoaded(const QString &address)
{
    // pageLoaded is called first in every case, even without browsers, because the commands must
    // hear of each load. The body is read only if they answer true.
    if (!m_session->commands().pageLoaded(address) || !m_pagePane->hasBrowsers())
        return;
    // The HTML arrives through a callback, possibly after this method has returned. The address is
    // therefore captured by value and stays paired with its own page.
    m_pagePane->readPageBody(address, [this, address](const QString &html) {
        m_session->commands().ExaminePage(address, html);
    });
}

void MainWindow::onPageLoadEnded()
{
    m_session->commands().pageLoadEnded();
}

void MainWindow::onLowerPageLoaded()
{
    // A page loaded in the lower pane starts the count afresh, whatever depth had been reached.
    m_session->counters().browseDepth = 0;
}

} // namespace norvix::app
