// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/classrecords.h"
#include "output/printing.h"

#include <QWidget>

#include <memory>

class QFileSystemWatcher;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace Ui {
class ClassRecordsWindow;
}

namespace norvix::commands {

// How the window follows the files: the folder's change notifications, gathered for a
// moment (thirty pupils answering at once make one reading), and a slow look at the
// folder for network shares where no notification ever arrives.
struct RecordFollowing
{
    int gatherMs = 300;
    int lookMs = 5000;
    bool notifications = true;
};

// The window "クラスの記録": every learner record of the works folder's history folder in
// one sortable table, one row per learner, one column per key, with totals and averages at
// the bottom whatever the sort. It follows the files: a record written while it is open
// (a pupil's answer through the classroom server, another PC on the share) shows at once,
// with the teacher's selection and scroll kept. It never writes a record.
class ClassRecordsWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ClassRecordsWindow(const QString &historyFolder, QWidget *parent = nullptr,
                                RecordFollowing following = {});
    ~ClassRecordsWindow() override;

    QTableView *table() const;
    const ClassRecords &records() const { return m_records; }
    // Writes the table as CSV (UTF-8 with BOM) atomically; false and error on failure.
    bool exportCsv(const QString &path, QString *error = nullptr) const;
    // The table as shown (sorted as on screen), as HTML for printing.
    QString tableHtml() const;
    // How "印刷…" asks for the printer; tests give a PDF printer.
    void setPrintDialogs(output::PrintDialogs dialogs) { m_printDialogs = std::move(dialogs); }

signals:
    // The table was read again from the files.
    void recordsReloaded();

private:
    void reload();
    void onLook();
    void watchFolder();
    void fillTable();
    void onExportClicked();
    void onPrintClicked();

    std::unique_ptr<Ui::ClassRecordsWindow> m_ui;
    QString m_historyFolder;
    ClassRecords m_records;
    QStandardItemModel *m_model;
    QSortFilterProxyModel *m_sorted;
    QFileSystemWatcher *m_watcher;
    // Coalesces the several notifications of one atomic rewrite into one reading.
    QTimer *m_reloadSoon;
    QTimer *m_look;
    // The record files' names, sizes and times at the last reading.
    QStringList m_filesRead;
    output::PrintDialogs m_printDialogs;
};

} // namespace norvix::commands
