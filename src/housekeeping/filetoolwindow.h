// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "housekeeping/cleanup.h"
#include "housekeeping/renaming.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace Ui {
class FileToolWindow;
}

namespace norvix::housekeeping {

// The file tool (the design's TForm3, "ファイルツール"): the files a caller listed, the
// ones to act on preselected, and one action button — delete to the trash or copy to the
// archive — plus the picture renaming group. Deleting and copying close the window; the
// caller carries them out on selectedFiles(). Renaming is done while the window stays.
class FileToolWindow final : public QDialog
{
    Q_OBJECT

public:
    // FileToolResult; NothingSelected when delete or copy was pressed with no file chosen
    enum class Result { Closed = 0, Copied = 1, Deleted = 2, NothingSelected = 3 };
    enum class Action { Delete, Archive };

    // Carries out the picture renames the window worked out; false with a message when
    // they could not be made (nothing was changed then), else a one-line summary.
    using PictureRenamer = std::function<bool(const QList<FileRename> &renames, QString *summary)>;
    // Asks a question; true for yes.
    using Confirm = std::function<bool(const QString &question)>;

    explicit FileToolWindow(QWidget *parent = nullptr);
    ~FileToolWindow() override;

    // Fills the list and shows the one action button.
    void setFiles(const QString &caption, Action action, const QList<ListedFile> &files);
    void setPictureRenamer(PictureRenamer renamer) { m_renamer = std::move(renamer); }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    Result result() const { return m_result; }
    QStringList selectedFiles() const;
    QStringList listedFiles() const;
    // The last rename summary (or why nothing was renamed).
    QString renameSummary() const { return m_renameSummary; }
    // Whether pictures were renamed while the window was open.
    bool renamed() const { return m_renamed; }

    QListWidget *fileList() const;      // ListBox1
    QPushButton *deleteButton() const;  // BitBtn1
    QPushButton *archiveButton() const; // BitBtn3
    QPushButton *closeButton() const;   // BitBtn2
    QPushButton *renameButton() const;  // BitBtn4
    QLineEdit *nameEdit() const;        // Edit1

private:
    void onDeleteClicked();  // BitBtn1Click
    void onArchiveClicked(); // BitBtn3Click
    void onCloseClicked();   // BitBtn2Click
    void onRenameClicked();  // BitBtn4Click
    void closeWith(Result result);

    std::unique_ptr<Ui::FileToolWindow> m_ui;
    PictureRenamer m_renamer;
    Confirm m_confirm;
    Result m_result = Result::Closed;
    QString m_renameSummary;
    bool m_renamed = false;
};

} // namespace norvix::housekeeping
