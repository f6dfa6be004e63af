// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the search window and of heading links.
#include "app/mainwindow.h"
#include "app/mainwindowcommands.h"
#include "app/pagepane.h"
#include "search/headinglinks.h"
#include "search/searchwindow.h"

#include <QMessageBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

search::SearchWindow *MainWindow::searchWindow()
{
    if (m_searchWindow)
        return m_searchWindow;
    search::SearchWindow::Host host;
    host.worksFolder = m_state.WorksFolder;
    host.currentLevelFolder = [this] { return m_state.levels.topFolder(); };
    host.listedFolder = &m_state.ListedFolder;
    host.listingResets = [this] { return m_state.listingResets; };
    host.setCurrentPage = [this](const QString &path, const QString &address) {
        if (!path.isEmpty())
            m_state.CurrentPagePath = path;
        m_state.CurrentPageURL = address;
    };
    host.mainWindow = this;
    m_searchWindow = new search::SearchWindow(std::move(host), this);
    return m_searchWindow;
}

void MainWindow::connectSearchWindow()
{
    // Once a page is shown the listing is read in the background, so that "検索" costs
    // only the search; the event loop first finishes what the page brought.
    connect(m_pagePane, &PagePane::pageLoaded, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_closing)
                searchWindow()->readListingAhead();
        });
    });
    // The LOOK command: a title search run modally; the command runner makes the level.
    m_commandHost->titleSearch =
        [this](const QString &word) -> std::optional<commands::SearchResult> {
        std::optional<navigation::Level> level = searchWindow()->lookUpTitles(word);
        if (!level)
            return std::nullopt;
        return commands::SearchResult{level->pages, level->titles};
    };
}

void MainWindow::destroySearchWindow()
{
    delete m_searchWindow;
    m_searchWindow = nullptr;
}

void MainWindow::pushSearchLevel(navigation::Level level)
{
    m_state.levels.PushLevel(std::move(level));
    RebuildTags();
    ShowCurrentPage(true);
}

void MainWindow::onSearchPressed(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        m_pagePane->goSearch();
        return;
    }
    if (std::optional<navigation::Level> level = searchWindow()->searchPages())
        pushSearchLevel(std::move(*level));
}

bool MainWindow::RunLookSearch(const QString &word)
{
    std::optional<navigation::Level> level = searchWindow()->lookUpTitles(word);
    if (!level)
        return false;
    pushSearchLevel(std::move(*level));
    return true;
}

void MainWindow::onLookPressed(Qt::MouseButton button)
{
    if (m_state.levels.isEmpty())
        return;
    const navigation::Level &level = m_state.levels.top();
    const int index = m_state.levels.CurrentIndex();
    if (index < 0 || index >= level.pages.size())
        return;
    const QString entry = level.pages.at(index);
    if (entry.contains(u"http:"_s))
        return;
    const QString path = m_state.levels.entryPath(entry);
    const bool link = button == Qt::LeftButton;
    QStringList words;
    if (link)
        words =
            search::headingLinkWords(searchWindow()->titlesByLength(), m_state.WorksFolder, path);
    QString error;
    int links = 0;
    if (!search::rewriteHeadingLinks(path, link, words, &error, &links))
        QMessageBox::critical(this, u"Norvix"_s, error);
    else if (link && links == 0)
        ShowMessage(u"このページには、ほかのページのタイトルと同じ語がないため、"
                    u"リンクを作りませんでした。"_s);
    ShowCurrentPage(true);
}

} // namespace norvix::app
