// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "navigation/levelstack.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "session/sessionview.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

namespace norvix::session::test {

using namespace Qt::Literals::StringLiterals;

// A book session with a view that writes every action to log and queues deferred work
// until runDeferred(). The session's state is reachable under short names.
class FakeHost final : public SessionView
{
public:
    // The session receives *this while every field declared after it is still unconstructed, so a
    // call into an override during the session's construction would touch a log or list that does
    // not exist yet.
    FakeHost(const QString &works, const QString &program,
             const QString &desktop = QStringLiteral("/home/learner/Desktop"))
        : session({works, program, desktop, false, {}}, *this)
    {
        // Writes through the reference into the session's own counters, so a test starts with
        // fullShow set unless it clears it.
        full = true;
    }

    // Must stay the first member: the references below bind to objects inside it, in declaration
    // order. It is also destroyed last, after the log and the queue.
    BookSession session;
    CommandRunner &runner = session.commands();
    navigation::LevelStack &levels = session.levels();
    // These are aliases, not copies: assigning to one changes the session's counter at once, and
    // reading it gives the session's present value.
    int &score = session.counters().pageScore;
    int &depth = session.counters().browseDepth;
    QString &lastUrl = session.counters().lastNavigatedURL;
    int &step = session.counters().linkPageStep;
    bool &full = session.counters().fullShow;
    bool &scrollHidden = session.counters().scrollHidden;

    // Except for the two heights, these fields keep what updateControls() last delivered.
    // centreHeight is input for facts(); windowCaption goes both ways, as facts() hands it back to
    // the session.
    QString windowCaption;
    int centreHeight = 500;
    int lowerHeight = 0;
    bool historyActive = false;
    commands::BackButton backButton;
    bool playback = false;
    QString playbackHint;
    bool lookActive = false;
    QString learnerName;
    // Stands for all three addresses in facts(). showPage() does not change it, so a test that
    // needs the session to see another address sets it itself.
    QString location = QStringLiteral("file:///book/page.html");

    ShownPage lastPage;
    QStringList log;
    QStringList shown; // "folder/entry" of every page shown with navigation
    QStringList errors;
    QStringList notices;
    std::deque<std::function<void()>> deferred;

    // These hooks may stay empty: a search then finds nothing, a file command succeeds, and an
    // error is just recorded.
    std::function<std::optional<commands::SearchResult>(const QString &)> search;
    std::function<bool(const QStringList &, QString *)> fileCommand;
    std::function<void(const QString &)> onError;

    // The level folder's name and the current entry: "works/b.htm".
    QString current() const
    {
        // The emptiness test comes first because the index is only looked at when there is a
        // level; the second test keeps at() below within the list.
        if (levels.isEmpty() || levels.CurrentIndex() >= levels.PageCount())
            return QStringLiteral("<none>");
        return QDir(levels.topFolder()).dirName() + u'/' +
               levels.top().pages.at(levels.CurrentIndex());
    }

    void runDeferred()
    {
        // Each item leaves the queue before it runs, since it may call defer() itself. Work added
        // that way runs in this same call, so work that always queues itself again would never let
        // the loop end.
        while (!deferred.empty()) {
            auto work = std::move(deferred.front());
            deferred.pop_front();
            work();
        }
    }

    ViewFacts facts() const override
    {
        ViewFacts facts;
        facts.pageAddress = location;
        facts.lowerAddress = location;
        facts.coverAddress = location;
        facts.centreHeight = centreHeight;
        facts.caption = windowCaption;
        return facts;
    }
    void showPage(const ShownPage &page) override
    {
        // Kept for every kind of page, while shown gets an entry only when the page is neither
        // forwarded nor a recolouring.
        lastPage = page;
        if (page.kind == ShownPage::Kind::Forwarded) {
            log << u"forward %1 as %2"_s.arg(page.address, page.tagCaption);
            return;
        }
        if (!page.navigate) {
            log << QStringLiteral("recolour");
            return;
        }
        // The entry comes from the levels, not from page, so it names the new page only if the
        // session moved its index before calling showPage().
        shown << current();
        log << u"show "_s + current();
    }
    void rebuildTags() override { log << QStringLiteral("tags"); }
    void showInPane(const PaneFind &find) override
    {
        // A height is stored without a log entry; when none is given the earlier one stays.
        if (find.lowerHeight)
            lowerHeight = *find.lowerHeight;
        if (find.text)
            log << u"find %1 %2 | %3"_s.arg(paneName(find.pane), *find.text, find.fallback);
        else
            log << u"top "_s + paneName(find.pane);
    }
    void showLowerPage(const QString &address) override { log << u"lower "_s + address; }
    void updateControls(const ControlChange &change) override
    {
        // An unset optional leaves its field as it was, so the fields add up over successive
        // changes.
        if (change.caption)
            windowCaption = *change.caption;
        if (change.backButton)
            backButton = *change.backButton;
        // The hint is taken only together with the enabled state; a change carrying a hint alone
        // has no effect here.
        if (change.playbackEnabled) {
            playback = *change.playbackEnabled;
            playbackHint = change.playbackHint;
        }
        if (change.historyActive)
            historyActive = *change.historyActive;
        if (change.lookActive)
            lookActive = *change.lookActive;
        if (change.learnerName)
            learnerName = *change.learnerName;
        // These three requests leave no state, just log entries, in this fixed order when one
        // change carries several.
        if (change.hidePageScrollBars)
            log << QStringLiteral("hide scroll bars");
        if (change.focusCurrentTag)
            log << QStringLiteral("focus tag");
        if (change.reloadPage)
            log << QStringLiteral("reload");
    }
    // Notices and errors go to their own lists, so log does not show where they fell among the
    // other actions.
    void showNotice(const QString &message) override { notices << message; }
    void showError(const QString &message) override
    {
        // Recorded before the hook runs, so onError already finds the message in errors.
        errors << message;
        if (onError)
            onError(message);
    }
    std::optional<commands::SearchResult> askTitles(const QString &word) override
    {
        log << u"search "_s + word;
        return search ? search(word) : std::nullopt;
    }
    void openMedia(MediaKind kind, const QString &path, const QString &caption) override
    {
        switch (kind) {
        case MediaKind::Sound:
            log << u"play "_s + path;
            break;
        case MediaKind::Video:
            log << u"player %1 as %2"_s.arg(path, caption);
            break;
        case MediaKind::MicroWorlds:
            log << u"mwex "_s + path;
            break;
        }
    }
    bool runFileCommand(const QStringList &words, QString *error) override
    {
        // The separator keeps words with spaces apart: "copy", "a b" and "c" give "file copy|a
        // b|c".
        log << u"file "_s + words.join(u'|');
        // Without a hook the command counts as done and error is left untouched.
        return fileCommand ? fileCommand(words, error) : true;
    }
    void restoreHomeLayout() override { log << QStringLiteral("home layout"); }
    void defer(std::function<void()> work) override { deferred.push_back(std::move(work)); }

private:
    static QString paneName(commands::Pane pane)
    {
        return pane == commands::Pane::Page ? u"page"_s : u"lower"_s;
    }
};

} // namespace norvix::session::test
