// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindowcommands.h"

#include "app/commandbar.h"
#include "app/coverpane.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "app/tagcolumn.h"
#include "app/windowparts.h"
#include "navigation/levelstack.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Carries out what the link commands ask of the main window. A request goes to the window's shared
// state, to one of its panes or to a function hook that is filled from elsewhere. The plain state
// setters store a value and redraw nothing by themselves, so a show, rebuild or layout call has to
// follow where the change should be seen. Hooks are tested before use, and a command whose hook is
// empty ends without an error. Of the two views in the page pane, pagePaneView picks the lower one
// for every pane value except Page.
PagePane::View pagePaneView(commands::Pane pane)
{
    return pane == commands::Pane::Page ? PagePane::View::Page : PagePane::View::Lower;
}

} // namespace

MainWindowCommands::MainWindowCommands(WindowParts &window) : m_window(window) {}

MainWindowCommands::~MainWindowCommands() = default;

navigation::LevelStack &MainWindowCommands::levelStack()
{
    // Hands out the live stack, not a copy: what a command does to it is at once the window's own
    // level state.
    return m_window.state().levels;
}

QString MainWindowCommands::worksFolder() const
{
    return m_window.state().WorksFolder;
}

QString MainWindowCommands::programFolder() const
{
    return m_window.startup().programFolder;
}

QString MainWindowCommands::desktopPath() const
{
    // Qt returns an empty string when the system cannot name a desktop folder, so callers must be
    // ready for that.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

int MainWindowCommands::pageScore() const
{
    return m_window.state().PageScore;
}

void MainWindowCommands::setPageScore(int score)
{
    m_window.state().PageScore = score;
}

int MainWindowCommands::browseDepth() const
{
    return m_window.state().BrowseDepth;
}

void MainWindowCommands::setBrowseDepth(int depth)
{
    m_window.state().BrowseDepth = depth;
}

QString MainWindowCommands::lastNavigatedURL() const
{
    return m_window.state().LastNavigatedURL;
}

void MainWindowCommands::setLastNavigatedURL(const QString &url)
{
    m_window.state().LastNavigatedURL = url;
}

int MainWindowCommands::linkPageStep() const
{
    return m_window.state().LinkPageStep;
}

void MainWindowCommands::setLinkPageStep(int step)
{
    m_window.state().LinkPageStep = step;
}

bool MainWindowCommands::fullShow() const
{
    return m_window.state().FullShow;
}

void MainWindowCommands::setFullShow(bool on)
{
    // Only the flag changes here; the page on screen stays as it is until it is shown again.
    m_window.state().FullShow = on;
}

void MainWindowCommands::setScrollHidden(bool hidden)
{
    m_window.state().ScrollHidden = hidden;
}

QString MainWindowCommands::currentPageURL() const
{
    return m_window.state().CurrentPageURL;
}

void MainWindowCommands::RebuildTags()
{
    m_window.RebuildTags();
}

void MainWindowCommands::ShowCurrentPage(bool navigate)
{
    m_window.ShowCurrentPage(navigate);
}

void MainWindowCommands::restoreHomeLayout()
{
    m_window.restoreHomeLayout();
}

QString MainWindowCommands::locationURL(commands::Browser browser) const
{
    PagePane &page = m_window.pagePane();
    // The cover is the fallback: any browser value other than Page or Lower gets the cover pane's
    // address.
    return browser == commands::Browser::Page    ? page.pageAddress()
           : browser == commands::Browser::Lower ? page.lowerAddress()
                                                 : m_window.coverPane().coverAddress();
}

int MainWindowCommands::centrePaneHeight() const
{
    return m_window.pagePane().height();
}

void MainWindowCommands::setLowerPaneHeight(int height)
{
    // The height is both remembered in the state and applied to the pane. Leaving out either would
    // let the stored figure and the visible layout drift apart.
    m_window.state().LowerPaneHeight = height;
    m_window.setLowerPaneHeight(height);
}

void MainWindowCommands::findInPane(commands::Pane pane, const QString &text,
                                    const QString &fallback)
{
    m_window.pagePane().findInView(pagePaneView(pane), text, fallback);
}

void MainWindowCommands::scrollPaneToTop(commands::Pane pane)
{
    m_window.pagePane().scrollToTop(pagePaneView(pane));
}

void MainWindowCommands::hidePageScrollBars()
{
    m_window.pagePane().hidePageScrollBars();
}

void MainWindowCommands::loadLowerPane(const QString &address)
{
    m_window.pagePane().loadLower(address);
}

// Follows a link inside the current level: no level is pushed, and the tag that is current now
// takes the link's text as its caption.
void MainWindowCommands::forwardToLink(const QString &target, const QString &text)
{
    m_window.tagColumn().setTagCaption(levelStack().CurrentIndex(), text);
    // Set before showPage, so that code asking for the current address while the page loads
    // already finds the new target.
    m_window.state().CurrentPageURL = target;
    m_window.pagePane().showPage(target);
    m_window.setCaption(target);
}

void MainWindowCommands::setCaption(const QString &caption)
{
    m_window.setCaption(caption);
}

QString MainWindowCommands::caption() const
{
    return m_window.caption();
}

void MainWindowCommands::setHistoryPanelsActive(bool active)
{
    m_window.pagePane().commandBar().setHistoryActive(active);
}

void MainWindowCommands::setBackButton(const commands::BackButton &button)
{
    // The tag column takes a yes or no for the glyph: UpArrow gives true, any other glyph gives
    // false.
    m_window.tagColumn().setBackButton(button.glyph == commands::BackButton::Glyph::UpArrow,
                                       button.caption, button.hint);
}

void MainWindowCommands::setPlaybackButton(bool enabled, const QString &hint)
{
    m_window.coverPane().setPlayback(enabled, hint);
}

void MainWindowCommands::setLookPanelActive(bool active)
{
    m_window.pagePane().commandBar().setLookActive(active);
}

void MainWindowCommands::focusCurrentTag()
{
    // With no tags there is nothing to focus, and the current index would point at no button.
    if (m_window.tagColumn().tagCount() > 0)
        m_window.tagColumn().focusTag(levelStack().CurrentIndex());
}

void MainWindowCommands::showError(const QString &message)
{
    // The box is modal: the call returns only after the user has closed it.
    QMessageBox::critical(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                          message);
}

void MainWindowCommands::showNotice(const QString &message)
{
    m_window.ShowMessage(message);
}

void MainWindowCommands::defer(std::function<void()> work)
{
    // A zero timer runs the work once control is back in the event loop, after the calling handler
    // has finished. The window is the timer's context, so work still waiting when the window is
    // destroyed is dropped.
    QTimer::singleShot(0, &m_window.dialogParent(), std::move(work));
}

void MainWindowCommands::PlayWaveLink(const QString &path)
{
    // Calling an empty std::function throws, hence the test of the hook; an empty path is dropped
    // here as well.
    if (playSound && !path.isEmpty())
        playSound(path);
}

void MainWindowCommands::openPlayer(const QString &path, const QString &caption)
{
    if (videoPlayer)
        videoPlayer(path, caption);
}

void MainWindowCommands::openMicroWorldsProject(const QString &path)
{
    if (microWorldsProject)
        microWorldsProject(path);
}

std::optional<commands::SearchResult> MainWindowCommands::runTitleSearch(const QString &word)
{
    // Without a search hook the answer is nullopt, the same type of answer the hook itself can
    // give.
    return titleSearch ? titleSearch(word) : std::nullopt;
}

bool MainWindowCommands::runFileCommand(const QStringList &words, QString *error)
{
    // Stored before the hook is looked at, so the state holds the latest command words even when
    // no hook is set or the command fails.
    m_window.state().CommandList = words;
    // An empty hook counts as success: the result is true and error is left untouched.
    return fileCommands ? fileCommands(words, error) : true;
}

bool MainWindowCommands::runRecordCommand(const QStringList &words, QString *error)
{
    // File and record commands share this one list, so each run replaces the words of the one
    // before, whichever kind it was.
    m_window.state().CommandList = words;
    return recordCommands ? recordCommands(words, error) : true;
}

} // namespace norvix::app
