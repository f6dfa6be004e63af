// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/commandhost.h"

namespace norvix::app {

// Declares the adapter through which the link commands reach the main window without knowing its
// widgets. The commands call the CommandHost overrides, which work on the WindowParts reference
// given at construction. File, record, search, project and media requests are passed on to public
// function members, which are assigned after construction and may be replaced or left empty. The
// adapter keeps no page or level state of its own, so a getter reflects what the window holds at
// that moment.
class WindowParts;

// The main window as the link commands see it.
class MainWindowCommands final : public commands::CommandHost
{
public:
    // The window is kept by reference and must outlive this object.
    explicit MainWindowCommands(WindowParts &window);
    ~MainWindowCommands() override;

    // Filled by the file and program commands (MainWindowFiles) and by the learner
    // record (connectLearnerRecords); until then such commands do nothing.
    std::function<bool(const QStringList &, QString *)> fileCommands;
    // Gets the command words and a place for the error text; runRecordCommand hands its result
    // back unchanged.
    std::function<bool(const QStringList &, QString *)> recordCommands;
    // Gets the word to search for; nullopt stands for no result.
    std::function<std::optional<commands::SearchResult>(const QString &)> titleSearch;
    // MicroWorlds EX on a linked project.
    std::function<void(const QString &)> microWorldsProject;
    // Filled by the main window's media: sound links and video links.
    std::function<void(const QString &)> playSound;
    // The arguments are the path, then the caption, in the same order as openPlayer.
    std::function<void(const QString &, const QString &)> videoPlayer;

    navigation::LevelStack &levelStack() override;
    QString worksFolder() const override;
    QString programFolder() const override;
    QString desktopPath() const override;
    int pageScore() const override;
    void setPageScore(int score) override;
    int browseDepth() const override;
    void setBrowseDepth(int depth) override;
    QString lastNavigatedURL() const override;
    void setLastNavigatedURL(const QString &url) override;
    int linkPageStep() const override;
    void setLinkPageStep(int step) override;
    bool fullShow() const override;
    void setFullShow(bool on) override;
    void setScrollHidden(bool hidden) override;
    QString currentPageURL() const override;

    void RebuildTags() override;
    void ShowCurrentPage(bool navigate) override;
    void restoreHomeLayout() override;

    QString locationURL(commands::Browser browser) const override;
    int centrePaneHeight() const override;
    void setLowerPaneHeight(int height) override;
    void findInPane(commands::Pane pane, const QString &text, const QString &fallback) override;
    void scrollPaneToTop(commands::Pane pane) override;
    void hidePageScrollBars() override;
    void loadLowerPane(const QString &address) override;
    // Replaces the shown page and the current tag's caption, and leaves the level stack's depth
    // alone.
    void forwardToLink(const QString &target, const QString &text) override;

    void setCaption(const QString &caption) override;
    QString caption() const override;
    void setHistoryPanelsActive(bool active) override;
    void setBackButton(const commands::BackButton &button) override;
    void setPlaybackButton(bool enabled, const QString &hint) override;
    void setLookPanelActive(bool active) override;
    void focusCurrentTag() override;

    void showError(const QString &message) override;
    void showNotice(const QString &message) override;
    // The work runs after the caller has returned, so it must not hold references to the caller's
    // locals.
    void defer(std::function<void()> work) override;

    void PlayWaveLink(const QString &path) override;
    void openPlayer(const QString &path, const QString &caption) override;
    void openMicroWorldsProject(const QString &path) override;
    std::optional<commands::SearchResult> runTitleSearch(const QString &word) override;
    bool runFileCommand(const QStringList &words, QString *error) override;
    // False means failure, with the reason left to the hook to write into error.
    bool runRecordCommand(const QStringList &words, QString *error) override;

private:
    WindowParts &m_window;
};

} // namespace norvix::app
