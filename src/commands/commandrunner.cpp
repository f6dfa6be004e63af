// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandrunner.h"

#include "commands/commandsyntax.h"
#include "commands/linktarget.h"
#include "commands/pagedecoration.h"
#include "navigation/levelstack.h"
#include "platform/files.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// A page forwarding to a page that forwards again, and so on: enough for real books,
// and an end to a page that forwards to itself.
constexpr int maxForwards = 8;

// FindInPane() hands this to the host as the text to look for when the wanted one is not on the
// page.
const QString otherFeedback = u"【その他】"_s;

} // namespace

// True means the target was dealt with here as a sound, video, project or command chain; false is
// returned for an ordinary page.
bool CommandRunner::decideNavigation(Browser browser, const QString &target, bool asWritten)
{
    return handleNavigation(browser, SortNavigationTarget(target, m_host.worksFolder()), target,
                            asWritten);
}

bool CommandRunner::handleNavigation(Browser browser, const SortedTarget &sorted,
                                     const QString &target, bool asWritten)
{
    // Settled now and carried into the deferred work, because the browser may show another address
    // by the time that runs.
    const Sender sender = SenderOf(m_host.locationURL(browser), target);
    switch (sorted.kind) {
    case TargetKind::Sound:
        m_host.defer([this, path = sorted.path] { m_host.PlayWaveLink(path); });
        break;
    case TargetKind::Video:
        m_host.defer([this, sorted] { m_host.openPlayer(sorted.path, sorted.name); });
        break;
    case TargetKind::MicroWorlds:
        m_host.defer([this, sender, path = sorted.path] {
            if (sender == Sender::Web)
                m_host.showNotice(u"Web のページからはプログラムを起動できません"_s);
            else
                m_host.openMicroWorldsProject(path);
        });
        break;
    case TargetKind::Ordinary:
        // The same address reported twice in a row counts once. From depth 0, page A gives 1, A
        // again stays at 1, and B gives 2, which turns the history panels on.
        if (target != m_host.lastNavigatedURL())
            m_host.setBrowseDepth(m_host.browseDepth() + 1);
        m_host.setLastNavigatedURL(target);
        m_host.setHistoryPanelsActive(m_host.browseDepth() >= 2);
        return false;
    case TargetKind::Chain:
        m_host.setBrowseDepth(0);
        // A target taken as written cannot have lost a command, so the test is made for the others
        // alone.
        if (!asWritten && LostLeadingCommand(target)) {
            // Running the rest would run it without the command before it (another
            // learner, another file).
            m_host.defer([this, chain = sorted.chain] {
                m_host.showNotice(
                    u"リンクの最初のコマンドが「../」で失われたため、「%1」は実行しません"_s.arg(
                        chain.chopped(1)));
            });
            break;
        }
        m_host.defer([this, sender, chain = sorted.chain] { RunLinkCommands(chain, sender); });
        break;
    }
    return true;
}

// Goes back to the bottom level first, whatever the target is, and then treats it as a navigation
// of the cover.
bool CommandRunner::decideLowerPaneNavigation(const QString &target, bool asWritten)
{
    navigation::LevelStack &levels = m_host.levelStack();
    // Noted before the loop, which leaves a single level; afterwards nothing would tell whether
    // the tags are out of date.
    const bool popped = levels.levelCount() > 1;
    while (levels.levelCount() > 1)
        levels.PopLevel();
    const SortedTarget sorted = SortNavigationTarget(target, m_host.worksFolder());
    // A chain shows the page itself; otherwise the tags would still show a level that
    // is gone.
    if (popped && sorted.kind != TargetKind::Chain) {
        m_host.defer([this] {
            m_host.RebuildTags();
            m_host.ShowCurrentPage(false);
        });
    }
    return handleNavigation(Browser::Cover, sorted, target, asWritten);
}

bool CommandRunner::RunLinkCommands(const QString &chain, Sender sender)
{
    // A command can open a window, such as the title search, and another chain may arrive
    // meanwhile. It is refused, not queued, so two chains do not change the levels in turns.
    if (m_running) {
        m_host.showNotice(u"前のコマンドを実行中です"_s);
        return false;
    }
    const QStringList commands = SplitChain(chain);
    if (sender == Sender::Web) {
        const QString desktop = m_host.desktopPath();
        // The whole chain is checked before its first command runs, so a forbidden word at the end
        // does not leave the earlier ones already done.
        for (const QString &command : commands) {
            if (!AllowedFromWeb(command, desktop)) {
                m_host.showNotice(u"Web のページからは「%1」を実行できません"_s.arg(command));
                return false;
            }
        }
    }
    m_running = true;
    QString failed;
    QString error;
    const bool ok = runCommands(commands, &failed, &error);
    if (!ok)
        m_host.showError(u"コマンド「%1」を実行できませんでした。\n%2"_s.arg(failed, error));
    // Cleared after the error box is closed, so a chain arriving while it is open is still
    // refused.
    m_running = false;
    return ok;
}

// Stops at the first command that fails; what the earlier ones did stays done. The failed command
// and its error are handed back for the message.
bool CommandRunner::runCommands(const QStringList &commands, QString *failed, QString *error)
{
    for (QString command : commands) {
        // An empty command ends the chain successfully: the page scrolls to its top, the tags are
        // rebuilt, and whatever follows is not run.
        if (command.isEmpty()) {
            FindInPane(QString(), false);
            m_host.RebuildTags();
            m_host.ShowCurrentPage(false);
            return true;
        }
        if (command.startsWith(u'<') || command.startsWith(u'>')) {
            // Chosen with the score as it stands now, so a score change earlier in the chain
            // counts. An empty branch skips to the next command; it is tested here, after the
            // check above, so that it does not end the chain.
            command = ChooseBranch(command, m_host.pageScore());
            if (command.isEmpty())
                continue;
        }
        bool ok = true;
        // Also reached by a chosen branch, which may itself be a score change.
        if (command.startsWith(u'=') || command.startsWith(u'+') || command.startsWith(u'-')) {
            // Without a result the old score stays and the chain stops.
            const std::optional<int> score = ChangeScore(command, m_host.pageScore(), error);
            if (score)
                m_host.setPageScore(*score);
            ok = score.has_value();
        } else {
            ok = RunCommand(command, error);
        }
        if (!ok) {
            *failed = command;
            // After a branch, the command reported is the one chosen, not the whole branch.
            return false;
        }
    }
    return true;
}

namespace {

using enum CommandWord;

// RunCommand() uses the word's enum value as an index into the table, so an entry out of order
// would run another word's handler.
constexpr bool oneHandlerPerWord(const auto &handlers)
{
    for (std::size_t i = 0; i < std::size(handlers); ++i)
        if (handlers[i].word != CommandWord(i) || !handlers[i].run)
            return false;
    return true;
}

} // namespace

constexpr CommandRunner::WordHandler CommandRunner::s_handlers[] = {
    {Next,
     [](CommandRunner &r, const WordCall &) {
         navigation::LevelStack &levels = r.m_host.levelStack();
         // With 5 pages the last index is 4, and 4 < 4 fails, so going on from the last page
         // leaves the level.
         if (levels.CurrentIndex() < levels.PageCount() - 1) {
             levels.SetCurrentIndex(levels.CurrentIndex() + 1);
             r.m_host.ShowCurrentPage(true);
         } else {
             r.LeaveLevel();
         }
         return true;
     }},
    {Back,
     [](CommandRunner &r, const WordCall &) {
         navigation::LevelStack &levels = r.m_host.levelStack();
         // Going back from the first page, index 0, leaves the level as well.
         if (levels.CurrentIndex() >= 1) {
             levels.SetCurrentIndex(levels.CurrentIndex() - 1);
             r.m_host.ShowCurrentPage(true);
         } else {
             r.LeaveLevel();
         }
         return true;
     }},
    {Top,
     [](CommandRunner &r, const WordCall &) {
         r.LeaveLevel();
         return true;
     }},
    {Home, [](CommandRunner &r, const WordCall &c) { return r.RestartFromHome(c.error); }},
    {Go, [](CommandRunner &r, const WordCall &c) { return r.goTo(c.words, false, c.error); }},
    {Gosub, [](CommandRunner &r, const WordCall &c) { return r.goTo(c.words, true, c.error); }},
    {Return,
     [](CommandRunner &r, const WordCall &) {
         // Does the same as LeaveLevel() except that it leaves FullShow alone.
         r.m_host.levelStack().PopLevel();
         r.m_host.RebuildTags();
         r.m_host.ShowCurrentPage(true);
         return true;
     }},
    {Look,
     [](CommandRunner &r, const WordCall &c) {
         // A missing word is passed on as an empty text. A cancelled search is no failure, so the
         // chain goes on.
         r.lookUp(c.words.value(1));
         return true;
     }},
    {Dir, [](CommandRunner &r, const WordCall &c) { return r.descend(c.words.value(1), c.error); }},
    {Wav, [](CommandRunner &r, const WordCall &c) { return r.m_host.runFileCommand(c.words, c.error); }},
    {Paint, [](CommandRunner &r, const WordCall &c) { return r.m_host.runFileCommand(c.words, c.error); }},
    {OpenFolder, [](CommandRunner &r, const WordCall &c) { return r.m_host.runFileCommand(c.words, c.error); }},
    // SAVE, COPY and JS without both their words only read the level again.
    {Save,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_host.runFileCommand(c.words, c.error);
     }},
    {Copy,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_host.runFileCommand(c.words, c.error);
     }},
    {Js,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_host.runRecordCommand(c.words, c.error);
     }},
    {HisJs, [](CommandRunner &r, const WordCall &c) { return r.m_host.runRecordCommand(c.words, c.error); }},
    {His, [](CommandRunner &r, const WordCall &c) { return r.m_host.runRecordCommand(c.words, c.error); }},
    {Program, [](CommandRunner &r, const WordCall &c) { return r.m_host.runFileCommand(c.words, c.error); }},
    {Search,
     [](CommandRunner &r, const WordCall &c) {
         // Takes the whole command, not the split words. A text that is not found does not stop
         // the chain.
         r.FindInPane(SearchText(c.command), true);
         return true;
     }},
};

bool CommandRunner::RunCommand(const QString &command, QString *error)
{
    static_assert(oneHandlerPerWord(s_handlers),
                  "every command word needs its handler, in CommandWord's order");
    const QStringList words = SplitCommandWords(command, m_host.desktopPath());
    const WordCall call{command, words, error};
    return s_handlers[std::size_t(RecogniseCommand(words.value(0)))].run(*this, call);
}

// With sub the page opens on a new level, so that RETURN comes back; without it the current level
// moves to the page.
bool CommandRunner::goTo(const QStringList &words, bool sub, QString *error)
{
    navigation::LevelStack &levels = m_host.levelStack();
    // A level without pages needs no page name: the command then just shows the current page.
    if (levels.PageCount() > 0) {
        if (words.size() < 2) {
            if (error)
                *error = u"%1 にページ名がありません"_s.arg(words.value(0));
            return false;
        }
        // A name that matches no page is not an error: the current page is shown again and the
        // chain goes on.
        const int i = int(FirstGoMatch(levels.top().pages, words.at(1)));
        if (i >= 0 && sub) {
            // The copy has the same pages, and the level below keeps its own index. A GOSUB from
            // page 2 to page 5 puts 5 on top, and popping it brings 2 back.
            navigation::Level copy = levels.top();
            copy.index = i;
            levels.PushLevel(std::move(copy));
            m_host.RebuildTags();
        } else if (i >= 0) {
            levels.SetCurrentIndex(i);
        }
    }
    m_host.ShowCurrentPage(true);
    return true;
}

bool CommandRunner::descend(const QString &folder, QString *error)
{
    navigation::LevelStack &levels = m_host.levelStack();
    m_host.setBrowseDepth(0);
    // Moves the level below before the new one is loaded, so coming back resumes there: index 3
    // with a step of 1 becomes 4. The step must be read before ShowCurrentPage(true) resets it.
    levels.SetCurrentIndex(levels.CurrentIndex() + m_host.linkPageStep());
    const QString path = ResolveCurrentFolder(folder, m_host.programFolder(), levels.topFolder());
    if (!levels.LoadLevel(path, 0, true, error))
        return false;
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
    return true;
}

// Reads the current folder again and keeps the index, so the learner stays at the same place in
// the list.
bool CommandRunner::reloadLevel(QString *error)
{
    navigation::LevelStack &levels = m_host.levelStack();
    if (!levels.LoadLevel(levels.topFolder(), levels.CurrentIndex(), false, error))
        return false;
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
    return true;
}

void CommandRunner::lookUp(const QString &word)
{
    const std::optional<SearchResult> result = m_host.runTitleSearch(word);
    // No result leaves the levels and the page as they were.
    if (!result)
        return;
    navigation::Level level;
    level.pages = result->paths;
    level.titles = result->titles;
    // The result's paths are relative to the works folder, which the host gives without its
    // trailing slash.
    level.folder = m_host.worksFolder() + u'/';
    m_host.levelStack().PushLevel(std::move(level));
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
}

// A leading "_" means the lower pane, and a digit from 1 to 9 after it sets its height in tenths.
// With a centre 600 high, "_5abc" gives 300 and looks for "abc"; "_abc" takes 3 tenths, 180. A 0
// is not a height and stays part of the text.
void CommandRunner::FindInPane(const QString &text, bool find)
{
    QString t = text;
    Pane pane = Pane::Page;
    if (t.startsWith(u'_')) {
        t.remove(0, 1);
        int tenths = 3;
        if (!t.isEmpty() && t.front() >= u'1' && t.front() <= u'9') {
            tenths = t.front().unicode() - u'0';
            t.remove(0, 1);
        }
        // Multiplied before dividing, since 3 / 10 alone would be 0 in whole numbers.
        m_host.setLowerPaneHeight(tenths * m_host.centrePaneHeight() / 10);
        pane = Pane::Lower;
    }
    if (find)
        m_host.findInPane(pane, t, otherFeedback);
    else
        m_host.scrollPaneToTop(pane);
}

// The level is popped before the tags and the page are drawn, as both show the top of the stack.
void CommandRunner::LeaveLevel()
{
    m_host.setFullShow(true);
    m_host.levelStack().PopLevel();
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
}

bool CommandRunner::RestartFromHome(QString *error)
{
    navigation::LevelStack &levels = m_host.levelStack();
    m_host.setFullShow(true);
    // Without the works folder the old levels stay: a stack without any level would
    // leave nothing to show.
    const navigation::LevelStack kept = levels;
    levels.Clear();
    m_host.restoreHomeLayout();
    if (!levels.LoadLevel(m_host.worksFolder(), 0, true, error)) {
        levels = kept;
        return false;
    }
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
    // Set after ShowCurrentPage(true), which resets the depth. Counting the home page's own
    // navigation then brings -1 to 0.
    m_host.setBrowseDepth(-1);
    return true;
}

// Returns false for an address with a "$" and for the one load that arrives while FullShow is off.
bool CommandRunner::pageLoaded(const QString &address)
{
    m_host.setCaption(address);
    // Must be set before UpdatePlaybackButton(), which finds the recording through it.
    m_shownPage = address;
    UpdatePlaybackButton();
    m_host.setBackButton(BackButtonLabel(m_host.levelStack()));
    // Turning FullShow back on limits the exception to this single load.
    if (!m_host.fullShow()) {
        m_host.setFullShow(true);
        return false;
    }
    return !address.contains(u'$');
}

void CommandRunner::ExaminePage(const QString &address, const QString &bodyHtml)
{
    // Undoes the hiding left by an earlier quiz page.
    m_host.setScrollHidden(false);
    if (IsQuizPage(bodyHtml)) {
        // The depth goes from 0 to -1 below, and counting the lower pane's navigation makes it 0
        // again, so a quiz page does not light the history panels by itself.
        m_host.setBrowseDepth(0);
        if (!KeepsScrollBars(bodyHtml)) {
            m_host.setScrollHidden(true);
            m_host.hidePageScrollBars();
        }
        m_host.loadLowerPane(m_host.currentPageURL());
        // The lower pane's own navigation is counted again as it passes BeforeNavigate2.
        m_host.setBrowseDepth(m_host.browseDepth() - 1);
    }
    const QString html = ReplaceFirstAmp(bodyHtml);
    m_host.setCaption(address);
    ApplyLinkPage(html, address);
}

// A page with one link runs its command chain or forwards to its target; a page with several
// becomes a new level with the links as its pages.
void CommandRunner::ApplyLinkPage(const QString &bodyHtml, const QString &address)
{
    const LinkPage page = ParseLinkPage(bodyHtml, address);
    if (!page.isLinkPage)
        return;
    m_host.setBrowseDepth(0);
    if (page.count == 1) {
        // Read before it is set to 1: a step that is already 1 means the page before this one
        // forwarded too, with no reset in between.
        const bool forwarded = m_host.linkPageStep() == 1;
        m_host.setLinkPageStep(1);
        if (IsCommandTarget(page.lastTarget)) {
            // The chain starts after the first "$" and gets a closing comma: "x/$NEXT" becomes
            // "NEXT,".
            QString chain = page.lastTarget + u',';
            chain.remove(0, chain.indexOf(u'$') + 1);
            m_host.defer(
                [this, chain, sender = SenderOf(address)] { RunLinkCommands(chain, sender); });
            return;
        }
        // Counts forwards in an unbroken row. The first gives 1, the eighth is still followed, and
        // the ninth stops on the page it has reached.
        m_forwardHops = forwarded ? m_forwardHops + 1 : 1;
        if (m_forwardHops > maxForwards)
            return;
        m_host.forwardToLink(page.lastTarget, page.lastText);
        return;
    }
    if (page.count < 2 || page.targets.isEmpty())
        return;
    navigation::LevelStack &levels = m_host.levelStack();
    navigation::Level level;
    level.pages = page.targets;
    level.titles = page.texts;
    // The new level keeps the folder of the level it came from, so it must be read before the
    // push.
    level.folder = levels.topFolder();
    // Still the level below: coming back from the new level resumes after this page.
    levels.SetCurrentIndex(levels.CurrentIndex() + 1);
    levels.PushLevel(std::move(level));
    m_host.RebuildTags();
    m_host.ShowCurrentPage(true);
}

void CommandRunner::pageDownloadFinished()
{
    // The caption holds the page's address, set by pageLoaded() and ExaminePage(), so this tells a
    // local page.
    m_host.setLookPanelActive(m_host.caption().contains(u"file://"_s));
    m_host.focusCurrentTag();
}

QString CommandRunner::ShownPageRecording() const
{
    // Until a first page has loaded, the browser's own address is used.
    const QString page = m_shownPage.isEmpty() ? m_host.locationURL(Browser::Page) : m_shownPage;
    // The first name that holds a recording, so that playing, deleting and recording over it
    // take the one there; else where a new one goes.
    const QStringList names = RecordingPaths(page, m_host.levelStack().topFolder());
    for (const QString &name : names) {
        const QString path = platform::resolveIgnoringCase(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    // The last name is where a new recording goes, so the list must hold at least one.
    return platform::resolveIgnoringCase(names.last());
}

// Looks at the disk at this moment and does not watch it, so it has to be called again after a
// recording is made or deleted.
void CommandRunner::UpdatePlaybackButton()
{
    const QString path = ShownPageRecording();
    const bool exists = QFileInfo(path).isFile();
    m_host.setPlaybackButton(exists, exists ? u"左：再生／右：消去"_s : u"録音した音の再生"_s);
}

} // namespace norvix::commands
