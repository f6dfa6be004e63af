// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/booksession.h"

#include "commands/learnerrecord.h"
#include "navigation/pagedisplay.h"
#include "platform/logfile.h"
#include "platform/settings.h"
#include "platform/sjistext.h"
#include "session/commandrunner.h"
#include "session/sessionview.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::session {

namespace {

// The file of the page at address, read whole; empty for web pages.
QByteArray pageBytes(const QString &address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return {};
    QFile file(url.toLocalFile());
    // A file that can't be opened gives the same empty array as a web page, so runRecordCommand
    // needs just one emptiness test for both cases.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// m_runner is declared last in the class, so the stack, counters and learner already exist when
// CommandRunner receives this half-built session. m_learner starts as a copy of the setup's
// learner, and later changes go to m_learner alone.
BookSession::BookSession(Setup setup, SessionView &view)
    : m_setup(std::move(setup)), m_view(view), m_learner(m_setup.learner),
      m_runner(std::make_unique<CommandRunner>(*this, view))
{
    m_levels.setAlbumMode(m_setup.albumMode);
}

// Defined here because the header only forward declares CommandRunner, and unique_ptr needs the
// complete type to delete it.
BookSession::~BookSession() = default;

QString BookSession::currentPageFile() const
{
    if (m_levels.isEmpty() || m_levels.PageCount() == 0)
        return {};
    // value() is used because the index may lie past the last page: link pages move it on by one
    // before they open a level.
    const navigation::Level &level = m_levels.top();
    return navigation::pageAddressFor(level.pages.value(m_levels.CurrentIndex()), level.folder)
        .path;
}

bool BookSession::openBook(QString *error)
{
    // Loads the level without drawing anything; the caller still has to rebuild the tags and show
    // the page.
    m_counters.fullShow = true;
    return m_levels.LoadLevel(m_setup.worksFolder, 0, true, error);
}

void BookSession::RebuildTags()
{
    m_view.rebuildTags();
}

void BookSession::ShowCurrentPage(bool navigate)
{
    if (!m_view.facts().showsPages)
        return;
    // These two are reset even when only the tags are recoloured, while the quiz score below is
    // cleared only by a real navigation.
    m_counters.browseDepth = 0;
    m_counters.linkPageStep = 0;
    ShownPage page;
    page.navigate = navigate;
    page.fullShow = m_counters.fullShow;
    if (m_levels.isEmpty() || m_levels.PageCount() == 0) {
        page.kind = ShownPage::Kind::Help;
        const QString help = m_levels.topFolder() + folderHelpFile();
        if (QFileInfo(help).isFile())
            page.url = QUrl::fromLocalFile(help);
        else
            page.address = platform::settings::newFolderHelpPath();
        m_view.showPage(page);
        return;
    }
    // The index can stand one past the end after a link page on the last page: index 3 in a level
    // of 3 pages starts again at 0.
    if (m_levels.CurrentIndex() >= m_levels.PageCount())
        m_levels.SetCurrentIndex(0);
    page.index = m_levels.CurrentIndex();
    if (navigate) {
        m_counters.pageScore = 0;
        const navigation::Level &level = m_levels.top();
        const navigation::PageAddress address =
            navigation::pageAddressFor(level.pages.at(page.index), level.folder);
        m_currentPageURL = address.url;
        // Must come before showPage, as the page reads its record script while it loads.
        if (!address.web)
            pointHistoryPagesAtLearner(address.path);
        page.url = address.navigation;
        page.caption = m_currentPageURL;
    }
    m_view.showPage(page);
}

bool BookSession::reloadLevel(QString *error)
{
    // On failure neither tags nor page are redrawn, so the view keeps what it showed.
    if (!m_levels.LoadLevel(m_levels.topFolder(), m_levels.CurrentIndex(), false, error))
        return false;
    RebuildTags();
    ShowCurrentPage(true);
    return true;
}

void BookSession::leaveLevel()
{
    m_levels.PopLevel();
    RebuildTags();
    ShowCurrentPage(true);
}

void BookSession::pushLevel(navigation::Level level)
{
    m_levels.PushLevel(std::move(level));
    RebuildTags();
    ShowCurrentPage(true);
}

void BookSession::pointHistoryPagesAtLearner(const QString &shownPage)
{
    if (!m_setup.pointHistoryPages)
        return;
    // Folder and learner are joined by a line break, so a change of either one gives a new key and
    // the pages are pointed again.
    const QString key = m_levels.topFolder() + u'\n' + m_learner.historyFolderName;
    const bool historyShown =
        platform::asciiIndexOf(QFileInfo(shownPage).fileName(), u"HISTORY") >= 0;
    if (key == m_learner.historyPagesPointedFor && !historyShown)
        return;
    const bool firstTime = key != m_learner.historyPagesPointedFor;
    // Stored before the attempt, so a failure isn't tried again for each ordinary page of the
    // level. A history page still tries again, but then only the log hears of the error.
    m_learner.historyPagesPointedFor = key;
    const commands::RecordContext context{m_setup.worksFolder, &m_levels,
                                          &m_learner.historyFolderName, &m_learner.recordLines};
    const commands::RecordOutcome outcome = commands::pointHistoryPages(context);
    if (outcome.error.isEmpty())
        return;
    qCWarning(norvix::platform::logfile::programLog).noquote() << outcome.error;
    // Said once per level and learner; the page is shown all the same.
    if (firstTime)
        m_view.defer([this, error = outcome.error] {
            m_view.showError(
                QCoreApplication::translate(
                    "BookSession", "学習の記録のページを今の学習者の記録に向けられません。\n") +
                error);
        });
}

bool BookSession::runRecordCommand(const QStringList &words, QString *error)
{
    const commands::RecordContext context{m_setup.worksFolder, &m_levels,
                                          &m_learner.historyFolderName, &m_learner.recordLines};
    QString learner;
    // HIS rewrites the history pages' script source: a history page on screen still shows
    // the previous learner's record until it is loaded again.
    const bool rewritesPages = words.value(0) == u"HIS";
    // Has to be read before the command runs, as it is the only trace of what the page on screen
    // was loaded from.
    const QByteArray shownBefore =
        rewritesPages ? pageBytes(m_view.facts().pageAddress) : QByteArray();
    const commands::RecordOutcome outcome = commands::RunRecordCommand(words, context, &learner);
    if (!learner.isEmpty()) {
        ControlChange change;
        change.learnerName = learner;
        m_view.updateControls(change);
    }
    if (outcome.showPageAgain) {
        // This loads the page anew anyway, so the byte comparison below is needed only when the
        // outcome doesn't ask for it.
        ShowCurrentPage(true);
    } else if (rewritesPages && !shownBefore.isEmpty() &&
               pageBytes(m_view.facts().pageAddress) != shownBefore) {
        ControlChange change;
        change.reloadPage = true;
        m_view.updateControls(change);
    }
    // Checked last, so a new learner name or a rewritten page still reaches the view when the
    // command reports an error.
    if (!outcome.error.isEmpty()) {
        if (error)
            *error = outcome.error;
        return false;
    }
    return true;
}

} // namespace norvix::session
