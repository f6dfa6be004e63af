// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/commandrunner.h"

#include "commands/commandsyntax.h"
#include "commands/linktarget.h"
#include "commands/pagedecoration.h"
#include "navigation/levelstack.h"
#include "platform/files.h"
#include "session/booksession.h"
#include "session/sessionview.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::session {

using namespace commands;

namespace {

// A page forwarding to a page that forwards again, and so on: enough for real books,
// and an end to a page that forwards to itself.
constexpr int maxForwards = 8;

const QString otherFeedback = u"【その他】"_s; // notr: the heading pages write

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandRunner", text);
}

} // namespace

// True means the target is dealt with here and the pane must not load it; false lets the pane
// navigate as usual.
bool CommandRunner::decideNavigation(Pane pane, const QString &target, bool asWritten)
{
    return handleNavigation(pane, SortNavigationTarget(target, m_session.worksFolder()), target,
                            asWritten);
}

// Decides at once but leaves media and commands to m_view.defer, so the pane gets its answer
// first. The deferred lambdas capture copies, because sorted and target belong to the caller.
bool CommandRunner::handleNavigation(Pane pane, const SortedTarget &sorted, const QString &target,
                                     bool asWritten)
{
    const ViewFacts facts = m_view.facts();
    // The sender is judged by the page in the pane the link came from, not by the main page, since
    // the lower pane or cover may show something of another origin.
    const QString from = pane == Pane::Page    ? facts.pageAddress
                         : pane == Pane::Lower ? facts.lowerAddress
                                               : facts.coverAddress;
    const Sender sender = SenderOf(from, target);
    Counters &counters = m_session.counters();
    switch (sorted.kind) {
    case TargetKind::Sound:
        m_view.defer([this, path = sorted.path] {
            // An empty path plays nothing, yet the navigation still counts as handled.
            if (!path.isEmpty())
                m_view.openMedia(MediaKind::Sound, path, QString());
        });
        break;
    case TargetKind::Video:
        m_view.defer(
            [this, sorted] { m_view.openMedia(MediaKind::Video, sorted.path, sorted.name); });
        break;
    case TargetKind::MicroWorlds:
        m_view.defer([this, sender, path = sorted.path] {
            if (sender == Sender::Web)
                m_view.showNotice(tr("Web のページからはプログラムを起動できません"));
            else
                m_view.openMedia(MediaKind::MicroWorlds, path, QString());
        });
        break;
    case TargetKind::Ordinary: {
        // The same address twice in a row counts once: A, A, B gives depths 1, 1, 2, and the
        // history button becomes active at 2.
        if (target != counters.lastNavigatedURL)
            ++counters.browseDepth;
        counters.lastNavigatedURL = target;
        ControlChange change;
        change.historyActive = counters.browseDepth >= 2;
        m_view.updateControls(change);
        return false;
    }
    case TargetKind::Chain:
        // A command leads back to the book's own pages, so the count of followed links starts
        // over.
        counters.browseDepth = 0;
        if (!asWritten && LostLeadingCommand(target)) {
            // Running the rest would run it without the command before it (another
            // learner, another file).
            m_view.defer([this, chain = sorted.chain] {
                m_view.showNotice(
                    tr("リンクの最初のコマンドが「../」で失われたため、「%1」は実行しません")
                        .arg(chain.chopped(1)));
            });
            break;
        }
        m_view.defer([this, sender, chain = sorted.chain] { RunLinkCommands(chain, sender); });
        break;
    }
    return true;
}

// A link on the cover starts from the first level, so every level above it is dropped before the
// target is handled.
bool CommandRunner::decideCoverNavigation(const QString &target, bool asWritten)
{
    navigation::LevelStack &levels = m_session.levels();
    // Remembered before the loop, because afterwards the level count no longer tells whether
    // anything was dropped.
    const bool popped = levels.levelCount() > 1;
    while (levels.levelCount() > 1)
        levels.PopLevel();
    const SortedTarget sorted = SortNavigationTarget(target, m_session.worksFolder());
    // A chain shows the page itself; otherwise the tags would still show a level that
    // is gone.
    if (popped && sorted.kind != TargetKind::Chain) {
        // Queued ahead of whatever handleNavigation defers. ShowCurrentPage(false) only recolours
        // the tags, so it doesn't navigate away from the target being opened.
        m_view.defer([this] {
            m_session.RebuildTags();
            m_session.ShowCurrentPage(false);
        });
    }
    return handleNavigation(Pane::Cover, sorted, target, asWritten);
}

bool CommandRunner::RunLinkCommands(const QString &chain, Sender sender)
{
    // One chain at a time: a handler may open a dialog in the view, and a link followed meanwhile
    // would change the level stack under the running chain. The refusal leaves m_running alone, as
    // it belongs to the outer call.
    if (m_running) {
        m_view.showNotice(tr("前のコマンドを実行中です"));
        return false;
    }
    const QStringList commands = SplitChain(chain);
    // The whole chain is checked before its first command runs. If the third of three commands is
    // forbidden, the first two don't run either, so a web page can't leave a chain half done.
    if (sender == Sender::Web) {
        const QString &desktop = m_session.desktopFolder();
        for (const QString &command : commands) {
            if (!AllowedFromWeb(command, desktop)) {
                m_view.showNotice(tr("Web のページからは「%1」を実行できません").arg(command));
                return false;
            }
        }
    }
    m_running = true;
    QString failed;
    QString error;
    const bool ok = runCommands(commands, &failed, &error);
    if (!ok)
        m_view.showError(tr("コマンド「%1」を実行できませんでした。\n%2").arg(failed, error));
    // Cleared only after the error has been shown, so a link followed while the message is up is
    // still refused.
    m_running = false;
    return ok;
}

bool CommandRunner::runCommands(const QStringList &commands, QString *failed, QString *error)
{
    // Taken by value because a branch replaces the command with the one it chooses.
    for (QString command : commands) {
        // An empty command ends the chain: the pane is reset without a search, the tags are
        // recoloured, and commands after it are not run.
        if (command.isEmpty()) {
            FindInPane(QString(), false);
            m_session.RebuildTags();
            m_session.ShowCurrentPage(false);
            return true;
        }
        // A branch compares with the current quiz score. Showing a page by navigation sets that
        // score to 0, so a branch placed after such a command in the same chain no longer sees the
        // old score.
        if (command.startsWith(u'<') || command.startsWith(u'>')) {
            command = ChooseBranch(command, m_session.counters().pageScore);
            // No command was chosen for this score; the chain goes on with the next one.
            if (command.isEmpty())
                continue;
        }
        bool ok = true;
        // Comes after the branch step, so a branch may itself choose a score change. The score is
        // written only when the change could be read, and otherwise keeps its value.
        if (command.startsWith(u'=') || command.startsWith(u'+') || command.startsWith(u'-')) {
            int &pageScore = m_session.counters().pageScore;
            const std::optional<int> score = ChangeScore(command, pageScore, error);
            if (score)
                pageScore = *score;
            ok = score.has_value();
        } else {
            ok = RunCommand(command, error);
        }
        if (!ok) {
            *failed = command;
            return false;
        }
    }
    return true;
}

namespace {

using enum CommandWord;

// RunCommand uses the word's number as an index into the table, so entry i must belong to word i.
// Being constexpr, a swapped or empty entry stops the build instead of running the wrong command.
constexpr bool oneHandlerPerWord(const auto &handlers)
{
    for (std::size_t i = 0; i < std::size(handlers); ++i)
        if (handlers[i].word != CommandWord(i) || !handlers[i].run)
            return false;
    return true;
}

} // namespace

// Handlers in the order of CommandWord. Each returns false only on failure, with the reason in
// c.error, and that ends the chain. A new word needs its entry at the same position as in the
// enum.
constexpr CommandRunner::WordHandler CommandRunner::s_handlers[] = {
    {Next,
     [](CommandRunner &r, const WordCall &) {
         navigation::LevelStack &levels = r.m_session.levels();
         // On the last page NEXT leaves the level: with 3 pages, index 1 moves to 2, and index 2
         // goes back to the level below.
         if (levels.CurrentIndex() < levels.PageCount() - 1) {
             levels.SetCurrentIndex(levels.CurrentIndex() + 1);
             r.m_session.ShowCurrentPage(true);
         } else {
             r.LeaveLevel();
         }
         return true;
     }},
    {Back,
     [](CommandRunner &r, const WordCall &) {
         navigation::LevelStack &levels = r.m_session.levels();
         // The mirror of NEXT: index 0 has no page before it, so the level is left.
         if (levels.CurrentIndex() >= 1) {
             levels.SetCurrentIndex(levels.CurrentIndex() - 1);
             r.m_session.ShowCurrentPage(true);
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
         // Drops the level GOSUB pushed, so the page it was called from is current again. Unlike
         // LeaveLevel it doesn't touch fullShow.
         r.m_session.leaveLevel();
         return true;
     }},
    {Look,
     [](CommandRunner &r, const WordCall &c) {
         r.lookUp(c.words.value(1));
         return true;
     }},
    {Dir, [](CommandRunner &r, const WordCall &c) { return r.descend(c.words.value(1), c.error); }},
    {Wav, [](CommandRunner &r, const WordCall &c) { return r.m_view.runFileCommand(c.words, c.error); }},
    {Paint, [](CommandRunner &r, const WordCall &c) { return r.m_view.runFileCommand(c.words, c.error); }},
    {OpenFolder, [](CommandRunner &r, const WordCall &c) { return r.m_view.runFileCommand(c.words, c.error); }},
    // SAVE, COPY and JS without both their words only read the level again.
    {Save,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_view.runFileCommand(c.words, c.error);
     }},
    {Copy,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_view.runFileCommand(c.words, c.error);
     }},
    {Js,
     [](CommandRunner &r, const WordCall &c) {
         return c.words.size() < 3 ? r.reloadLevel(c.error) : r.m_session.runRecordCommand(c.words, c.error);
     }},
    {HisJs, [](CommandRunner &r, const WordCall &c) { return r.m_session.runRecordCommand(c.words, c.error); }},
    {His, [](CommandRunner &r, const WordCall &c) { return r.m_session.runRecordCommand(c.words, c.error); }},
    {Program, [](CommandRunner &r, const WordCall &c) { return r.m_view.runFileCommand(c.words, c.error); }},
    {Search,
     [](CommandRunner &r, const WordCall &c) {
         // Takes the command as written rather than its split words, so SearchText sees the full
         // text.
         r.FindInPane(SearchText(c.command), true);
         return true;
     }},
};

bool CommandRunner::RunCommand(const QString &command, QString *error)
{
    static_assert(oneHandlerPerWord(s_handlers),
                  "every command word needs its handler, in CommandWord's order");
    const QStringList words = SplitCommandWords(command, m_session.desktopFolder());
    const WordCall call{command, words, error};
    // value(0) gives an empty word when nothing was split off, where at(0) would fail.
    return s_handlers[std::size_t(RecogniseCommand(words.value(0)))].run(*this, call);
}

bool CommandRunner::goTo(const QStringList &words, bool sub, QString *error)
{
    navigation::LevelStack &levels = m_session.levels();
    // A level without pages has nothing to match, so even a missing page name is no error there
    // and the help page is shown.
    if (levels.PageCount() > 0) {
        if (words.size() < 2) {
            if (error)
                *error = tr("%1 にページ名がありません").arg(words.value(0));
            return false;
        }
        // A negative result means no page matched: the index stays, the current page is shown
        // again, and the command still succeeds.
        const int i = int(FirstGoMatch(levels.top().pages, words.at(1)));
        if (i >= 0 && sub) {
            // GOSUB works on a copy of the level, so the index below isn't touched. From page 2 to
            // page 5, the new top stands at 5 and RETURN finds 2 again.
            navigation::Level copy = levels.top();
            copy.index = i;
            levels.PushLevel(std::move(copy));
            m_session.RebuildTags();
        } else if (i >= 0) {
            levels.SetCurrentIndex(i);
        }
    }
    m_session.ShowCurrentPage(true);
    return true;
}

bool CommandRunner::descend(const QString &folder, QString *error)
{
    navigation::LevelStack &levels = m_session.levels();
    m_session.counters().browseDepth = 0;
    // The step is 1 when a page with a single link led here, so leaving the new level resumes
    // after that page; otherwise it adds 0. It must be done before LoadLevel, while the old level
    // is still on top.
    levels.SetCurrentIndex(levels.CurrentIndex() + m_session.counters().linkPageStep);
    const QString path =
        ResolveCurrentFolder(folder, m_session.programFolder(), levels.topFolder());
    if (!levels.LoadLevel(path, 0, true, error))
        return false;
    m_session.RebuildTags();
    m_session.ShowCurrentPage(true);
    return true;
}

bool CommandRunner::reloadLevel(QString *error)
{
    return m_session.reloadLevel(error);
}

void CommandRunner::lookUp(const QString &word)
{
    const std::optional<SearchResult> result = m_view.askTitles(word);
    // Without an answer from the view the current level stays as it is.
    if (!result)
        return;
    navigation::Level level;
    level.pages = result->paths;
    level.titles = result->titles;
    // worksFolder() has no trailing slash, but a level's folder needs one, as file names are
    // appended to it directly.
    level.folder = m_session.worksFolder() + u'/';
    m_session.pushLevel(std::move(level));
}

// A leading "_" selects the lower pane, and a digit 1 to 9 after it sets the height in tenths of
// the centre, 3 if left out. With a centre of 600, "_5abc" looks for "abc" at height 300 and
// "_abc" at 180. In "_0abc" the 0 is part of the text.
void CommandRunner::FindInPane(const QString &text, bool find)
{
    QString t = text;
    PaneFind shown;
    if (t.startsWith(u'_')) {
        t.remove(0, 1);
        int tenths = 3;
        if (!t.isEmpty() && t.front() >= u'1' && t.front() <= u'9') {
            tenths = t.front().unicode() - u'0';
            t.remove(0, 1);
        }
        shown.pane = Pane::Lower;
        // Multiplied before dividing: in whole numbers 3 / 10 would already be 0.
        shown.lowerHeight = tenths * m_view.facts().centreHeight / 10;
    }
    // With find false, text and fallback stay empty, which is how runCommands resets the pane at
    // an empty command.
    if (find) {
        shown.text = t;
        shown.fallback = otherFeedback;
    }
    m_view.showInPane(shown);
}

void CommandRunner::LeaveLevel()
{
    m_session.counters().fullShow = true;
    m_session.leaveLevel();
}

// Swaps the whole stack for a fresh first level, and puts the copy back if the works folder can't
// be read. The home layout and fullShow are set before that and stay set even on failure.
bool CommandRunner::RestartFromHome(QString *error)
{
    navigation::LevelStack &levels = m_session.levels();
    m_session.counters().fullShow = true;
    // Without the works folder the old levels stay: a stack without any level would
    // leave nothing to show.
    const navigation::LevelStack kept = levels;
    levels.Clear();
    m_view.restoreHomeLayout();
    if (!levels.LoadLevel(m_session.worksFolder(), 0, true, error)) {
        levels = kept;
        return false;
    }
    m_session.RebuildTags();
    m_session.ShowCurrentPage(true);
    // Must follow ShowCurrentPage, which sets the depth to 0. From -1 the next new address only
    // brings it to 0, so it takes three of them, not two, to make the history button active.
    m_session.counters().browseDepth = -1;
    return true;
}

bool CommandRunner::pageLoaded(const QString &address)
{
    ControlChange change;
    change.caption = address;
    change.backButton = BackButtonLabel(m_session.levels());
    m_view.updateControls(change);
    // Set before UpdatePlaybackButton, which looks for the recording of this very page.
    m_shownPage = address;
    UpdatePlaybackButton();
    Counters &counters = m_session.counters();
    // A false fullShow holds for one page load only: it is set back here and this load answers
    // false.
    if (!counters.fullShow) {
        counters.fullShow = true;
        return false;
    }
    // An address with "$" is a command rather than a page of the book.
    return !address.contains(u'$');
}

void CommandRunner::ExaminePage(const QString &address, const QString &bodyHtml)
{
    Counters &counters = m_session.counters();
    // Cleared for each page, so a quiz page's hidden scroll bars don't carry over to the next one.
    counters.scrollHidden = false;
    if (IsQuizPage(bodyHtml)) {
        counters.browseDepth = 0;
        if (!KeepsScrollBars(bodyHtml)) {
            counters.scrollHidden = true;
            ControlChange change;
            change.hidePageScrollBars = true;
            m_view.updateControls(change);
        }
        m_view.showLowerPage(m_session.currentPageURL());
        // The lower pane's own navigation is counted again as it passes BeforeNavigate2.
        --counters.browseDepth;
    }
    // Only the link page test gets the changed text; the quiz tests above read the body as loaded.
    const QString html = ReplaceFirstAmp(bodyHtml);
    ControlChange caption;
    caption.caption = address;
    m_view.updateControls(caption);
    ApplyLinkPage(html, address);
}

// Treats a page that is nothing but links as a step on the way: one link is followed at once, two
// or more become a level of their own. Other pages are left alone.
void CommandRunner::ApplyLinkPage(const QString &bodyHtml, const QString &address)
{
    const LinkPage page = ParseLinkPage(bodyHtml, address);
    if (!page.isLinkPage)
        return;
    Counters &counters = m_session.counters();
    counters.browseDepth = 0;
    if (page.count == 1) {
        // Read before the next line sets the step, since it tells whether this page was itself
        // reached by forwarding.
        const bool forwarded = counters.linkPageStep == 1;
        counters.linkPageStep = 1;
        if (IsCommandTarget(page.lastTarget)) {
            // The closing comma is added and everything up to the first "$" removed: "x$GO 2"
            // becomes "GO 2,".
            QString chain = page.lastTarget + u',';
            chain.remove(0, chain.indexOf(u'$') + 1);
            m_view.defer(
                [this, chain, sender = SenderOf(address)] { RunLinkCommands(chain, sender); });
            return;
        }
        // The first link page counts 1 and each one it forwards to adds 1. With a limit of 8, the
        // ninth page in a row is shown and not followed. ShowCurrentPage clears the step, so the
        // next page of the level starts again at 1.
        m_forwardHops = forwarded ? m_forwardHops + 1 : 1;
        if (m_forwardHops > maxForwards)
            return;
        forwardToLink(page.lastTarget, page.lastText);
        return;
    }
    if (page.count < 2 || page.targets.isEmpty())
        return;
    navigation::LevelStack &levels = m_session.levels();
    navigation::Level level;
    level.pages = page.targets;
    level.titles = page.texts;
    // The links keep the folder of the level they were found in, so names without a path are still
    // looked up there.
    level.folder = levels.topFolder();
    // Still the level below: coming back from the new level resumes after this page.
    levels.SetCurrentIndex(levels.CurrentIndex() + 1);
    m_session.pushLevel(std::move(level));
}

// Shows the target without going through ShowCurrentPage, which would clear linkPageStep and so
// start the count of forwards again at every hop. The level and its index stay, so the same tag
// remains current.
void CommandRunner::forwardToLink(const QString &target, const QString &text)
{
    // ExaminePage shows this address in the lower pane if the target is a quiz page, so it must be
    // set before the page loads.
    m_session.setCurrentPageURL(target);
    ShownPage page;
    page.kind = ShownPage::Kind::Forwarded;
    page.index = m_session.levels().CurrentIndex();
    page.fullShow = m_session.counters().fullShow;
    page.address = target;
    page.caption = target;
    page.tagCaption = text;
    m_view.showPage(page);
}

void CommandRunner::pageLoadEnded()
{
    ControlChange change;
    // Looking up is offered only while the caption holds the address of a local page.
    change.lookActive = m_view.facts().caption.contains(u"file://"_s);
    change.focusCurrentTag = true;
    m_view.updateControls(change);
}

QString CommandRunner::ShownPageRecording() const
{
    // Until pageLoaded has run once, the address comes from the view.
    const QString page = m_shownPage.isEmpty() ? m_view.facts().pageAddress : m_shownPage;
    // The first name that holds a recording, so that playing, deleting and recording over it
    // take the one there; else where a new one goes.
    const QStringList names = RecordingPaths(page, m_session.levels().topFolder());
    for (const QString &name : names) {
        // Books may write a name in another case than the file on disk, so an existing recording
        // is found either way.
        const QString path = platform::resolveIgnoringCase(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    // RecordingPaths has to return at least one name, as last() fails on an empty list.
    return platform::resolveIgnoringCase(names.last());
}

void CommandRunner::UpdatePlaybackButton()
{
    const QString path = ShownPageRecording();
    // Tested again here because ShownPageRecording also returns a path when no recording exists
    // yet. Then the button is off and its hint no longer offers playing and deleting.
    const bool exists = QFileInfo(path).isFile();
    ControlChange change;
    change.playbackEnabled = exists;
    change.playbackHint = exists ? tr("左：再生／右：消去") : tr("録音した音の再生");
    m_view.updateControls(change);
}

} // namespace norvix::session
