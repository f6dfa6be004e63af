// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace norvix::navigation {
class LevelStack;
}

namespace norvix::commands {

// The two centre browsers a text search can work in: WebBrowser1 and WebBrowser2.
enum class Pane { Page, Lower };

// The browsers whose navigations are sorted: the page, the lower pane and the cover.
enum class Browser { Page, Lower, Cover };

// Who sent a command chain. Only local (file:) pages may use the words that start
// programs, write files or change the learner's record.
enum class Sender { Local, Web };

// The "はじめ" button above the tag pane.
struct BackButton
{
    enum class Glyph { UpArrow, ReturnArrow };
    Glyph glyph = Glyph::UpArrow;
    QString caption;
    QString hint;
    bool operator==(const BackButton &) const = default;
};

// The result of a title search run from LOOK: paths relative to the works folder and
// their titles, line for line.
struct SearchResult
{
    QStringList paths;
    QStringList titles;
};

// What the link commands need from the main window. MainWindowCommands implements it;
// tests use a fake. Every method runs on the user-interface thread.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    // Shared state.
    virtual navigation::LevelStack &levelStack() = 0;
    virtual QString worksFolder() const = 0;   // without trailing "/"
    virtual QString programFolder() const = 0; // with trailing "/"
    virtual QString desktopPath() const = 0;   // without trailing "/"
    virtual int pageScore() const = 0;
    virtual void setPageScore(int score) = 0;
    virtual int browseDepth() const = 0;
    virtual void setBrowseDepth(int depth) = 0;
    virtual QString lastNavigatedURL() const = 0;
    virtual void setLastNavigatedURL(const QString &url) = 0;
    virtual int linkPageStep() const = 0;
    virtual void setLinkPageStep(int step) = 0;
    virtual bool fullShow() const = 0;
    virtual void setFullShow(bool on) = 0;
    virtual void setScrollHidden(bool hidden) = 0;
    virtual QString currentPageURL() const = 0;

    // The hub: tags and the page shown. ShowCurrentPage(true) resets PageScore,
    // BrowseDepth and LinkPageStep.
    virtual void RebuildTags() = 0;
    virtual void ShowCurrentPage(bool navigate) = 0;
    // The window size of a fresh start and the browsers instead of the captured picture
    // (the parts of the home restart that are only about the window).
    virtual void restoreHomeLayout() = 0;

    // Browsers.
    virtual QString locationURL(Browser browser) const = 0;
    virtual int centrePaneHeight() const = 0;
    // LowerPaneHeight and the height of WebBrowser2.
    virtual void setLowerPaneHeight(int height) = 0;
    // Finds text in the pane, selects and shows it; when it is missing the same with
    // fallback; when both are missing scrolls to the end of the page.
    virtual void findInPane(Pane pane, const QString &text, const QString &fallback) = 0;
    virtual void scrollPaneToTop(Pane pane) = 0;
    virtual void hidePageScrollBars() = 0;
    virtual void loadLowerPane(const QString &address) = 0;
    // A link page with one ordinary link: the current tag takes the link's text and
    // WebBrowser1 shows the target (CurrentPageURL and caption follow).
    virtual void forwardToLink(const QString &target, const QString &text) = 0;

    // Window decoration.
    virtual void setCaption(const QString &caption) = 0;
    virtual QString caption() const = 0;
    // The footer's back, refresh and forward panels: black when meaningful, else silver.
    virtual void setHistoryPanelsActive(bool active) = 0;
    virtual void setBackButton(const BackButton &button) = 0;
    virtual void setPlaybackButton(bool enabled, const QString &hint) = 0;
    virtual void setLookPanelActive(bool active) = 0;
    virtual void focusCurrentTag() = 0;

    // The user.
    virtual void showError(const QString &message) = 0;  // a message box
    virtual void showNotice(const QString &message) = 0; // a refusal, until clicked away

    // Runs work from the event loop, after the engine callback that asked for it.
    virtual void defer(std::function<void()> work) = 0;

    // Other subsystems.
    virtual void PlayWaveLink(const QString &path) = 0;
    virtual void openPlayer(const QString &path, const QString &caption) = 0;
    virtual void openMicroWorldsProject(const QString &path) = 0;
    // The search window as a title search on word; a result only when closed with OK.
    virtual std::optional<SearchResult> runTitleSearch(const QString &word) = 0;
    // WAV, PAINT, dir, SAVE, COPY and program starts; words as split, DESKTOP replaced.
    virtual bool runFileCommand(const QStringList &words, QString *error) = 0;
    // JS, HISJS and HIS.
    virtual bool runRecordCommand(const QStringList &words, QString *error) = 0;
};

} // namespace norvix::commands
