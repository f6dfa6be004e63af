// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/classrecordswindow.h"

#include "platform/files.h"

#include "ui_classrecordswindow.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// Which summary row an item belongs to: 0 for learners, 1 totals, 2 averages.
constexpr int SummaryRole = Qt::UserRole + 1;
// The value sorted by: a double for numbers, the text otherwise.
constexpr int SortRole = Qt::UserRole + 2;

// Sorts learners by the column; numbers before texts, empty cells last. The totals and
// averages stay below the learners in either order.
class LearnersFirstSort final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // A descending sort puts the greater row first, so an answer that must hold in both directions
    // has to be turned round here. Take a learner (0) and the totals (1): ascending, 0 < 1 puts
    // the learner first; descending, 1 > 0 calls the totals the lesser row, which again leaves
    // them below.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const int ls = left.data(SummaryRole).toInt();
        const int rs = right.data(SummaryRole).toInt();
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        // Totals (1) and averages (2) are compared by the same rule, so the totals stay above the
        // averages too.
        if (ls != 0 || rs != 0)
            return ascending ? ls < rs : ls > rs;
        const QVariant lv = left.data(SortRole);
        const QVariant rv = right.data(SortRole);
        const bool lnum = lv.typeId() == QMetaType::Double;
        const bool rnum = rv.typeId() == QMetaType::Double;
        const bool lempty = !lnum && lv.toString().isEmpty();
        const bool rempty = !rnum && rv.toString().isEmpty();
        // Exactly one cell is empty here. In a descending sort the empty one is called the lesser,
        // which puts it last there as well.
        if (lempty != rempty)
            return ascending ? rempty : lempty;
        if (lnum && rnum)
            return lv.toDouble() < rv.toDouble();
        if (lnum != rnum)
            return lnum;
        return QString::localeAwareCompare(lv.toString(), rv.toString()) < 0;
    }
};

// The item has no owner until its row is appended to the model. The summary number must be set on
// each cell, since the sort reads it from whichever column is sorted by.
QStandardItem *cell(const QString &text, int summary)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(summary, SummaryRole);
    // Numbers are kept as doubles so that 9 sorts before 10; as texts "10" would come first.
    // Learner names pass through here too, so a file named 12.txt sorts as a number.
    if (const auto n = recordNumber(text)) {
        item->setData(*n, SortRole);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        item->setData(text, SortRole);
    }
    return item;
}

} // namespace

ClassRecordsWindow::ClassRecordsWindow(const QString &historyFolder, QWidget *parent,
                                       RecordFollowing following)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::ClassRecordsWindow>()),
      m_historyFolder(historyFolder), m_model(new QStandardItemModel(this)),
      m_sorted(new LearnersFirstSort(this)), m_watcher(new QFileSystemWatcher(this)),
      m_reloadSoon(new QTimer(this)), m_look(new QTimer(this)),
      m_printDialogs(output::systemPrintDialogs())
{
    m_ui->setupUi(this);
    m_sorted->setSourceModel(m_model);
    m_ui->recordTable->setModel(m_sorted);
    m_ui->recordTable->verticalHeader()->hide();
    // Column -1 means no sort: the rows start in the model's order, by learner name with the
    // summary rows last.
    m_ui->recordTable->sortByColumn(-1, Qt::AscendingOrder);
    m_ui->folderLabel->setText(QDir::toNativeSeparators(historyFolder));
    m_reloadSoon->setSingleShot(true);
    m_reloadSoon->setInterval(following.gatherMs);
    connect(m_reloadSoon, &QTimer::timeout, this, &ClassRecordsWindow::reload);
    // Not restarted by later notifications: a steady stream of answers still shows.
    const auto soon = [this] {
        // The first notification sets the time of the reading. With 300 ms, notifications at 0,
        // 200 and 290 ms give one reading at 300 ms.
        if (!m_reloadSoon->isActive())
            m_reloadSoon->start();
    };
    if (following.notifications) {
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, soon);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, soon);
    }
    // This timer repeats and also runs beside the notifications, so a change they miss is found at
    // the next look.
    m_look->setInterval(following.lookMs);
    connect(m_look, &QTimer::timeout, this, &ClassRecordsWindow::onLook);
    m_look->start();
    connect(m_ui->exportButton, &QPushButton::clicked, this, &ClassRecordsWindow::onExportClicked);
    connect(m_ui->printButton, &QPushButton::clicked, this, &ClassRecordsWindow::onPrintClicked);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because reload() uses the view's selection model, which exists once the view has
    // its model, and the timers and watcher made above.
    reload();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the whole type to delete it.
ClassRecordsWindow::~ClassRecordsWindow() = default;

// Reads the sorted model and not m_records, so the printed rows come in the order on screen.
QString ClassRecordsWindow::tableHtml() const
{
    // Names and values come from files, so a "<" or "&" in them must not be read as markup.
    const auto escaped = [](const QVariant &v) { return v.toString().toHtmlEscaped(); };
    QString html =
        u"<h3>%1</h3><p>%2</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>"_s.arg(
            windowTitle().toHtmlEscaped(),
            QDir::toNativeSeparators(m_historyFolder).toHtmlEscaped());
    for (int c = 0; c < m_sorted->columnCount(); ++c)
        html += u"<th>"_s + escaped(m_sorted->headerData(c, Qt::Horizontal)) + u"</th>"_s;
    html += u"</tr>"_s;
    for (int r = 0; r < m_sorted->rowCount(); ++r) {
        // Relies on fillTable() appending exactly two summary rows and on the sort keeping them
        // last: with 30 learners there are 32 rows, and rows 30 and 31 are bold.
        const bool summary = r >= m_sorted->rowCount() - 2; // totals and averages
        html += u"<tr>"_s;
        for (int c = 0; c < m_sorted->columnCount(); ++c) {
            const QString text = escaped(m_sorted->index(r, c).data());
            const QString align = c == 0 ? QString() : u" align=\"right\""_s;
            // Both texts go in with one arg call, which does not search inserted text for
            // placeholders, so a value holding "%1" stays as it is.
            html += u"<td%1>%2</td>"_s.arg(align, summary ? u"<b>"_s + text + u"</b>"_s : text);
        }
        html += u"</tr>"_s;
    }
    return html + u"</table>"_s;
}

QTableView *ClassRecordsWindow::table() const
{
    return m_ui->recordTable;
}

namespace {

// What tells a changed record folder without reading the records.
QStringList recordFiles(const QString &historyFolder)
{
    QStringList files;
    const QFileInfoList infos = QDir(historyFolder).entryInfoList({u"*.txt"_s}, QDir::Files);
    // The time is taken in milliseconds, which tells a rewrite that leaves the size unchanged. A
    // folder that does not exist gives an empty list.
    for (const QFileInfo &info : infos)
        files.append(u"%1 %2 %3"_s.arg(info.fileName())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch()));
    return files;
}

} // namespace

// After a reading started by a notification the lists are equal again, so the next look does not
// read the records a second time.
void ClassRecordsWindow::onLook()
{
    if (recordFiles(m_historyFolder) != m_filesRead)
        reload();
}

// The order at the start matters: watch, list the files, then read. A record written between the
// listing and the reading differs from the stored list, so the next look reads it again; listed
// afterwards, the change would pass unnoticed.
void ClassRecordsWindow::reload()
{
    // This reading also covers the notifications gathered so far.
    m_reloadSoon->stop();
    watchFolder();
    m_filesRead = recordFiles(m_historyFolder);
    m_records = readClassRecords(m_historyFolder);

    // The teacher's place in the table outlives the new reading: the selected learners, the
    // current cell and the learner at the top of the view, found again by name.
    QTableView *view = m_ui->recordTable;
    const auto learnerAt = [this](int row) { return m_sorted->index(row, 0).data().toString(); };
    QStringList selected;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        selected.append(learnerAt(index.row()));
    const QModelIndex current = view->currentIndex();
    const QString currentLearner = current.isValid() ? learnerAt(current.row()) : QString();
    // The column is remembered by its key, because a new key can be sorted in before it and move
    // it to the right.
    const QString currentKey =
        current.isValid() ? m_sorted->headerData(current.column(), Qt::Horizontal).toString()
                          : QString();
    const QModelIndex top = view->indexAt(QPoint(0, 0));
    const QString topLearner = top.isValid() ? learnerAt(top.row()) : QString();
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();

    // Clears the model and with it the selection and the current cell, so all that is to be kept
    // must be taken before this call.
    fillTable();

    // Gives -1 for a learner whose file is gone; the callers then leave that learner out.
    const auto rowOf = [this, &learnerAt](const QString &learner) {
        for (int r = 0; r < m_sorted->rowCount(); ++r)
            if (learnerAt(r) == learner)
                return r;
        return -1;
    };
    QItemSelection selection;
    for (const QString &learner : selected)
        if (const int r = rowOf(learner); r >= 0)
            selection.select(m_sorted->index(r, 0),
                             m_sorted->index(r, m_sorted->columnCount() - 1));
    // Column 0, the learner's name, stands in when the key no longer exists.
    int currentColumn = 0;
    for (int c = 0; c < m_sorted->columnCount(); ++c)
        if (m_sorted->headerData(c, Qt::Horizontal).toString() == currentKey)
            currentColumn = c;
    // NoUpdate moves the current cell without selecting it; the selection is put back separately
    // below.
    if (const int r = rowOf(currentLearner); r >= 0)
        view->selectionModel()->setCurrentIndex(m_sorted->index(r, currentColumn),
                                                QItemSelectionModel::NoUpdate);
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view->horizontalScrollBar()->setValue(horizontal);
    view->verticalScrollBar()->setValue(vertical);
    // The old scroll value fits only if no row was added or removed above. When another learner is
    // now at the top, the remembered one is scrolled back there.
    if (const int r = rowOf(topLearner); r >= 0 && view->indexAt(QPoint(0, 0)).row() != r)
        view->scrollTo(m_sorted->index(r, 0), QAbstractItemView::PositionAtTop);
    // Sent after every reading, even one that found nothing new. The one made in the constructor
    // comes before a receiver can be connected.
    emit recordsReloaded();
}

void ClassRecordsWindow::watchFolder()
{
    // Watched before reading, so that a record written meanwhile is read again. The folder
    // may appear only when the first record is written: the folder above it is watched
    // until then.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    // Paths are taken out and added afresh because the watcher drops a file that was removed or
    // replaced, as an atomic rewrite does.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    const QFileInfo folder(m_historyFolder);
    if (folder.isDir()) {
        // The folder itself reports files that come and go; each file is added as well to report
        // changes to its content.
        m_watcher->addPath(m_historyFolder);
        const QStringList names = QDir(m_historyFolder).entryList({u"*.txt"_s}, QDir::Files);
        for (const QString &name : names)
            m_watcher->addPath(QDir(m_historyFolder).filePath(name));
    } else if (QFileInfo(folder.absolutePath()).isDir()) {
        // When the folder appears, this reports it, and the reload that follows watches the folder
        // itself. If the parent is missing too, the regular look is what remains.
        m_watcher->addPath(folder.absolutePath());
    }
}

void ClassRecordsWindow::fillTable()
{
    // Taken before clear(), since a header that loses its columns can lose its sort indicator too.
    const int sortColumn = m_ui->recordTable->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = m_ui->recordTable->horizontalHeader()->sortIndicatorOrder();
    m_model->clear();
    QStringList header{QCoreApplication::translate("norvix::commands", "学習者")};
    header.append(m_records.keys);
    m_model->setHorizontalHeaderLabels(header);
    for (const LearnerRow &row : m_records.rows) {
        // The name takes column 0, so the value of key c stands in column c + 1, under the header
        // built the same way.
        QList<QStandardItem *> items{cell(row.learner, 0)};
        for (const QString &value : row.values)
            items.append(cell(value, 0));
        if (!row.error.isEmpty())
            items.front()->setToolTip(
                QCoreApplication::translate("norvix::commands", "読み込めません: ") + row.error);
        m_model->appendRow(items);
    }
    // The numbers 1 and 2 are the summary rows that LearnersFirstSort keeps at the bottom.
    QList<QStandardItem *> totals{cell(QCoreApplication::translate("norvix::commands", "合計"), 1)};
    QList<QStandardItem *> averages{
        cell(QCoreApplication::translate("norvix::commands", "平均"), 2)};
    for (qsizetype c = 0; c < m_records.keys.size(); ++c) {
        const auto t = m_records.total(c);
        const auto a = m_records.average(c);
        // A key without any number gives an empty cell instead of 0.
        totals.append(cell(t ? formatRecordNumber(*t) : QString(), 1));
        averages.append(cell(a ? formatRecordNumber(*a) : QString(), 2));
    }
    for (QList<QStandardItem *> *row : {&totals, &averages}) {
        for (QStandardItem *item : *row) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        m_model->appendRow(*row);
    }
    // The new reading may have fewer keys, so the old sort column may be gone; the rows then keep
    // the model's order.
    if (sortColumn >= 0 && sortColumn < m_model->columnCount())
        m_sorted->sort(sortColumn, order);
    m_ui->recordTable->resizeColumnsToContents();
}

// Writes m_records, so the CSV keeps the order of learner names whatever the sort on screen,
// unlike tableHtml().
bool ClassRecordsWindow::exportCsv(const QString &path, QString *error) const
{
    return platform::writeFileAtomically(path, classRecordsCsv(m_records), error);
}

void ClassRecordsWindow::onPrintClicked()
{
    QTextDocument document;
    const output::PrintOutcome outcome = output::printJob(
        this, windowTitle(), m_printDialogs,
        [&document, this](QPainter &painter, QPrinter &printer) {
            // Laid out for the printer, page by page: a long class runs over several pages.
            document.documentLayout()->setPaintDevice(&printer);
            document.setHtml(tableHtml());
            // The page is measured in device pixels, the units the painter draws in, so the
            // document breaks its pages where the paper ends.
            const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
            document.setPageSize(page);
            for (int i = 0; i < document.pageCount(); ++i) {
                // The printer starts with its first page open, so a new one is asked for from the
                // second on; false ends the job when that fails.
                if (i > 0 && !printer.newPage())
                    return false;
                painter.save();
                // Moves page i of the long document to the top of the sheet: with a height of
                // 1000, i = 2 draws the strip from 2000 to 3000 at 0 to 1000.
                painter.translate(0, -i * page.height());
                document.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
                painter.restore();
            }
            return true;
        });
    // Other outcomes pass without a message.
    if (outcome.kind == output::PrintOutcome::Kind::Failed)
        QMessageBox::warning(this, windowTitle(), outcome.message);
}

void ClassRecordsWindow::onExportClicked()
{
    // Suggests the folder above the history folder, so the CSV is not put among the records.
    const QString path = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("norvix::commands", "CSVに書き出す"),
        QFileInfo(m_historyFolder).absolutePath() +
            QCoreApplication::translate("norvix::commands", "/クラスの記録.csv"),
        u"CSV (*.csv)"_s);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!exportCsv(path, &error))
        QMessageBox::warning(
            this, windowTitle(),
            QCoreApplication::translate("norvix::commands", "CSVを保存できませんでした。\n") +
                error);
}

} // namespace norvix::commands
