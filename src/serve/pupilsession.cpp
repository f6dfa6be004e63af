// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/pupilsession.h"

#include "commands/commandhost.h"
#include "commands/commandrunner.h"
#include "commands/commandsyntax.h"
#include "commands/learnerrecord.h"
#include "navigation/levelstack.h"
#include "navigation/pagedisplay.h"
#include "navigation/tagtitle.h"
#include "platform/files.h"
#include "platform/textcodec.h"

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

QString PupilSession::addressFor(const QString &bookRoot, const QString &path)
{
    const QString relative = QDir(bookRoot).relativeFilePath(path);
    QStringList parts;
    for (const QString &part : relative.split(u'/'))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return u"/book/"_s + parts.join(u'/');
}

// The pupil's side of the link commands: what the main window is to the desktop's runner.
class PupilSession::Host final : public commands::CommandHost
{
public:
    Host(const QString &bookRoot, const QString &learner)
        : m_root(QDir::cleanPath(bookRoot)), m_learner(learner),
          m_historyFolderName(u"history/"_s + learner), m_runner(*this)
    {
    }

    PupilView finish()
    {
        while (!m_deferred.empty()) {
            auto work = std::move(m_deferred.front());
            m_deferred.pop_front();
            work();
        }
        PupilView view = m_view;
        view.tags.clear();
        view.tagHints.clear();
        if (!m_levels.isEmpty()) {
            for (const QString &title : m_levels.top().titles) {
                const navigation::TagFace face = navigation::tagFaceFromTitle(title, tagWidth);
                QStringList lines = face.caption.split(u"\r\n"_s);
                for (QString &line : lines)
                    line = line.trimmed();
                view.tags << lines.join(u'\n');
                view.tagHints << face.hint;
            }
        }
        view.currentTag = m_levels.isEmpty() ? -1 : m_levels.CurrentIndex();
        view.canGoUp = m_levels.levelCount() > 1;
        m_view.pageChanged = false;
        m_view.notice.clear();
        m_view.pageToTop = false;
        return view;
    }

    PupilView start()
    {
        QString error;
        if (!m_levels.LoadLevel(m_root + u'/', 0, true, &error))
            m_view.notice = error;
        else
            ShowCurrentPage(true);
        return finish();
    }

    PupilView runChain(const QString &chain)
    {
        QString refused;
        for (const QString &command : commands::SplitChain(chain))
            if (!allowed(command, &refused))
                break;
        if (!refused.isEmpty()) {
            m_view.notice = refused;
            return finish();
        }
        // The words were checked above; the runner's own web guard knows only the
        // desktop's pages.
        m_runner.RunLinkCommands(chain, commands::Sender::Local);
        return finish();
    }

    PupilView showTag(int index)
    {
        if (!m_levels.isEmpty() && index >= 0 && index < m_levels.PageCount()) {
            m_levels.SetCurrentIndex(index);
            ShowCurrentPage(true);
        }
        return finish();
    }

    PupilView up()
    {
        m_runner.LeaveLevel();
        return finish();
    }

    PupilView current() { return finish(); }

    QString learner() const { return m_learner; }
    QString recordPath() const
    {
        return QDir::cleanPath(commands::learnerRecordPath(m_root, m_historyFolderName));
    }

    // CommandHost.
    navigation::LevelStack &levelStack() override { return m_levels; }
    QString worksFolder() const override { return m_root; }
    QString programFolder() const override { return QFileInfo(m_root).path() + u'/'; }
    // No desktop on the server: DESKTOP names nothing a pupil can reach.
    QString desktopPath() const override { return m_root + u"/.no-desktop"_s; }
    int pageScore() const override { return m_score; }
    void setPageScore(int score) override { m_score = score; }
    int browseDepth() const override { return m_browseDepth; }
    void setBrowseDepth(int depth) override { m_browseDepth = depth; }
    QString lastNavigatedURL() const override { return m_lastURL; }
    void setLastNavigatedURL(const QString &url) override { m_lastURL = url; }
    int linkPageStep() const override { return m_linkPageStep; }
    void setLinkPageStep(int step) override { m_linkPageStep = step; }
    bool fullShow() const override { return true; }
    void setFullShow(bool) override {}
    void setScrollHidden(bool) override {}
    QString currentPageURL() const override { return m_currentURL; }

    void RebuildTags() override {}
    void ShowCurrentPage(bool navigate) override
    {
        if (m_levels.isEmpty() || m_levels.PageCount() == 0)
            return;
        if (m_levels.CurrentIndex() >= m_levels.PageCount())
            m_levels.SetCurrentIndex(0);
        if (!navigate)
            return;
        m_score = 0;
        m_browseDepth = 0;
        m_linkPageStep = 0;
        const navigation::Level &level = m_levels.top();
        const navigation::PageAddress address =
            navigation::pageAddressFor(level.pages.at(m_levels.CurrentIndex()), level.folder);
        if (address.web || !platform::liesInside(address.path, m_root)) {
            m_view.notice = u"教科書の外のページ「%1」は配信しません"_s.arg(address.url);
            return;
        }
        m_currentURL = address.url;
        m_view.page = addressFor(m_root, address.path);
        m_view.pageChanged = true;
        m_view.lower.clear();
        m_view.lowerFind.clear();
        m_view.lowerFallback.clear();
        m_view.lowerPerMille = 0;
        // The page as written stands in for the body the browser would hand back.
        m_runner.pageLoaded(address.url);
        const auto text = platform::readTextFile(address.path);
        if (text)
            m_runner.ExaminePage(address.url, text->text);
    }
    void restoreHomeLayout() override {}

    QString locationURL(commands::Browser browser) const override
    {
        return browser == commands::Browser::Lower ? m_lowerURL : m_currentURL;
    }
    int centrePaneHeight() const override { return centreHeight; }
    void setLowerPaneHeight(int height) override { m_view.lowerPerMille = height; }
    void findInPane(commands::Pane pane, const QString &text, const QString &fallback) override
    {
        if (pane == commands::Pane::Lower) {
            m_view.lowerFind = text;
            m_view.lowerFallback = fallback;
        }
    }
    void scrollPaneToTop(commands::Pane pane) override
    {
        if (pane == commands::Pane::Page)
            m_view.pageToTop = true;
    }
    void hidePageScrollBars() override {}
    void loadLowerPane(const QString &address) override
    {
        m_lowerURL = address;
        const QString path = QUrl(address).toLocalFile();
        m_view.lower = path.isEmpty() ? QString() : addressFor(m_root, path);
    }
    void forwardToLink(const QString &target, const QString &) override
    {
        const QString path = QUrl(target).isLocalFile() ? QUrl(target).toLocalFile() : QString();
        if (path.isEmpty() || !platform::liesInside(path, m_root))
            return;
        m_currentURL = target;
        m_view.page = addressFor(m_root, path);
        m_view.pageChanged = true;
    }

    void setCaption(const QString &) override {}
    QString caption() const override { return m_currentURL; }
    void setHistoryPanelsActive(bool) override {}
    void setBackButton(const commands::BackButton &) override {}
    void setPlaybackButton(bool, const QString &) override {}
    void setLookPanelActive(bool) override {}
    void focusCurrentTag() override {}

    void showError(const QString &message) override { m_view.notice = message; }
    void showNotice(const QString &message) override { m_view.notice = message; }
    void defer(std::function<void()> work) override { m_deferred.push_back(std::move(work)); }

    void PlayWaveLink(const QString &) override {}
    void openPlayer(const QString &, const QString &) override {}
    void openMicroWorldsProject(const QString &) override {}
    std::optional<commands::SearchResult> runTitleSearch(const QString &) override
    {
        return std::nullopt;
    }
    bool runFileCommand(const QStringList &words, QString *error) override
    {
        *error = u"授業配信では「%1」を実行できません"_s.arg(words.value(0));
        return false;
    }
    bool runRecordCommand(const QStringList &words, QString *error) override
    {
        const commands::RecordContext context{m_root, &m_levels, &m_historyFolderName, nullptr};
        const commands::RecordOutcome outcome = commands::RunRecordCommand(words, context);
        if (!outcome.error.isEmpty()) {
            *error = outcome.error;
            return false;
        }
        if (outcome.showPageAgain)
            ShowCurrentPage(true);
        return true;
    }

private:
    // The words a served page may run: those the command table lets a page from the web
    // use, and the pupil's own records (HISJS, and JS on a record file inside the book).
    bool allowed(const QString &command, QString *refusal) const
    {
        if (commands::AllowedFromWeb(command, desktopPath()))
            return true;
        QString plain = command;
        if (plain.startsWith(u'<') || plain.startsWith(u'>')) {
            // Both branches must pass.
            if (!allowed(commands::ChooseBranch(command, std::numeric_limits<int>::min()),
                         refusal) ||
                !allowed(commands::ChooseBranch(command, std::numeric_limits<int>::max()), refusal))
                return false;
            return true;
        }
        const QStringList words = commands::SplitCommandWords(plain, desktopPath());
        switch (commands::RecogniseCommand(words.value(0))) {
        case commands::CommandWord::HisJs:
            return true;
        case commands::CommandWord::Js: {
            const QString file = m_levels.topFolder() + words.value(1);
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
        *refusal = u"授業配信のページからは「%1」を実行できません"_s.arg(command);
        return false;
    }

    const QString m_root;
    const QString m_learner;
    QString m_historyFolderName;
    navigation::LevelStack m_levels;
    commands::CommandRunner m_runner;
    PupilView m_view;
    int m_score = 0;
    int m_browseDepth = 0;
    int m_linkPageStep = 0;
    QString m_lastURL;
    QString m_currentURL;
    QString m_lowerURL;
    std::deque<std::function<void()>> m_deferred;
};

PupilSession::PupilSession(const QString &bookRoot, const QString &learner)
    : m_host(std::make_unique<Host>(bookRoot, learner))
{
}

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
