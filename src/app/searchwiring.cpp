// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the search window and of heading links.
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "search/headinglinks.h"
#include "search/searchwindow.h"
#include "session/booksession.h"

#include <QMessageBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

// Opens, reuses and destroys the single search window and handles the main window's search and
// heading-link buttons. The window is made on first use from the session's works folder, listing
// and current level, and lives until destroySearchWindow(), after which another request would make
// a new one. A search result is pushed onto the session as a new level. Heading links are written
// into the current page's file, which is then shown again.
search::SearchWindow *MainWindow::searchWindow()
{
    if (m_searchWindow)
        return m_searchWindow;
    search::SearchWindow::Host host;
    host.worksFolder = m_session->worksFolder();
    host.currentLevelFolder = [this] { return m_session->levels().topFolder(); };
    host.listing = &m_session->listing();
    host.setCurrentPage = [this](const QString &, const QString &address) {
        m_session->setCurrentPageURL(address);
    };
    host.mainWindow = this;
    m_searchWindow = new search::SearchWindow(std::move(host), this);
    return m_searchWindow;
}

void MainWindow::connectSearchWindow()
{
    // Once a page is shown the listing is read in the background, so that "検索" costs
    // only the search; the event loop first finishes what the page brought.
    connect(m_pagePane, &PagePane::pageSettled, this, [this] {
        // The zero timer runs after this signal has been handled, by which time closing may have
        // begun. The flag keeps the late call from making the search window again.
        QTimer::singleShot(0, this, [this] {
            if (!m_closing)
                searchWindow()->readListingAhead();
        });
    });
}

void MainWindow::destroySearchWindow()
{
    delete m_searchWindow;
    m_searchWindow = nullptr;
}

void MainWindow::onSearchPressed(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        m_pagePane->goSearch();
        return;
    }
    // An empty optional leaves the levels as they are.
    if (std::optional<navigation::Level> level = searchWindow()->searchPages())
        m_session->pushLevel(std::move(*level));
}

void MainWindow::onLookPressed(Qt::MouseButton button)
{
    if (m_session->levels().isEmpty())
        return;
    const navigation::Level &level = m_session->levels().top();
    const int index = m_session->levels().CurrentIndex();
    if (index < 0 || index >= level.pages.size())
        return;
    // An entry with "http:" in it is a web page, with no local file to rewrite.
    const QString entry = level.pages.at(index);
    if (entry.contains(u"http:"_s))
        return;
    const QString path = m_session->levels().entryPath(entry);
    // Only the left button collects title words; with another button the rewrite gets link as
    // false and an empty list.
    const bool link = button == Qt::LeftButton;
    QStringList words;
    if (link)
        words = search::headingLinkWords(searchWindow()->titlesByLength(), m_session->worksFolder(),
                                         path);
    QString error;
    int links = 0;
    if (!search::rewriteHeadingLinks(path, link, words, &error, &links))
        QMessageBox::critical(this, u"Norvix"_s, error);
    else if (link && links == 0)
        ShowMessage(tr("このページには、ほかのページのタイトルと同じ語がないため、"
                       "リンクを作りませんでした。"));
    ShowCurrentPage(true);
}

} // namespace norvix::app
