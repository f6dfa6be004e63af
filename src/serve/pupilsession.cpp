// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/pupilsession.h"

#include "commands/commandsyntax.h"
#include "commands/commandwords.h"
#include "commands/learnerrecord.h"
#include "navigation/levelstack.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagtitle.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "session/sessionview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

#include <deque>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

namespace {

// The centre pane's height as the lower pane's commands see it: heights come back in
// thousandths, and the browser scales them to its own pane.
constexpr int centreHeight = 1000;
// Tags in the browser wrap their captions themselves: no cut to the desktop's width.
constexpr int tagWidth = 400;

} // namespace

// Runs one pupil's steps through the book without a window and gathers what the browser must show.
// PupilSession passes its calls on to Host, which owns the book session and is also the view that
// session reports to. A step acts on the session, the session calls back into the view methods,
// and these write into one stored PupilView. Each step then ends in finish(), which runs the
// queued work, adds the tags and hands out a copy that toJson() turns into the answer. Command
// chains are checked word by word before the session runs them.
QJsonObject PupilView::toJson() const
{
    QJsonObject json{{u"page"_s, page},
                     {u"pageChanged"_s, pageChanged},
                     {u"lower"_s, lower},
                     {u"lowerFind"_s, lowerFind},
                     {u"lowerFallback"_s, lowerFallback},
                     {u"lowerPerMille"_s, lowerPerMille},
                     {u"pageToTop"_s, pageToTop},
                     {u"notice"_s, notice},
                     {u"tags"_s, QJsonArray::fromStringList(tags)},
                     {u"tagHints"_s, QJsonArray::fromStringList(tagHints)},
                     {u"currentTag"_s, currentTag},
                     {u"canGoUp"_s, canGoUp}};
    return json;
}

// Each part is encoded by itself so that the slashes between them stay separators. With the root
// /b, the file "/b/text/a b#1.htm" becomes "/book/text/a%20b%231.htm"; a bare "#" would cut the
// address short in the browser.
QString PupilSession::addressFor(const QString &bookRoot, const QString &path)
{
    const QString relative = QDir(bookRoot).relativeFilePath(path);
    QStringList parts;
    for (const QString &part : relative.split(u'/'))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return u"/book/"_s + parts.join(u'/');
}

// The pupil's side of a book session: what the main window is to the teacher's.
class PupilSession::Host final : public session::SessionView
{
public:
    // m_root is cleaned first and then used to set up the session, which works because it is
    // declared before m_session.
    Host(const QString &bookRoot, const QString &learner)
        : m_root(QDir::cleanPath(bookRoot)), m_learner(learner),
          m_session(setupFor(m_root, learner), *this)
    {
    }

    PupilView finish()
    {
        // Work may queue more work while it runs, so each piece is taken off the queue first and
        // the loop goes on until nothing is left. This must come before the copy below, or the
        // changes made by this work would miss the answer.
        while (!m_deferred.empty()) {
            auto work = std::move(m_deferred.front());
            m_deferred.pop_front();
            work();
        }
        PupilView view = m_view;
        view.tags.clear();
        view.tagHints.clear();
        const navigation::LevelStack &levels = m_session.levels();
        // The tags are built afresh from the top level for each answer, so the stored view never
        // holds them. An empty stack gives no tags and the current tag -1.
        if (!levels.isEmpty()) {
            for (const QString &title : levels.top().titles) {
                const navigation::TagFace face = navigation::tagFaceFromTitle(title, tagWidth);
                // The caption's lines come separated by CR LF; the browser gets them trimmed and
                // joined by a plain line feed.
                QStringList lines = face.caption.split(u"\r\n"_s);
                for (QString &line : lines)
                    line = line.trimmed();
                view.tags << lines.join(u'\n');
                view.tagHints << face.hint;
            }
        }
        view.currentTag = levels.isEmpty() ? -1 : levels.CurrentIndex();
        // The first level has nothing above it, so two levels are needed: a count of 1 gives
        // false, 2 gives true.
        view.canGoUp = levels.levelCount() > 1;
        // These three tell of one step only. They are reset after the copy was taken, so this
        // answer still carries them and the next one does not; the page and the lower pane's state
        // stay.
        m_view.pageChanged = false;
        m_view.notice.clear();
        m_view.pageToTop = false;
        return view;
    }

    PupilView start()
    {
        QString error;
        // A book that does not open still gives a view, with the reason as its notice and no page
        // address.
        if (m_session.openBook(&error))
            m_session.ShowCurrentPage(true);
        else
            m_view.notice = error;
        return finish();
    }

    PupilView runChain(const QString &chain)
    {
        QString refused;
        // The whole chain is checked before any of it runs. If the third of three commands is
        // refused, the first two do not run either, and the notice names the refused one.
        for (const QString &command : commands::SplitChain(chain))
            if (!allowed(command, &refused))
                break;
        if (!refused.isEmpty()) {
            m_view.notice = refused;
            return finish();
        }
        // The words were checked above; the runner's own web guard knows only the
        // desktop's pages, which may not write records.
        m_session.commands().RunLinkCommands(chain, commands::Sender::Local);
        return finish();
    }

    PupilView showTag(int index)
    {
        navigation::LevelStack &levels = m_session.levels();
        // An index from the browser may be out of range, for instance after the level has changed.
        // It is then ignored and the pupil gets the view as it stands.
        if (!levels.isEmpty() && index >= 0 && index < levels.PageCount()) {
            levels.SetCurrentIndex(index);
            m_session.ShowCurrentPage(true);
        }
        return finish();
    }

    PupilView up()
    {
        m_session.commands().LeaveLevel();
        return finish();
    }

    // Goes through finish() too, so it also runs waiting work and uses up a waiting notice or page
    // change.
    PupilView current() { return finish(); }

    QString learner() const { return m_learner; }
    QString recordPath() const
    {
        // HIS is refused on the server: the learner stays the one who joined.
        return QDir::cleanPath(commands::learnerRecordPath(m_root, u"history/"_s + m_learner));
    }

    // SessionView.
    session::ViewFacts facts() const override
    {
        session::ViewFacts facts;
        facts.pageAddress = m_currentURL;
        facts.lowerAddress = m_lowerURL;
        // Reported as 1000 so that a lower height the commands work out against it can go to the
        // browser as thousandths unchanged.
        facts.centreHeight = centreHeight;
        facts.caption = m_currentURL;
        return facts;
    }
    void showPage(const session::ShownPage &page) override
    {
        // Without navigate the pupil's page stays as it is, and so does the lower pane.
        if (!page.navigate)
            return;
        // An address that is not a local file leaves the path empty and is refused together with
        // files outside the book. The refusal returns before any state changes, so the pupil stays
        // on the page shown before.
        const QString path = page.url.isLocalFile() ? page.url.toLocalFile() : QString();
        if (path.isEmpty() || !platform::liesInside(path, m_root)) {
            // notr: shown in the served pages, which are Japanese
            m_view.notice = u"教科書の外のページ「%1」は配信しません"_s.arg(
                page.url.isEmpty() ? page.address : page.url.toString());
            return;
        }
        // The session goes on with the file URL, while the browser gets the address under /book/.
        // Both are set together so that they name the same page.
        m_currentURL = page.url.toString();
        m_view.page = addressFor(m_root, path);
        m_view.pageChanged = true;
        // A forwarded page keeps the lower pane and is not queued for examining below.
        if (page.kind == session::ShownPage::Kind::Forwarded)
            return;
        // A new page starts with the lower pane closed; commands that run after this may open it
        // again.
        m_view.lower.clear();
        m_lowerURL.clear();
        m_view.lowerFind.clear();
        m_view.lowerFallback.clear();
        m_view.lowerPerMille = 0;
        // The page as written stands in for the body the browser would hand back once it
        // has loaded.
        m_deferred.push_back([this, url = m_currentURL, path] {
            // The URL is captured by value, because m_currentURL may already name another page
            // when finish() gets here. If pageLoaded() says no, or the file cannot be read, the
            // page is not examined.
            session::CommandRunner &runner = m_session.commands();
            if (!runner.pageLoaded(url))
                return;
            if (const auto text = platform::readTextFile(path))
                runner.ExaminePage(url, text->text);
        });
    }
    // Nothing to do here, as finish() reads the tags from the level stack for each answer.
    void rebuildTags() override {}
    void showInPane(const session::PaneFind &find) override
    {
        if (find.pane == commands::Pane::Lower) {
            // A height is taken over only when one is given, so a later search in the open pane
            // keeps the earlier height. The search text is replaced each time, and with none given
            // it becomes empty.
            if (find.lowerHeight)
                m_view.lowerPerMille = *find.lowerHeight;
            m_view.lowerFind = find.text.value_or(QString());
            m_view.lowerFallback = find.fallback;
        } else if (!find.text) {
            // For the other pane only a call without a text has an effect: it sends the page back
            // to its top.
            m_view.pageToTop = true;
        }
    }
    void showLowerPage(const QString &address) override
    {
        m_lowerURL = address;
        // An address that is no local file gives an empty path, which closes the pane.
        const QString path = QUrl(address).toLocalFile();
        m_view.lower = path.isEmpty() ? QString() : addressFor(m_root, path);
    }
    void updateControls(const session::ControlChange &change) override
    {
        // The address may be the same as before, so the flag is what tells the browser to load the
        // page again.
        if (change.reloadPage)
            m_view.pageChanged = true;
    }
    void showNotice(const QString &text) override { m_view.notice = text; }
    void showError(const QString &text) override { m_view.notice = text; }
    std::optional<commands::SearchResult> askTitles(const QString &) override
    {
        // No dialog can be opened for the pupil here, so the question is answered with no result.
        return std::nullopt;
    }
    void openMedia(session::MediaKind, const QString &, const QString &) override {}
    bool runFileCommand(const QStringList &words, QString *error) override
    {
        // notr: shown in the served pages, which are Japanese
        *error = u"授業配信では「%1」を実行できません"_s.arg(words.value(0));
        return false;
    }
    void restoreHomeLayout() override {}
    // Kept until finish() and run there in the order it came, after the step itself has returned.
    void defer(std::function<void()> work) override { m_deferred.push_back(std::move(work)); }

private:
    static session::BookSession::Setup setupFor(const QString &root, const QString &learner)
    {
        session::BookSession::Setup setup;
        setup.worksFolder = root;
        // The folder above the book, with the slash at its end: for /srv/book this is "/srv/".
        setup.programFolder = QFileInfo(root).path() + u'/';
        // No desktop on the server: DESKTOP names nothing a pupil can reach.
        setup.desktopFolder = root + u"/.no-desktop"_s;
        // recordPath() builds the same "history/" name, and the two must stay alike for it to find
        // the file the session writes.
        setup.learner.historyFolderName = u"history/"_s + learner;
        setup.pointHistoryPages = false;
        return setup;
    }

    // The words a served page may run: those the command table lets a page from the web
    // use, the pupil's own records (HISJS, and JS on a record file inside the book), and
    // DIR into a folder of the book (a level of its pages, as in the window).
    bool allowed(const QString &command, QString *refusal) const
    {
        // The same folder name as in setupFor(), so that the check and the run resolve DESKTOP
        // alike.
        const QString desktop = root() + u"/.no-desktop"_s;
        if (commands::AllowedFromWeb(command, desktop))
            return true;
        // The lowest and the highest possible score pick one side each. Each side goes through
        // this same check, so a branch inside a branch is covered too.
        if (command.startsWith(u'<') || command.startsWith(u'>')) {
            // Both branches must pass.
            return allowed(commands::ChooseBranch(command, std::numeric_limits<int>::min()),
                           refusal) &&
                   allowed(commands::ChooseBranch(command, std::numeric_limits<int>::max()),
                           refusal);
        }
        const QStringList words = commands::SplitCommandWords(command, desktop);
        switch (commands::RecogniseCommand(words.value(0))) {
        case commands::CommandWord::HisJs:
            return true;
        case commands::CommandWord::Dir: {
            const QString folder = commands::ResolveCurrentFolder(
                words.value(1), m_session.programFolder(), m_session.levels().topFolder());
            // Links are resolved before comparing, so a link elsewhere in the book that leads to
            // the records is recognised as well.
            const QString real = QFileInfo(folder).canonicalFilePath();
            const QString records = QFileInfo(m_root + u"/history"_s).canonicalFilePath();
            // The slash keeps the match to whole folder names: "history/a" is under the records,
            // "history2" is not. Without a history folder the path is empty and nothing counts as
            // under it.
            const bool underRecords =
                !records.isEmpty() && (real == records || real.startsWith(records + u'/'));
            if (QFileInfo(folder).isDir() && !QFileInfo(real).fileName().startsWith(u'.') &&
                platform::liesInside(folder, m_root) && !underRecords)
                return true;
            break;
        }
        case commands::CommandWord::Js: {
            // The name is joined directly to the level's folder. The file must be a .txt inside
            // the book, outside the history folder and not start with a dot, and the command needs
            // at least three words.
            const QString file = m_session.levels().topFolder() + words.value(1);
            if (words.size() >= 3 && file.endsWith(u".txt"_s, Qt::CaseInsensitive) &&
                !QFileInfo(file).fileName().startsWith(u'.') &&
                platform::liesInside(file, m_root) &&
                !platform::liesInside(file, m_root + u"/history"_s))
                return true;
            break;
        }
        default:
            break;
        }
        // notr: shown in the served pages, which are Japanese
        *refusal = u"授業配信のページからは「%1」を実行できません"_s.arg(command);
        return false;
    }
    const QString &root() const { return m_root; }

    const QString m_root;
    const QString m_learner;
    // Lives from step to step; the view methods change only the parts they concern.
    PupilView m_view;
    QString m_currentURL;
    QString m_lowerURL;
    std::deque<std::function<void()>> m_deferred;
    // Last: it shows its first steps through this view.
    session::BookSession m_session;
};

PupilSession::PupilSession(const QString &bookRoot, const QString &learner)
    : m_host(std::make_unique<Host>(bookRoot, learner))
{
}

// Defined here because Host must be a complete type where the unique_ptr deletes it.
PupilSession::~PupilSession() = default;

PupilView PupilSession::start()
{
    return m_host->start();
}

PupilView PupilSession::runChain(const QString &chain)
{
    return m_host->runChain(chain);
}

PupilView PupilSession::showTag(int index)
{
    return m_host->showTag(index);
}

PupilView PupilSession::up()
{
    return m_host->up();
}

PupilView PupilSession::current()
{
    return m_host->current();
}

QString PupilSession::learner() const
{
    return m_host->learner();
}

QString PupilSession::recordPath() const
{
    return m_host->recordPath();
}

} // namespace norvix::serve
