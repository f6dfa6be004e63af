// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/levelstack.h"

#include "navigation/pagetitle.h"
#include "navigation/textconversions.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::navigation {

// The name must pass the page mask and must not begin with "_". The two tests on the extension
// then drop names the mask may still let through, such as one ending in "htm$" or "ht_".
bool LevelStack::isPageName(const QString &name, bool albumMode)
{
    if (!pf::matchesPageMask(name, albumMode) || name.startsWith(u'_'))
        return false;
    const QString ext = pf::fileExtension(name);
    return !ext.contains(u'$') && !ext.contains(u'_');
}

QStringList LevelStack::listPages(const QString &folder, bool albumMode)
{
    return pf::listFiles(folder,
                         [albumMode](const QString &n) { return isPageName(n, albumMode); });
}

bool LevelStack::LoadLevel(const QString &folder, int index, bool push, QString *error)
{
    // The result of mkpath is not looked at, because the check below also catches a folder that
    // could not be made.
    QDir().mkpath(folder);
    const QFileInfo info(folder);
    // On Unix the execute permission of a folder is what allows files inside it to be opened, so a
    // folder that can only be listed is refused too.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        if (error)
            *error = QCoreApplication::translate("norvix::navigation", "フォルダを開けません: %1")
                         .arg(folder);
        return false;
    }
    Level level;
    level.pages = listPages(folder, m_albumMode);
    level.index = index;
    level.folder = pf::withTrailingSeparator(info.absoluteFilePath());
    // The old top level goes only after every check has passed, which is how a failure leaves the
    // stack unchanged. With an empty stack there is nothing to replace, and the level is simply
    // added.
    if (!push && !m_levels.empty())
        m_levels.pop_back();
    m_levels.push_back(std::move(level));
    // LoadTitles works on the top level, so the new level must already be on the stack here.
    LoadTitles();
    return true;
}

QString LevelStack::entryPath(const QString &entry) const
{
    QString path = UrlToLocalPath(entry);
    if (path.isEmpty())
        return {};
    // Backslashes are turned before the relative test and the join, so "sub\x.html" in the folder
    // "/b/" becomes "/b/sub/x.html".
    path.replace(u'\\', u'/');
    if (QDir::isRelativePath(path) && !m_levels.empty())
        path = m_levels.back().folder + path;
    return pf::resolveIgnoringCase(path);
}

void LevelStack::LoadTitles()
{
    m_titleStale = false;
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    // The list gets its full size up front, so each call of readTitle writes only its own slot and
    // needs no lock. The slot's distance from the first one is the page's index: the third title
    // reads pages.at(2). The list must not be copied or resized meanwhile, since a detach would
    // move the slots.
    QStringList titles(level.pages.size());
    const QString *first = titles.data();
    const auto readTitle = [this, &level, first](QString &title) {
        // A plain name as the folder listed it names its file as it stands.
        const QString &entry = level.pages.at(&title - first);
        const QString path = entry.contains(u'\\') || entry.contains(u':') || entry.contains(u'/')
                                 ? entryPath(entry)
                                 : level.folder + entry;
        // An entry without a local file, such as a web address, gets an empty title but keeps its
        // line in the list.
        const TitleRead read =
            path.isEmpty() ? TitleRead{} : readPageTitle(path, TitleTagMatch::AnyCase);
        title = UnescapeTitle(read.title);
    };
    // A level of many pages reads its titles in parallel, as the search listing does.
    constexpr qsizetype kParallelFrom = 64;
    // blockingMap returns only when all titles are done, so the locals that readTitle refers to
    // outlive its use.
    if (titles.size() >= kParallelFrom) {
        QtConcurrent::blockingMap(titles, readTitle);
    } else {
        for (QString &title : titles)
            readTitle(title);
    }
    level.titles = titles;
}

bool LevelStack::reloadTitle(int index, QString *error)
{
    if (m_levels.empty() || index < 0 || index >= m_levels.back().pages.size())
        return false;
    Level &level = m_levels.back();
    const QString path = entryPath(level.pages.at(index));
    // readPageTitle reports a missing file as a success with an empty title, so without this check
    // a deleted page would lose its old title instead of giving an error.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (error)
            *error =
                QCoreApplication::translate("norvix::navigation", "ファイルが見つかりません: %1")
                    .arg(level.pages.at(index));
        return false;
    }
    const TitleRead read = readPageTitle(path, TitleTagMatch::UpperOrLower);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    // Pads the titles up to the index before the assignment: with 2 titles and index 4, three
    // empty ones are added.
    while (level.titles.size() <= index)
        level.titles.append(QString());
    level.titles[index] = read.title;
    return true;
}

void LevelStack::PopLevel()
{
    // An empty stack ends here as well, and SetCurrentIndex then does nothing.
    if (m_levels.size() < 2) {
        SetCurrentIndex(0);
        return;
    }
    m_levels.pop_back();
}

void LevelStack::SetCurrentIndex(int index)
{
    if (!m_levels.empty())
        m_levels.back().index = index;
}

int LevelStack::CurrentIndex() const
{
    return m_levels.empty() ? 0 : m_levels.back().index;
}

int LevelStack::PageCount() const
{
    return m_levels.empty() ? 0 : int(m_levels.back().pages.size());
}

void LevelStack::PushLevel(Level level)
{
    // entryPath joins folder and name directly, so the slash must be there. An empty folder stays
    // empty, as a lone "/" would point at the root.
    if (!level.folder.isEmpty() && !level.folder.endsWith(u'/'))
        level.folder += u'/';
    while (level.titles.size() < level.pages.size())
        level.titles.append(QString());
    m_levels.push_back(std::move(level));
}

} // namespace norvix::navigation
