// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/housekeepingwiring.h"

#include "app/commandbar.h"
#include "app/fileprogress.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/windowparts.h"
#include "housekeeping/cleanup.h"
#include "housekeeping/filetoolwindow.h"
#include "housekeeping/references.h"
#include "housekeeping/renaming.h"
#include "housekeeping/tagmovewindow.h"
#include "navigation/pagedisplay.h"
#include "platform/trash.h"
#include "session/booksession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace norvix::app {

namespace hk = norvix::housekeeping;

namespace {

struct StoppableResult
{
    hk::ChangeResult result;
    bool stopped = false;
};

// carryOut telling job of each step's file and of the bytes of the copies.
StoppableResult carryOutStoppably(const hk::ChangePlan &plan, FileJob &job)
{
    QList<qint64> before; // the bytes copied by the steps before each
    qint64 bytes = 0;
    for (const hk::FileStep &step : plan.steps) {
        before << bytes;
        if (step.kind == hk::FileStep::Kind::Copy)
            bytes += QFileInfo(step.from).size();
    }
    job.setTotal(int(plan.steps.size()), bytes);
    int current = 0;
    StoppableResult outcome;
    outcome.result = hk::carryOut(
        plan,
        [&](int step) {
            current = step;
            const hk::FileStep &s = plan.steps.at(step);
            const QString &file = s.kind == hk::FileStep::Kind::Restore ? s.to : s.from;
            job.beginFile(step, QFileInfo(file).fileName(), before.value(step));
            return !job.stopped();
        },
        [&](qint64 copied) {
            job.setBytesDone(before.value(current) + copied);
            return !job.stopped();
        });
    outcome.stopped = job.stopped() && !outcome.result.ok;
    return outcome;
}

// Where a file is after the renames of a journal.
QString pathAfter(const hk::ChangeJournal &journal, QString path)
{
    // The steps are followed in the order they were done, so chains work: with a to x and then x
    // to b, a path a ends as b. A path that no step names comes back unchanged.
    for (const hk::FileStep &step : journal.done)
        if (step.kind == hk::FileStep::Kind::Rename && step.from == path)
            path = step.to;
    return path;
}

// The summary of a trash change, with where the files went.
QString trashSummary(const hk::ChangeJournal &journal)
{
    if (journal.done.isEmpty())
        return journal.summary;
    return journal.summary + QCoreApplication::translate("norvix::app", "（%1）")
                                 .arg(QFileInfo(journal.done.first().trashed).absolutePath());
}

} // namespace

// The bar is the context of the connections, so they end with it. The lambdas hold this, which
// therefore has to be alive whenever one of these buttons is pressed.
Housekeeping::Housekeeping(WindowParts &window) : m_window(window)
{
    CommandBar *bar = &window.pagePane().commandBar();
    QObject::connect(bar, &CommandBar::brokenImagesPressed, bar, [this] { cleanUpOrphans(); });
    QObject::connect(bar, &CommandBar::toArchivePressed, bar, [this] { archivePageFiles(); });
    QObject::connect(bar, &CommandBar::archivePressed, bar, [this] { openArchive(); });
}

hk::FileToolWindow *Housekeeping::Form3()
{
    if (m_form3)
        return m_form3;
    m_form3 = new hk::FileToolWindow(&m_window.dialogParent());
    m_form3->setPictureRenamer([this](const QList<hk::FileRename> &renames, QString *summary) {
        const QString works = m_window.session().worksFolder();
        const hk::ChangePlan plan =
            runBusy(*m_form3, QCoreApplication::translate("norvix::app", "ページを調べています…"),
                    [works, renames] { return hk::planRenames(renames, hk::findUsage(works)); });
        if (!plan.ok()) {
            *summary = plan.error;
            return false;
        }
        const bool done = apply(plan);
        *summary = done ? plan.summary : QString();
        return done;
    });
    return m_form3;
}

hk::TagMoveWindow *Housekeeping::Form5()
{
    if (!m_form5)
        m_form5 = new hk::TagMoveWindow(&m_window.dialogParent());
    return m_form5;
}

Housekeeping::~Housekeeping() = default;

QString Housekeeping::currentPagePath() const
{
    const navigation::LevelStack &levels = m_window.session().levels();
    if (levels.isEmpty() || levels.PageCount() == 0)
        return {};
    const int index = qBound(0, levels.CurrentIndex(), levels.PageCount() - 1);
    return levels.entryPath(levels.top().pages.at(index));
}

bool Housekeeping::levelIsFolder() const
{
    const navigation::LevelStack &levels = m_window.session().levels();
    if (levels.isEmpty())
        return false;
    const QStringList &pages = levels.top().pages;
    return std::none_of(pages.begin(), pages.end(), [](const QString &entry) {
        return entry.contains(u'/') || entry.contains(u'\\') || entry.contains(u':');
    });
}

void Housekeeping::report(const QString &text)
{
    m_window.ShowMessage(text);
}

void Housekeeping::reloadLevel(const QString &currentPage)
{
    session::BookSession &book = m_window.session();
    navigation::LevelStack &levels = book.levels();
    if (!levels.isEmpty()) {
        const QString folder = levels.topFolder();
        int index = levels.CurrentIndex();
        // Only a level read from its folder is read again; search and link levels stay.
        if (levelIsFolder()) {
            levels.LoadLevel(folder, index, false);
            const QString name = QFileInfo(currentPage).fileName();
            const qsizetype at = levels.top().pages.indexOf(name);
            if (at >= 0)
                index = int(at);
            levels.SetCurrentIndex(qBound(0, index, qMax(0, levels.PageCount() - 1)));
        }
    }
    m_window.RebuildTags();
    m_window.ShowCurrentPage(true);
}

bool Housekeeping::apply(const hk::ChangePlan &plan)
{
    if (!plan.ok()) {
        QMessageBox::warning(&m_window.dialogParent(), u"Norvix"_s, plan.error);
        return false;
    }
    // Recorded in the works folder while under way, so a change cut off is taken back at
    // the next start.
    hk::ChangePlan recorded = plan;
    recorded.journalFolder = m_window.session().worksFolder();
    const auto [result, stopped] =
        runFileJob(m_window.dialogParent(),
                   QCoreApplication::translate("norvix::app", "ファイルを変えています…"), true,
                   [recorded](FileJob &job) { return carryOutStoppably(recorded, job); });
    m_window.session().markListingOutOfDate();
    // Stopped and taken back whole: a word is enough. A rollback that left something says
    // what, as any failed change does.
    if (stopped && result.error.endsWith(
                       QCoreApplication::translate("norvix::housekeeping", "（元に戻しました）"))) {
        report(
            QCoreApplication::translate("norvix::app", "中止しました。ファイルは元のままです。"));
        return false;
    }
    if (!result.ok) {
        QMessageBox::warning(&m_window.dialogParent(), u"Norvix"_s, result.error);
        return false;
    }
    m_last = result.journal;
    return true;
}

void Housekeeping::trashFiles(const QStringList &files, QString &summary)
{
    const hk::WithoutTrash without = hk::filesWithoutTrash(files);
    if (!without.files.isEmpty() &&
        QMessageBox::question(&m_window.dialogParent(), u"Norvix"_s,
                              platform::deleteOutrightQuestion(without.files, without.reason),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        summary =
            QCoreApplication::translate("norvix::app", "ゴミ箱がないため、何も削除しませんでした");
        return;
    }
    if (apply(hk::planTrash(files, without.files)))
        summary = trashSummary(m_last);
}

void Housekeeping::openFileTool(bool archive)
{
    session::BookSession &book = m_window.session();
    if (m_window.caption().contains(u"http:"_s) || book.levels().isEmpty() ||
        book.levels().PageCount() == 0)
        return;
    const int index = qBound(0, book.levels().CurrentIndex(), book.levels().PageCount() - 1);
    if (book.levels().top().pages.at(index).toLower().contains(u"http:"_s))
        return;
    const QString page = currentPagePath();
    book.markListingOutOfDate();
    const QString works = book.worksFolder();
    QList<hk::ListedFile> files;
    if (archive) {
        for (const QString &file :
             runBusy(m_window.dialogParent(),
                     QCoreApplication::translate("norvix::app", "ページを調べています…"),
                     [page, works] { return hk::collectCopiedPageFiles(page, works); }))
            files.append({file, true, {}});
    } else {
        files = runBusy(m_window.dialogParent(),
                        QCoreApplication::translate("norvix::app", "ページを調べています…"),
                        [page, works] { return hk::pageDeleteSet(page, hk::findUsage(works)); });
    }
    hk::FileToolWindow &tool = *Form3();
    tool.setFiles(
        archive ? QCoreApplication::translate("norvix::app", "書庫（PACK)へコピー")
                : QCoreApplication::translate("norvix::app", "ファイルを削除"),
        archive ? hk::FileToolWindow::Action::Archive : hk::FileToolWindow::Action::Delete, files);
    tool.exec();
    QString summary = tool.renamed() ? tool.renameSummary() : QString();
    QString shownPage = page;
    switch (tool.result()) {
    case hk::FileToolWindow::Result::Deleted:
        trashFiles(tool.selectedFiles(), summary);
        break;
    case hk::FileToolWindow::Result::Copied:
        if (apply(hk::planArchiveCopy(works, tool.selectedFiles())))
            summary = m_last.summary;
        break;
    case hk::FileToolWindow::Result::NothingSelected:
        summary = QCoreApplication::translate("norvix::app",
                                              "ファイルが選ばれていないため、何もしませんでした");
        break;
    case hk::FileToolWindow::Result::Closed:
        break;
    }
    reloadLevel(shownPage);
    if (!summary.isEmpty())
        report(summary);
}

void Housekeeping::deletePageFiles()
{
    openFileTool(false);
}

void Housekeeping::archivePageFiles()
{
    openFileTool(true);
}

void Housekeeping::cleanUpOrphans()
{
    session::BookSession &book = m_window.session();
    if (book.levels().isEmpty())
        return;
    const QString folder = book.levels().topFolder();
    const QString works = book.worksFolder();
    const hk::Orphans orphans =
        runBusy(m_window.dialogParent(),
                QCoreApplication::translate("norvix::app", "ページを調べています…"),
                [folder, works] { return hk::findOrphans(folder, hk::findUsage(works)); });
    if (!orphans.error.isEmpty()) {
        QMessageBox::warning(&m_window.dialogParent(), u"Norvix"_s, orphans.error);
        return;
    }
    if (orphans.files.isEmpty()) {
        QMessageBox::information(
            &m_window.dialogParent(), u"Norvix"_s,
            QCoreApplication::translate("norvix::app", "不用なファイルが見つかりません。"));
        return;
    }
    QList<hk::ListedFile> files;
    for (const QString &file : orphans.files)
        files.append({file, true, {}});
    hk::FileToolWindow &tool = *Form3();
    tool.setFiles(QCoreApplication::translate("norvix::app", "リンク切れファイルの削除"),
                  hk::FileToolWindow::Action::Delete, files);
    tool.exec();
    QString summary = tool.renamed() ? tool.renameSummary() : QString();
    if (tool.result() == hk::FileToolWindow::Result::Deleted)
        trashFiles(tool.selectedFiles(), summary);
    else if (tool.result() == hk::FileToolWindow::Result::NothingSelected)
        summary = QCoreApplication::translate("norvix::app",
                                              "ファイルが選ばれていないため、何もしませんでした");
    reloadLevel(currentPagePath());
    if (!summary.isEmpty())
        report(summary);
}

void Housekeeping::openArchive()
{
    session::BookSession &book = m_window.session();
    const QString archive = hk::archiveFolder(book.worksFolder());
    if (book.levels().isEmpty() ||
        QDir::cleanPath(book.levels().topFolder()).toLower() == archive.toLower())
        return;
    const QStringList pages =
        navigation::archivePages(book.worksFolder(), book.levels().albumMode());
    if (pages.isEmpty())
        return;
    book.counters().browseDepth = 0;
    book.levels().SetCurrentIndex(book.levels().CurrentIndex() + book.counters().linkPageStep);
    if (!book.levels().LoadLevel(archive, 0, true))
        return;
    // Pages archived from sub-folders lie in sub-folders of the archive.
    if (book.levels().top().pages != pages) {
        book.levels().top().pages = pages;
        book.levels().LoadTitles();
    }
    m_window.RebuildTags();
    m_window.ShowCurrentPage(true);
}

void Housekeeping::changeTagOrder()
{
    session::BookSession &book = m_window.session();
    if (!levelIsFolder() || book.levels().PageCount() == 0)
        return;
    const int count = book.levels().PageCount();
    const int current = qBound(0, book.levels().CurrentIndex(), count - 1);
    hk::TagMoveWindow &move = *Form5();
    move.setPosition(current, count);
    if (move.exec() != QDialog::Accepted)
        return;
    book.markListingOutOfDate();
    const std::optional<int> target = move.chosenIndex(count);
    if (!target)
        return;
    QStringList order = book.levels().top().pages;
    order.move(current, *target);
    renamePages(
        [folder = book.levels().topFolder(), order] { return hk::tagOrderRenames(folder, order); },
        QCoreApplication::translate("norvix::app", "タグの表示順を変えます。"));
}

void Housekeeping::renamePages(const std::function<QList<hk::FileRename>()> &renames,
                               const QString &question)
{
    const QString page = currentPagePath();
    const QString works = m_window.session().worksFolder();
    const hk::ChangePlan plan =
        runBusy(m_window.dialogParent(),
                QCoreApplication::translate("norvix::app", "ページを調べています…"),
                [renames, works] { return hk::planRenames(renames(), hk::findUsage(works)); });
    // Renamed files break links from outside the book: the teacher sees how many first.
    if (!question.isEmpty() && plan.ok() && !plan.steps.isEmpty() &&
        QMessageBox::question(
            &m_window.dialogParent(), u"Norvix"_s,
            question + u'\n' +
                QCoreApplication::translate("norvix::app", "%1。よろしいですか").arg(plan.intent),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const bool done = apply(plan);
    reloadLevel(done ? pathAfter(m_last, page) : page);
    if (done)
        report(plan.summary);
}

void Housekeeping::fileNameOrder()
{
    session::BookSession &book = m_window.session();
    if (!levelIsFolder() || book.levels().PageCount() == 0)
        return;
    if (QMessageBox::question(
            &m_window.dialogParent(), u"Norvix"_s,
            QCoreApplication::translate("norvix::app", "ファイル名を書き換えていいですか"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    book.markListingOutOfDate();
    renamePages([folder = book.levels().topFolder(), pages = book.levels().top().pages] {
        return hk::prefixStripRenames(folder, pages);
    });
}

void Housekeeping::undoLast()
{
    if (m_last.isEmpty())
        return;
    const hk::ChangeJournal last = m_last;
    const hk::ChangeResult result = runBusy(
        m_window.dialogParent(), QCoreApplication::translate("norvix::app", "元に戻しています…"),
        [last] { return hk::undo(last); });
    m_window.session().markListingOutOfDate();
    if (!result.ok) {
        QMessageBox::warning(&m_window.dialogParent(), u"Norvix"_s, result.error);
        return;
    }
    m_last = {};
    reloadLevel(pathAfter(result.journal, currentPagePath()));
    report(QCoreApplication::translate("norvix::app", "元に戻しました: ") + last.summary);
}

void addUndoItem(QMenu &menu, Housekeeping &housekeeping)
{
    if (!housekeeping.canUndo())
        return;
    menu.addSeparator();
    QAction *undo = menu.addAction(QCoreApplication::translate("norvix::app", "元に戻す"));
    undo->setObjectName(u"undoHousekeepingAction"_s);
    QObject::connect(undo, &QAction::triggered, &menu,
                     [&housekeeping] { housekeeping.undoLast(); });
}

} // namespace norvix::app
