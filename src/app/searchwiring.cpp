// The main window's side of the search window and of heading links.
#include "app/barpanel.h"
#include "app/browser/browser.h"
#include "app/mainwindowcommands.h"
#include "app/tform1.h"
#include "search/headinglinks.h"
#include "search/searchwindow.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

void TForm1::createSearchWindow()
{
    search::SearchWindow::Host host;
    host.worksFolder = m_state.WorksFolder;
    host.currentLevelFolder = [this] { return m_state.levels.topFolder(); };
    host.listedFolder = &m_state.ListedFolder;
    host.setCurrentPage = [this](const QString &path, const QString &address) {
        if (!path.isEmpty())
            m_state.CurrentPagePath = path;
        m_state.CurrentPageURL = address;
    };
    host.mainWindow = this;
    Form4 = new search::SearchWindow(std::move(host), this);
    // The LOOK command: a title search run modally; the command runner makes the level.
    m_commandHost->titleSearch =
        [this](const QString &word) -> std::optional<commands::SearchResult> {
        std::optional<navigation::Level> level = Form4->lookUpTitles(word);
        if (!level)
            return std::nullopt;
        return commands::SearchResult{level->pages, level->titles};
    };
    connect(kensaku2, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button) { kensaku2MouseDown(button); });
    connect(PLOOK, &BarPanel::MouseDown, this,
            [this](Qt::MouseButton button) { PLOOKMouseDown(button); });
}

void TForm1::destroySearchWindow()
{
    delete Form4;
    Form4 = nullptr;
}

void TForm1::pushSearchLevel(navigation::Level level)
{
    m_state.levels.PushLevel(std::move(level));
    RebuildTags();
    ShowCurrentPage(true);
}

void TForm1::kensaku2MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        WebBrowser1->GoSearch();
        return;
    }
    if (std::optional<navigation::Level> level = Form4->searchPages())
        pushSearchLevel(std::move(*level));
}

bool TForm1::RunLookSearch(const QString &word)
{
    std::optional<navigation::Level> level = Form4->lookUpTitles(word);
    if (!level)
        return false;
    pushSearchLevel(std::move(*level));
    return true;
}

void TForm1::PLOOKMouseDown(Qt::MouseButton button)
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
        words = search::headingLinkWords(Form4->titlesByLength(), m_state.WorksFolder, path);
    QString error;
    if (!search::rewriteHeadingLinks(path, link, words, &error))
        QMessageBox::critical(this, u"Norvix"_s, error);
    ShowCurrentPage(true);
}

} // namespace norvix::app
