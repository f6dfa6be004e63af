// SPDX-License-Identifier: GPL-3.0-or-later
// What the book's session shows, shown in the main window's panes.
#include "app/mainwindow.h"

#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/mainwindowfiles.h"
#include "app/mainwindowmedia.h"
#include "app/pagepane.h"
#include "app/tagcolumn.h"
#include "navigation/pagedisplay.h"
#include "search/searchwindow.h"
#include "session/booksession.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace norvix::app {

// Stands between the book's session and the panes of the main window, in both directions. facts()
// gathers addresses, height and caption for the session; the show functions and updateControls()
// carry its results to the page pane, the tag column and the cover pane. In a ControlChange an
// unset field leaves its part of the window as it is. Titles, media and file commands are handed
// to the helper concerned, and defer() puts work off to the event loop.
session::ViewFacts MainWindow::facts() const
{
    session::ViewFacts facts;
    // A window that is closing counts as showing no pages, even while its browsers still exist.
    facts.showsPages = !m_closing && m_pagePane->hasBrowsers();
    facts.pageAddress = m_pagePane->pageAddress();
    facts.lowerAddress = m_pagePane->lowerAddress();
    facts.coverAddress = m_coverPane->coverAddress();
    facts.centreHeight = m_pagePane->height();
    facts.caption = windowTitle();
    return facts;
}

void MainWindow::showPage(const session::ShownPage &page)
{
    using Kind = session::ShownPage::Kind;
    // A forwarded page changes only its tag's caption, the address and the window caption. The
    // early return leaves the player, the help button and the highlight alone.
    if (page.kind == Kind::Forwarded) {
        m_tagColumn->setTagCaption(page.index, page.tagCaption);
        m_pagePane->showPage(page.address);
        setCaption(page.caption);
        return;
    }
    if (m_media)
        m_media->closePlayer();
    CommandBar &bar = m_pagePane->commandBar();
    // Switched off for both remaining kinds; the Help branch switches it on again, so it cannot
    // stay lit once a tag's page is shown.
    bar.setHelpHighlighted(false);
    bar.showArchiveCount(
        navigation::archiveCount(m_session->worksFolder(), m_session->levels().albumMode()));
    m_pagePane->showBrowsers();
    // A book without pages has no tag to right-click: its page offers the pane's menu.
    m_pagePane->setOwnPageMenu(page.kind == Kind::Help);
    if (page.kind == Kind::Help) {
        bar.setHelpHighlighted(true);
        if (!page.url.isEmpty())
            m_pagePane->showPage(page.url);
        else
            m_pagePane->showPage(page.address);
        return;
    }
    SetSnapshotView(false);
    m_tagColumn->highlight(page.index, page.fullShow, m_state.TagMargin);
    // Without navigate only the highlight moves: focus, browser and window title stay as they are.
    if (!page.navigate)
        return;
    m_tagColumn->focusTag(page.index);
    m_pagePane->showPage(page.url);
    setWindowTitle(page.caption);
}

void MainWindow::showInPane(const session::PaneFind &find)
{
    // The height comes first, so the find or scroll below works on the view at its new size.
    if (find.lowerHeight)
        setLowerPaneHeight(*find.lowerHeight);
    if (find.text)
        m_pagePane->findInView(find.pane, *find.text, find.fallback);
    else
        m_pagePane->scrollToTop(find.pane);
}

void MainWindow::showLowerPage(const QString &address)
{
    m_pagePane->loadLower(address);
}

void MainWindow::updateControls(const session::ControlChange &change)
{
    if (change.caption)
        setCaption(*change.caption);
    if (change.backButton)
        m_tagColumn->setBackButton(change.backButton->glyph == commands::BackButton::Glyph::UpArrow,
                                   change.backButton->caption, change.backButton->hint);
    // This tests whether a value is set, not the value: an optional holding false still gets here
    // and switches playback off.
    if (change.playbackEnabled)
        m_coverPane->setPlayback(*change.playbackEnabled, change.playbackHint);
    if (change.historyActive)
        m_pagePane->commandBar().setHistoryActive(*change.historyActive);
    if (change.lookActive)
        m_pagePane->commandBar().setLookActive(*change.lookActive);
    if (change.learnerName)
        m_coverPane->setLearnerName(*change.learnerName);
    if (change.hidePageScrollBars)
        m_pagePane->hidePageScrollBars();
    if (change.focusCurrentTag && m_tagColumn->tagCount() > 0)
        m_tagColumn->focusTag(m_session->levels().CurrentIndex());
    if (change.reloadPage)
        m_pagePane->refreshPage();
}

void MainWindow::showError(const QString &text)
{
    QMessageBox::critical(this, QApplication::applicationDisplayName(), text);
}

std::optional<commands::SearchResult> MainWindow::askTitles(const QString &word)
{
    // No level from the search window is passed on as nullopt, which differs from a result with
    // empty lists.
    std::optional<navigation::Level> level = searchWindow()->lookUpTitles(word);
    if (!level)
        return std::nullopt;
    return commands::SearchResult{level->pages, level->titles};
}

void MainWindow::openMedia(session::MediaKind kind, const QString &path, const QString &caption)
{
    switch (kind) {
    case session::MediaKind::Sound:
        m_media->playSound(path);
        break;
    case session::MediaKind::Video:
        m_media->openPlayer(path, caption);
        break;
    case session::MediaKind::MicroWorlds:
        m_files->startMicroWorlds(path);
        break;
    }
}

bool MainWindow::runFileCommand(const QStringList &words, QString *error)
{
    return m_files->fileCommands().run(words, error);
}

void MainWindow::defer(std::function<void()> work)
{
    // The zero timer runs the work after the present event handler has returned. With the window
    // as context, the work is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, std::move(work));
}

} // namespace norvix::app
