// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/bookcheck.h"

#include <QWidget>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class BookCheckWindow;
}

namespace norvix::housekeeping {

// The window "教科書の点検": the problems of the works folder grouped by kind, each with
// its page, line, what is wrong and what to do. A click on an entry asks for its page;
// "直す" shows the change of a mechanical repair and applies it when confirmed.
class BookCheckWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit BookCheckWindow(const QString &worksFolder, QWidget *parent = nullptr);
    ~BookCheckWindow() override;

    QTreeWidget *problemTree() const;
    // Checks again, off the window's thread; checked() follows.
    void recheck();

signals:
    void checked();
    void pageRequested(const QString &page);

private:
    void showCheck(const std::optional<BookCheck> &check);
    // One item per kind under parent, the problems' items numbered from firstIndex.
    void addGroups(QTreeWidgetItem *parent, const QList<Problem> &problems, int firstIndex);
    // The book's problems, then the archive's, by one index.
    const Problem &problemAt(int index) const;
    void onItemActivated(QTreeWidgetItem *item);
    void onRepairClicked();
    const Problem *selectedProblem() const;

    std::unique_ptr<Ui::BookCheckWindow> m_ui;
    QString m_worksFolder;
    std::optional<BookCheck> m_check;
    bool m_running = false;
};

} // namespace norvix::housekeeping
