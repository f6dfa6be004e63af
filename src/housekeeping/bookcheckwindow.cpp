// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/bookcheckwindow.h"

#include "ui_bookcheckwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace norvix::housekeeping {

namespace {

// Shows the result of checking one works folder in a tree, opens the page of a clicked entry and
// applies a confirmed repair. recheck() runs checkBook on a pool thread, and its finished handler
// hands the result to showCheck(), which stores it in m_check and rebuilds the tree through
// addGroups(). The tree holds only indices in ProblemRole, which problemAt() turns back into
// problems, so the tree and m_check must be replaced together. After a repair is applied, or
// fails, a new check is asked for so that the list follows the files.
constexpr int ProblemRole = Qt::UserRole + 1; // the check's problems, then the archive's

// The severity is that of the one problem passed in and stands for the whole group. Both words go
// in by one arg() call, which leaves %3 as the lowest marker for the count.
QString groupTitle(const Problem &p, int count)
{
    return QCoreApplication::translate("norvix::housekeeping", "%1: %2（%3）")
        .arg(severityWord(p.severity(), true), kindTitle(p.kind, true))
        .arg(count);
}

// A regenerated quiz block runs to many lines: the question shows its start, the details
// the whole change.
QString firstLines(const QString &text)
{
    constexpr int kShown = 12;
    const QStringList lines = text.split(u'\n');
    // 12 lines come back whole; of 13 the first 12 are kept and "…" takes the next line. Text of
    // 12 lines with a newline at its end splits into 13 parts, the last one empty, and so is cut
    // too.
    if (lines.size() <= kShown)
        return text;
    return lines.mid(0, kShown).join(u'\n') + u"\n…"_s;
}

} // namespace

BookCheckWindow::BookCheckWindow(const QString &worksFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::BookCheckWindow>()),
      m_worksFolder(worksFolder)
{
    m_ui->setupUi(this);
    m_ui->problemTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_ui->problemTree, &QTreeWidget::itemClicked, this, &BookCheckWindow::onItemActivated);
    connect(m_ui->problemTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const Problem *p = selectedProblem();
        m_ui->repairButton->setEnabled(p && p->repairable());
    });
    connect(m_ui->repairButton, &QPushButton::clicked, this, &BookCheckWindow::onRepairClicked);
    connect(m_ui->recheckButton, &QPushButton::clicked, this, &BookCheckWindow::recheck);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Last, because it writes to the widgets set up above. The result arrives through the event
    // loop, so a caller can still connect to checked() after constructing the window.
    recheck();
}

// Defined here and not in the header, because the unique_ptr needs the complete
// Ui::BookCheckWindow to delete it.
BookCheckWindow::~BookCheckWindow() = default;

QTreeWidget *BookCheckWindow::problemTree() const
{
    return m_ui->problemTree;
}

void BookCheckWindow::recheck()
{
    // The flag is read and written on the window's thread alone, so a plain bool is enough. A call
    // during a check starts nothing; checked() from the running one still follows.
    if (m_running)
        return;
    m_running = true;
    m_ui->recheckButton->setEnabled(false);
    m_ui->summaryLabel->setText(
        QCoreApplication::translate("norvix::housekeeping", "点検しています…"));
    // A child of the window: when the window goes first, the watcher goes with it and the handler
    // is not called. The check itself works on its own copy of the folder's path.
    auto *watcher = new QFutureWatcher<std::optional<BookCheck>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Cleared before checked() is emitted, so that a receiver can call recheck() at once.
        m_running = false;
        m_ui->recheckButton->setEnabled(true);
        showCheck(watcher->result());
        // Not a plain delete, because the watcher is still emitting the signal being handled.
        watcher->deleteLater();
        emit checked();
    });
    // Set after the connection above, so that a check that finishes quickly is not missed.
    watcher->setFuture(QtConcurrent::run(checkBook, m_worksFolder));
}

void BookCheckWindow::showCheck(const std::optional<BookCheck> &check)
{
    // This ends the life of the former problems: references from problemAt() and pointers from
    // selectedProblem() must not be kept across it.
    m_check = check;
    QTreeWidget *tree = m_ui->problemTree;
    tree->clear();
    m_ui->repairButton->setEnabled(false);
    // m_check is empty now as well, so selectedProblem() finds nothing to offer.
    if (!check) {
        m_ui->summaryLabel->setText(
            QCoreApplication::translate("norvix::housekeeping", "フォルダを読めません: %1")
                .arg(QDir::toNativeSeparators(m_worksFolder)));
        return;
    }
    m_ui->summaryLabel->setText(
        QCoreApplication::translate("norvix::housekeeping",
                                    "%1 ページ: エラー %2、警告 %3、情報 %4")
            .arg(check->pagesRead)
            .arg(check->count(Severity::Error))
            .arg(check->count(Severity::Warning))
            .arg(check->count(Severity::Information)));
    addGroups(tree->invisibleRootItem(), check->problems, 0);
    if (check->archiveProblems.isEmpty())
        return;
    // The archive's problems under an item of their own.
    auto *archive = new QTreeWidgetItem(tree);
    // Spanning is a setting of the view, so the item has to be in the tree already, as its parent
    // argument sees to.
    archive->setFirstColumnSpanned(true);
    archive->setText(0, QCoreApplication::translate(
                            "norvix::housekeeping",
                            "書庫（PACK）: エラー %1、警告 %2、情報 %3（教科書の数には入りません）")
                            .arg(check->archiveCount(Severity::Error))
                            .arg(check->archiveCount(Severity::Warning))
                            .arg(check->archiveCount(Severity::Information)));
    // The archive's numbers go on where the book's end: with 5 book problems the archive's first
    // gets index 5 and its second 6.
    addGroups(archive, check->archiveProblems, int(check->problems.size()));
    archive->setExpanded(true);
}

// Goes through the list once and starts a group whenever the kind changes, so problems of one kind
// must stand next to each other to share a group. Needs m_check to be set.
void BookCheckWindow::addGroups(QTreeWidgetItem *parent, const QList<Problem> &problems,
                                int firstIndex)
{
    QTreeWidgetItem *group = nullptr;
    int inGroup = 0;
    const QDir works(m_check->worksFolder);
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const Problem &p = problems[i];
        // A title needs the final count, so it is written when the next kind begins. For kinds A,
        // A, B the third problem gives the first group its title with 2, and the code after the
        // loop gives the second its title with 1. At i = 0 the missing group ends the test before
        // problems[i - 1] is read.
        if (!group || p.kind != problems[i - 1].kind) {
            if (group)
                group->setText(0, groupTitle(problems[i - 1], inGroup));
            group = new QTreeWidgetItem(parent);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
            inGroup = 0;
        }
        ++inGroup;
        auto *item = new QTreeWidgetItem(group);
        item->setText(0, works.relativeFilePath(p.page));
        item->setText(1, p.line > 0 ? QString::number(p.line) : QString());
        item->setText(2, describeProblem(p, true));
        item->setText(3, adviceFor(p, true));
        // Only problem entries carry an index. Group items return an invalid QVariant, by which
        // the click and selection handlers tell them apart.
        item->setData(0, ProblemRole, firstIndex + int(i));
    }
    if (group)
        group->setText(0, groupTitle(problems.last(), inGroup));
}

// Needs m_check to be set and an index below the two lists' sizes together. With 5 book problems,
// index 6 is the archive's entry 1.
const Problem &BookCheckWindow::problemAt(int index) const
{
    return index < m_check->problems.size()
               ? m_check->problems.at(index)
               : m_check->archiveProblems.at(index - m_check->problems.size());
}

// Null when nothing is selected, when a group title is selected or when there is no check. The
// pointer leads into m_check and holds until the next showCheck().
const Problem *BookCheckWindow::selectedProblem() const
{
    const QList<QTreeWidgetItem *> items = m_ui->problemTree->selectedItems();
    if (items.isEmpty() || !m_check)
        return nullptr;
    const QVariant index = items.first()->data(0, ProblemRole);
    if (!index.isValid())
        return nullptr;
    return &problemAt(index.toInt());
}

void BookCheckWindow::onItemActivated(QTreeWidgetItem *item)
{
    const QVariant index = item->data(0, ProblemRole);
    if (index.isValid() && m_check)
        emit pageRequested(problemAt(index.toInt()).page);
}

void BookCheckWindow::onRepairClicked()
{
    const Problem *selected = selectedProblem();
    if (!selected || !selected->repairable())
        return;
    // A copy: a check still running may replace the list while the question is open.
    const Problem problem = *selected;
    QString error;
    const std::optional<RepairPreview> preview = previewRepair(problem, &error);
    // With no change to show there is nothing to confirm; the new check rebuilds the list from the
    // files as they are now.
    if (!preview) {
        QMessageBox::warning(this, windowTitle(), error);
        recheck();
        return;
    }
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    QCoreApplication::translate("norvix::housekeeping", "%1 をこのように直します。")
                        .arg(QDir(m_check->worksFolder).relativeFilePath(problem.page)),
                    QMessageBox::NoButton, this);
    ask.setObjectName(u"repairQuestion"_s);
    // Both texts go in by one arg() call, because page text may itself contain "%2", which a
    // second call would fill in.
    ask.setInformativeText(QCoreApplication::translate("norvix::housekeeping", "前:\n%1\n\n後:\n%2")
                               .arg(firstLines(preview->before), firstLines(preview->after)));
    ask.setDetailedText(QCoreApplication::translate("norvix::housekeeping", "前:\n%1\n\n後:\n%2")
                            .arg(preview->before, preview->after));
    QPushButton *apply = ask.addButton(QCoreApplication::translate("norvix::housekeeping", "直す"),
                                       QMessageBox::AcceptRole);
    ask.addButton(QCoreApplication::translate("norvix::housekeeping", "やめる"),
                  QMessageBox::RejectRole);
    ask.exec();
    // Closing the question in some other way counts as declining, since only a click on this
    // button goes on to write.
    if (ask.clickedButton() != apply)
        return;
    if (!applyRepair(problem, &error))
        QMessageBox::warning(
            this, windowTitle(),
            QCoreApplication::translate("norvix::housekeeping", "直せませんでした。\n") + error);
    recheck();
}

} // namespace norvix::housekeeping
