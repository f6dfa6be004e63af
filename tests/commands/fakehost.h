// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandhost.h"
#include "navigation/levelstack.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

namespace norvix::commands::test {

using namespace Qt::Literals::StringLiterals;

// The main window as far as the link commands see it: state kept as plain fields,
// every action written to log, deferred work queued until runDeferred().
class FakeHost final : public CommandHost
{
public:
    // A real level stack and not an imitation, so moves made by the commands follow the program's
    // own rules.
    navigation::LevelStack levels;
    QString works;
    QString program;
    QString desktop = QStringLiteral("/home/learner/Desktop");
    int score = 0;
    int depth = 0;
    QString lastUrl;
    int step = 0;
    // Full display is the starting state; a test for the other mode has to switch it off.
    bool full = true;
    bool scrollHidden = false;
    QString pageUrl;
    QString windowCaption;
    // A fixed height, so that a lower pane height derived from it can be worked out in the test.
    int centreHeight = 500;
    int lowerHeight = 0;
    bool historyActive = false;
    BackButton backButton;
    bool playback = false;
    QString playbackHint;
    bool lookActive = false;
    QString location = QStringLiteral("file:///book/page.html");

    QStringList log;
    QStringList shown; // "folder/entry" of every page shown with navigation
    QStringList errors;
    QStringList notices;
    std::deque<std::function<void()>> deferred;

    // Optional answers supplied by a test. Left empty, a search finds nothing and a file command
    // succeeds.
    std::function<std::optional<SearchResult>(const QString &)> search;
    std::function<bool(const QStringList &, QString *)> fileCommand;
    // Called from within showError(), so a test can act while the failing command is still on the
    // call stack, as a user could with an open error box.
    std::function<void(const QString &)> onError;

    // The level folder's name and the current entry: "works/b.htm".
    QString current() const
    {
        // An empty level has PageCount() 0, so index 0 is already out of range and must not reach
        // at().
        if (levels.isEmpty() || levels.CurrentIndex() >= levels.PageCount())
            return QStringLiteral("<none>");
        // dirName() gives the last folder of the path, so the expected texts do not depend on
        // where the test's folder lies.
        return QDir(levels.topFolder()).dirName() + u'/' +
               levels.top().pages.at(levels.CurrentIndex());
    }

    void runDeferred()
    {
        // Work may queue more work; the loop goes on until nothing is left, so work that always
        // queues itself again would never end.
        while (!deferred.empty()) {
            // Taken out of the queue before it is called, so a nested runDeferred() does not run
            // it a second time.
            auto work = std::move(deferred.front());
            deferred.pop_front();
            work();
        }
    }

    // Hands out the stack itself, so changes made by a command are seen at once in levels and
    // current().
    navigation::LevelStack &levelStack() override { return levels; }
    QString worksFolder() const override { return works; }
    QString programFolder() const override { return program; }
    QString desktopPath() const override { return desktop; }
    int pageScore() const override { return score; }
    void setPageScore(int s) override { score = s; }
    int browseDepth() const override { return depth; }
    void setBrowseDepth(int d) override { depth = d; }
    QString lastNavigatedURL() const override { return lastUrl; }
    void setLastNavigatedURL(const QString &url) override { lastUrl = url; }
    int linkPageStep() const override { return step; }
    void setLinkPageStep(int s) override { step = s; }
    bool fullShow() const override { return full; }
    void setFullShow(bool on) override { full = on; }
    void setScrollHidden(bool hidden) override { scrollHidden = hidden; }
    QString currentPageURL() const override { return pageUrl; }

    void RebuildTags() override { log << QStringLiteral("tags"); }
    void ShowCurrentPage(bool navigate) override
    {
        // An index past the end goes back to the first page, for example after a switch to a
        // shorter level.
        if (levels.CurrentIndex() >= levels.PageCount())
            levels.SetCurrentIndex(0);
        // Without navigation the page stays, so the score, depth and step are kept and nothing is
        // added to shown.
        if (!navigate) {
            log << QStringLiteral("recolour");
            return;
        }
        // A newly shown page starts with fresh counters; a score set earlier in the same chain is
        // lost here.
        score = 0;
        depth = 0;
        step = 0;
        shown << current();
        log << u"show "_s + current();
    }
    void restoreHomeLayout() override { log << QStringLiteral("home layout"); }

    // Both panes report the same address; a test that needs another one sets location.
    QString locationURL(Browser) const override { return location; }
    int centrePaneHeight() const override { return centreHeight; }
    void setLowerPaneHeight(int h) override { lowerHeight = h; }
    void findInPane(Pane pane, const QString &text, const QString &fallback) override
    {
        // All three values go in with one arg() call, so a "%" and digit in the searched text stay
        // as they are.
        log << u"find %1 %2 | %3"_s.arg(paneName(pane), text, fallback);
    }
    void scrollPaneToTop(Pane pane) override { log << u"top "_s + paneName(pane); }
    void hidePageScrollBars() override { log << QStringLiteral("hide scroll bars"); }
    void loadLowerPane(const QString &address) override { log << u"lower "_s + address; }
    void forwardToLink(const QString &target, const QString &text) override
    {
        log << u"forward %1 as %2"_s.arg(target, text);
    }

    void setCaption(const QString &c) override { windowCaption = c; }
    QString caption() const override { return windowCaption; }
    void setHistoryPanelsActive(bool active) override { historyActive = active; }
    void setBackButton(const BackButton &b) override { backButton = b; }
    void setPlaybackButton(bool enabled, const QString &hint) override
    {
        playback = enabled;
        playbackHint = hint;
    }
    void setLookPanelActive(bool active) override { lookActive = active; }
    void focusCurrentTag() override { log << QStringLiteral("focus tag"); }

    void showError(const QString &message) override
    {
        // Recorded before the callback, which can therefore already read the message.
        errors << message;
        if (onError)
            onError(message);
    }
    void showNotice(const QString &message) override { notices << message; }
    // Nothing runs here: the work waits until the test calls runDeferred(), so the state before
    // and after it can be checked separately.
    void defer(std::function<void()> work) override { deferred.push_back(std::move(work)); }

    void PlayWaveLink(const QString &path) override { log << u"play "_s + path; }
    void openPlayer(const QString &path, const QString &c) override
    {
        log << u"player %1 as %2"_s.arg(path, c);
    }
    void openMicroWorldsProject(const QString &path) override { log << u"mwex "_s + path; }
    std::optional<SearchResult> runTitleSearch(const QString &word) override
    {
        log << u"search "_s + word;
        // Calling an empty std::function would throw, hence the test before the call.
        return search ? search(word) : std::nullopt;
    }
    bool runFileCommand(const QStringList &words, QString *error) override
    {
        // Joined with "|" so that the word boundaries show: COPY, a*b and c are logged as "file
        // COPY|a*b|c".
        log << u"file "_s + words.join(u'|');
        // The error pointer is passed on, so a test's answer can fill in the message for a
        // failure.
        return fileCommand ? fileCommand(words, error) : true;
    }
    // Logs the words and always reports success, leaving the error text untouched.
    bool runRecordCommand(const QStringList &words, QString *) override
    {
        log << u"record "_s + words.join(u'|');
        return true;
    }

private:
    static QString paneName(Pane pane) { return pane == Pane::Page ? u"page"_s : u"lower"_s; }
};

} // namespace norvix::commands::test
