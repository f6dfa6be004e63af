// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/filetoolwindow.h"

#include "ui_filetoolwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace norvix::housekeeping {

namespace {

// Item data that holds the plain path. The visible text may carry a note added by lineText(), so
// it cannot be used as a path.
constexpr int kPathRole = Qt::UserRole;

// Adds a note when another file uses this one as well, showing just the name of that file: for a
// usedBy of /book/p2.htm the note names p2.htm.
QString lineText(const ListedFile &file)
{
    if (file.usedBy.isEmpty())
        return file.path;
    return file.path + QCoreApplication::translate("norvix::housekeeping", "　（%1 でも使用）")
                           .arg(QFileInfo(file.usedBy).fileName());
}

} // namespace

FileToolWindow::FileToolWindow(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_ui(new Ui::FileToolWindow)
{
    m_ui->setupUi(this);
    // The default asks in a message box; setConfirm() can replace it. The title is read when the
    // question is asked, so it shows the caption from setFiles().
    m_confirm = [this](const QString &question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &FileToolWindow::onDeleteClicked);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &FileToolWindow::onArchiveClicked);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &FileToolWindow::onCloseClicked);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &FileToolWindow::onRenameClicked);
}

// Defined here, where ui_filetoolwindow.h makes Ui::FileToolWindow a complete type. The header
// only declares it, and unique_ptr needs the full type to delete it.
FileToolWindow::~FileToolWindow() = default;

// Also resets the outcome of an earlier use, so one window can be filled and shown again. The name
// typed for renaming is left as it is.
void FileToolWindow::setFiles(const QString &caption, Action action, const QList<ListedFile> &files)
{
    setWindowTitle(caption);
    m_ui->BitBtn1->setVisible(action == Action::Delete);
    m_ui->BitBtn3->setVisible(action == Action::Archive);
    m_ui->ListBox1->clear();
    for (const ListedFile &file : files) {
        // Creating the item with the list as parent adds it at once. It has to be in the list
        // before setSelected(), which has no effect on an item without a view.
        auto *item = new QListWidgetItem(lineText(file), m_ui->ListBox1);
        item->setData(kPathRole, file.path);
        item->setSelected(file.preselected);
    }
    m_result = Result::Closed;
    m_renamed = false;
    m_renameSummary.clear();
}

// Walks the rows, so the paths come in list order whatever order they were clicked in. They can
// still be read after the window has closed, because the list is cleared only by the next
// setFiles().
QStringList FileToolWindow::selectedFiles() const
{
    QStringList files;
    for (int i = 0; i < m_ui->ListBox1->count(); ++i)
        if (m_ui->ListBox1->item(i)->isSelected())
            files.append(m_ui->ListBox1->item(i)->data(kPathRole).toString());
    return files;
}

QStringList FileToolWindow::listedFiles() const
{
    QStringList files;
    for (int i = 0; i < m_ui->ListBox1->count(); ++i)
        files.append(m_ui->ListBox1->item(i)->data(kPathRole).toString());
    return files;
}

QListWidget *FileToolWindow::fileList() const
{
    return m_ui->ListBox1;
}
QPushButton *FileToolWindow::deleteButton() const
{
    return m_ui->BitBtn1;
}
QPushButton *FileToolWindow::archiveButton() const
{
    return m_ui->BitBtn3;
}
QPushButton *FileToolWindow::closeButton() const
{
    return m_ui->BitBtn2;
}
QPushButton *FileToolWindow::renameButton() const
{
    return m_ui->BitBtn4;
}
QLineEdit *FileToolWindow::nameEdit() const
{
    return m_ui->Edit1;
}

void FileToolWindow::onDeleteClicked()
{
    const qsizetype n = selectedFiles().size();
    // With nothing selected no question is asked and the window closes as NothingSelected.
    // Answering no keeps it open with the selection unchanged. No file is moved here.
    if (n > 0 &&
        !m_confirm(QCoreApplication::translate("norvix::housekeeping",
                                               "選んだ %1 ファイルをゴミ箱へ移していいですか")
                       .arg(n)))
        return;
    closeWith(n > 0 ? Result::Deleted : Result::NothingSelected);
}

void FileToolWindow::onArchiveClicked()
{
    closeWith(selectedFiles().isEmpty() ? Result::NothingSelected : Result::Copied);
}

void FileToolWindow::onCloseClicked()
{
    closeWith(Result::Closed);
}

// Sets the result before accept(), so whatever runs on the dialog's finish can read it. Every
// button that closes comes through here and accepts, even Close, so the caller has to look at
// result() and not at the dialog code. Closing by Esc leaves the Closed that setFiles() set.
void FileToolWindow::closeWith(Result result)
{
    m_result = result;
    accept();
}

void FileToolWindow::onRenameClicked()
{
    const QString typed = m_ui->Edit1->text();
    QString message;
    const QList<FileRename> renames =
        pictureRenames(listedFiles(), selectedFiles(), typed, &message);
    // No renames and no message means there is nothing to do or to tell, so the click passes
    // silently.
    if (renames.isEmpty()) {
        if (!message.isEmpty())
            QMessageBox::warning(this, windowTitle(), message);
        return;
    }
    QString name = typed.trimmed();
    // Cuts a typed folder off for the question. For img/cat the last slash is at 3, so the name
    // starts at 4: cat. Without a slash both searches give -1, and adding 1 keeps the whole text.
    // pictureRenames() has been given the text as typed.
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    if (!m_confirm(QCoreApplication::translate("norvix::housekeeping",
                                               "画像ファイル名を %1+数字に書き換えていいですか")
                       .arg(name)) ||
        !m_renamer)
        return;
    QString summary;
    const bool done = m_renamer(renames, &summary);
    // Kept on failure too, when it holds the reason instead of a summary.
    m_renameSummary = summary;
    if (!done) {
        QMessageBox::warning(this, windowTitle(), summary);
        return;
    }
    m_renamed = true;
    for (int i = 0; i < m_ui->ListBox1->count(); ++i) {
        QListWidgetItem *item = m_ui->ListBox1->item(i);
        for (const FileRename &r : renames)
            if (item->data(kPathRole).toString() == r.from) {
                // selectedFiles() and listedFiles() read this path, not the text, so it has to
                // change along with what is shown. The new text is the bare path, without a note
                // from lineText().
                item->setData(kPathRole, r.to);
                item->setText(r.to);
            }
    }
}

} // namespace norvix::housekeeping
