// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace norvix::navigation {

// One view of the tag pane: a folder and its pages, their titles and the current page.
struct Level
{
    QStringList pages;  // PageLists entry: bare names, or paths and addresses for made levels
    QStringList titles; // TitleLists entry, line for line with pages
    int index = 0;      // PBanList entry; may lie outside pages until a page is shown
    QString folder;     // DIRList entry, always ending with "/"
};

// The stack of open levels, bottom first. Keeping the four parts of a level in one
// record keeps PageLists, TitleLists, PBanList and DIRList the same length by
// construction.
class LevelStack final
{
public:
    explicit LevelStack(bool albumMode = false) : m_albumMode(albumMode) {}

    bool albumMode() const { return m_albumMode; }
    void setAlbumMode(bool album) { m_albumMode = album; }

    // Reads folder into a level (creating the folder when missing): pushed on top, or in
    // place of the top level. On failure the stack is unchanged and error says why.
    bool LoadLevel(const QString &folder, int index, bool push, QString *error = nullptr);
    // Titles of the top level's pages, read from their files (used by LoadLevel).
    void LoadTitles();
    // TiteleLoad: re-reads one title of the top level after its page may have changed outside the
    // program. On a read failure the old title stays and error says why.
    bool reloadTitle(int index, QString *error = nullptr);
    // Removes the top level; the only level stays, with its index set to 0.
    void PopLevel();
    void SetCurrentIndex(int index);
    int CurrentIndex() const;
    int PageCount() const;

    // A level made elsewhere (search hits, the links of a page).
    void PushLevel(Level level);
    // Empties the stack (the home reload loads the works folder right after).
    void Clear() { m_levels.clear(); }

    bool isEmpty() const { return m_levels.empty(); }
    int levelCount() const { return int(m_levels.size()); }
    const Level &top() const { return m_levels.back(); }
    Level &top() { return m_levels.back(); }
    const std::vector<Level> &levels() const { return m_levels; }
    // The top level's folder; empty when there is no level.
    QString topFolder() const { return m_levels.empty() ? QString() : m_levels.back().folder; }

    // The local file an entry of the top level names: bare names and relative paths
    // resolve against the level's folder, letter case ignored when the exact name is
    // missing. Empty for a web address.
    QString entryPath(const QString &entry) const;

    // The page rule: which names of a folder are pages.
    static bool isPageName(const QString &name, bool albumMode);
    // The pages of a folder in tag order.
    static QStringList listPages(const QString &folder, bool albumMode);

    bool titleStale() const { return m_titleStale; }
    void setTitleStale(bool stale) { m_titleStale = stale; }

private:
    std::vector<Level> m_levels;
    bool m_albumMode = false;
    bool m_titleStale = false;
};

} // namespace norvix::navigation
