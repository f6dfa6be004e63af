// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandtypes.h"
#include "navigation/levelstack.h"
#include "search/searchsession.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace norvix::session {

class CommandRunner;
class SessionView;

// The counters the page display and the link commands share.
struct Counters
{
    int pageScore = 0;    // PageScore: the quiz score of the page shown
    int browseDepth = 0;  // BrowseDepth: ordinary links followed from the level's page
    int linkPageStep = 0; // LinkPageStep: 1 while a link page forwards
    QString lastNavigatedURL;
    bool fullShow = false;     // FullShow: the current tag shown in full
    bool scrollHidden = false; // ScrollHidden: a quiz page without scroll bars
};

// Whose records the session writes, and where.
struct Learner
{
    // HistoryFolderName: the learner's folder below the works folder.
    QString historyFolderName = QStringLiteral("history/Norvix");
    std::vector<std::pair<QString, QString>> recordLines; // RecordLines
    // The level folder and learner the history pages were last pointed for.
    QString historyPagesPointedFor;
};

// One open book: its level stack, counters, learner and listing freshness, and the link
// commands that change them. It shows what it does through a SessionView and keeps no
// state anywhere else, so two sessions on two books live side by side in one process.
class BookSession final
{
public:
    struct Setup
    {
        QString worksFolder;   // without trailing "/"
        QString programFolder; // with trailing "/"
        QString desktopFolder; // without trailing "/"; DESKTOP in commands
        bool albumMode = false;
        Learner learner;
        // false: the history pages stay as written (a server points each pupil's copy at
        // the pupil's record as it sends it; many pupils share the files).
        bool pointHistoryPages = true;
    };

    BookSession(Setup setup, SessionView &view);
    ~BookSession();
    BookSession(const BookSession &) = delete;
    BookSession &operator=(const BookSession &) = delete;

    navigation::LevelStack &levels() { return m_levels; }
    const navigation::LevelStack &levels() const { return m_levels; }
    Counters &counters() { return m_counters; }
    const Counters &counters() const { return m_counters; }
    Learner &learner() { return m_learner; }
    const QString &worksFolder() const { return m_setup.worksFolder; }
    const QString &programFolder() const { return m_setup.programFolder; }
    const QString &desktopFolder() const { return m_setup.desktopFolder; }
    // The folder's own help page, shown when a level has no pages.
    static QString folderHelpFile() { return QStringLiteral("_help.html"); }

    // CurrentPageURL: the address of the page the session last showed.
    const QString &currentPageURL() const { return m_currentPageURL; }
    void setCurrentPageURL(const QString &url) { m_currentPageURL = url; }
    // The local file of the top level's current page; empty when it has none.
    QString currentPageFile() const;

    // The search listing: marked out of date by every change of the book's pages.
    search::ListingFreshness &listing() { return m_listing; }
    void markListingOutOfDate() { m_listing.markOutOfDate(); }

    CommandRunner &commands() { return *m_runner; }

    // The works folder as the first level. False (error says why) when it cannot be read.
    bool openBook(QString *error);
    // The page of the current index; navigate false only recolours the tags. Showing a page
    // resets the score, the browse depth and the link page step.
    void ShowCurrentPage(bool navigate);
    void RebuildTags();
    // The current level read again from its folder (its index kept), its tags and page.
    bool reloadLevel(QString *error);
    // Back to the level below, its tags and page.
    void leaveLevel();
    // A level of pages found by a search or a link page, shown.
    void pushLevel(navigation::Level level);

    // Before a page of the current level is shown: the level's history pages read the
    // current learner's record, also when the book was left pointing at another learner's.
    // Done once per level and learner, and again whenever a history page itself is shown.
    void pointHistoryPagesAtLearner(const QString &shownPage);
    // HISJS, JS and HIS on the words of one command; false (error says why) on failure.
    bool runRecordCommand(const QStringList &words, QString *error);

private:
    Setup m_setup;
    SessionView &m_view;
    navigation::LevelStack m_levels;
    Counters m_counters;
    Learner m_learner;
    QString m_currentPageURL;
    search::ListingFreshness m_listing;
    std::unique_ptr<CommandRunner> m_runner;
};

} // namespace norvix::session
