// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileimport.h"

#include "app/fileprogress.h"
#include "app/mainwindowstate.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "app/windowparts.h"
#include "importing/handedfiles.h"
#include "importing/importfiles.h"
#include "importing/launcher.h"
#include "platform/settings.h"
#include "session/booksession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Text is taken too, to be refused with a word rather than silently.
bool mayHoldFiles(const QMimeData &data)
{
    return data.hasUrls() || data.hasText();
}

// The bytes a copy of path moves: a folder's files together.
qint64 bytesToCopy(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder is not walked, so a link pointing back up the tree cannot make the count
    // run on. The result only feeds the progress figures.
    if (!info.isDir() || info.isSymLink())
        return info.size();
    qint64 bytes = 0;
    // Hidden and system files count as well, or a folder holding many of them would show too small
    // a total. Links inside the folder are left out.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += it.nextFileInfo().size();
    return bytes;
}

// What the worker hands back to the window thread. leftOver is filled only when report.stopped is
// set, so an empty list after a stop means that everything was taken out again.
struct ImportOutcome
{
    importing::ImportReport report;
    QStringList leftOver; // made by a stopped import and not removed
};

// Removes what a stopped import made: every file, folder and page it added is new, so
// nothing goes to the trash.
QStringList removeImported(const importing::ImportReport &report)
{
    // Collects the paths that could not be removed, for the warning the user gets after stopping.
    QStringList left;
    for (const importing::ImportedFile &file : report.files) {
        // Each entry may have made two things, its page and the copied file. An empty path means
        // there was nothing of that kind. A path equal to the source is the user's own file, used
        // where it lay, and deleting it would destroy the original.
        for (const QString &made : {file.page, file.file}) {
            if (made.isEmpty() || made == file.source)
                continue;
            const QFileInfo info(made);
            // isDir() follows links, so a link to a folder would pass for a folder and
            // removeRecursively() would empty the folder it points to. QFile::remove() takes away
            // only the link itself.
            const bool removed = info.isDir() && !info.isSymLink() ? QDir(made).removeRecursively()
                                                                   : QFile::remove(made);
            // Removing a path that was not there fails too, but leaves nothing to report. exists()
            // is false for a link whose target is gone, so isSymLink() is asked as well.
            if (!removed && (info.exists() || info.isSymLink()))
                left << made;
        }
    }
    return left;
}

// ImportFiles on a worker thread, telling job of each file and its bytes; when the user
// stops it, what went in is taken out again so the folder is as before.
ImportOutcome importStoppably(QStringList handed, importing::ImportSettings settings, FileJob &job)
{
    // For entries of 10, 30 and 5 bytes this becomes 0, 10, 40, and the total ends at 45.
    QList<qint64> before; // the bytes of the entries before each
    qint64 bytes = 0;
    for (const QString &file : handed) {
        before << bytes;
        bytes += bytesToCopy(file);
    }
    // The totals are set before the import starts, so the dialog can show a proportion from the
    // first file on.
    job.setTotal(int(handed.size()), bytes);
    const QStringList names = handed;
    // The callback holds references to before, names and job, so it must not be called once this
    // function has returned. value() gives an empty name or 0 for an index outside the lists
    // instead of failing.
    settings.watch = [&](int entry, qint64 done) {
        // Zero bytes done marks the start of an entry and sets its name. Later calls only move the
        // byte count: with 10 bytes before the entry and 20 done of it, the operation stands at
        // 30.
        if (done == 0)
            job.beginFile(entry, QFileInfo(names.value(entry)).fileName(), before.value(entry));
        else
            job.setBytesDone(before.value(entry) + done);
        // Returning false is how the user's stop reaches the import.
        return !job.stopped();
    };
    ImportOutcome outcome;
    outcome.report = importing::ImportFiles(handed, settings);
    // The removal still runs on the worker, so the progress dialog stays up and input stays
    // blocked until the folder has been tidied.
    if (outcome.report.stopped)
        outcome.leftOver = removeImported(outcome.report);
    return outcome;
}

} // namespace

// The drop target becomes the parent and deletes this object with itself. The window is held by
// reference and has to outlive it.
FileImport::FileImport(WindowParts &window, QAction &pasteAction, QWidget &dropTarget)
    : QObject(&dropTarget), m_window(window)
{
    connect(&pasteAction, &QAction::triggered, this, &FileImport::paste);
    dropTarget.setAcceptDrops(true);
    dropTarget.installEventFilter(this);
}

bool FileImport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (mayHoldFiles(*drag->mimeData()))
            drag->acceptProposedAction();
        // The event ends here even when the drag was not accepted, so the widget's own drag
        // handlers do not see it.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        // The drop is accepted whatever it holds; acceptDrop then tells the user if there was no
        // file in it.
        drop->acceptProposedAction();
        acceptDrop(*drop->mimeData());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FileImport::acceptDrop(const QMimeData &data)
{
    // The list is drawn from data at once. importFiles runs an event loop while it waits, and data
    // is not touched again after this line.
    const importing::HandedFiles handed = importing::handedFiles(data);
    if (handed.files.isEmpty()) {
        m_window.ShowMessage(QCoreApplication::translate(
            "norvix::app",
            "ファイルだけを取り込めます（ウェブのアドレスや文字は取り込めません）。"));
        return;
    }
    importFiles(handed.files);
}

void FileImport::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const importing::HandedFiles handed =
        data ? importing::handedFiles(*data) : importing::HandedFiles{};
    if (!handed.files.isEmpty()) {
        importFiles(handed.files);
        return;
    }
    if (data && data->hasImage()) {
        // A screenshot: a PNG file stamped with the moment of pasting, made into a page as
        // a dropped picture would be.
        QTemporaryDir temporary;
        QString error;
        // The picture lies in a folder that is deleted when this block ends. That works because
        // importFiles copies the file and returns only after the worker has finished.
        const QString picture = importing::writeClipboardPicture(
            qvariant_cast<QImage>(data->imageData()), temporary.path(),
            QDateTime::currentDateTime(), &error);
        if (picture.isEmpty())
            QMessageBox::warning(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                                 error);
        else
            importFiles({picture}, false);
        return;
    }
    m_window.ShowMessage(QCoreApplication::translate(
        "norvix::app", "クリップボードに貼り付けられるファイルや画像がありません。"
                       "ファイルマネージャーでファイルをコピーしてから貼り付けてください。"));
}

// Expects at least one file, since files.first() is read without a check; acceptDrop and paste
// both test for an empty list beforehand.
void FileImport::importFiles(QStringList files, bool launcherAllowed)
{
    session::BookSession &book = m_window.session();
    // Without an open level there is no folder to import into.
    if (book.levels().isEmpty())
        return;
    // The wait for the worker runs an event loop, so this method can be entered again before the
    // first call has returned.
    if (m_busy) {
        m_window.ShowMessage(QCoreApplication::translate(
            "norvix::app", "ほかのファイルを取り込んでいます。終わってからもう一度どうぞ。"));
        return;
    }
    // The first file alone decides. If it is an icon picture and three files were handed over, the
    // other two are not imported, and makeLauncher is given 2 to tell the user so.
    if (launcherAllowed && importing::isLauncherPicture(files.first())) {
        makeLauncher(files.first(), files.size() - 1);
        return;
    }
    // Set only after the early returns above, so none of them can leave it on.
    m_busy = true;

    importing::ImportSettings settings;
    settings.targetFolder = book.levels().topFolder();
    settings.copying = true;
    settings.pluginAddress = platform::settings::pluginAddress();
    // Blocks here until the worker is done while the window keeps painting. The worker gets its
    // own copies of the settings and the file list.
    const ImportOutcome outcome =
        runFileJob(m_window.dialogParent(),
                   QCoreApplication::translate("norvix::app", "ファイルを取り込んでいます…"), true,
                   [settings, handed = files](FileJob &job) mutable {
                       return importStoppably(handed, std::move(settings), job);
                   });
    const importing::ImportReport &report = outcome.report;
    m_busy = false;

    // Even a stopped import changed the folder for a while, and leftOver may still lie in it, so
    // the level is reloaded on this path too.
    if (report.stopped) {
        book.markListingOutOfDate();
        reloadLevel();
        if (outcome.leftOver.isEmpty())
            m_window.ShowMessage(QCoreApplication::translate(
                "norvix::app",
                "取り込みを中止しました。この取り込みでコピーしたファイルとページは消しました。"));
        else
            QMessageBox::warning(
                &m_window.dialogParent(), QApplication::applicationDisplayName(),
                QCoreApplication::translate(
                    "norvix::app", "取り込みを中止しましたが、次のファイルを消せませんでした。\n%1")
                    .arg(outcome.leftOver.join(u'\n')));
        return;
    }

    book.markListingOutOfDate();
    reloadLevel();

    QWidget &parent = m_window.dialogParent();
    const QString title = QApplication::applicationDisplayName();
    // The three messages from here on do not exclude each other: one import can have failures,
    // files copied without a page and renamed files, and each is told separately.
    if (!report.succeeded()) {
        const QStringList done = report.done();
        QMessageBox::warning(
            &parent, title,
            QCoreApplication::translate(
                "norvix::app", "取り込めなかったファイルがあります。\n%1\n\n取り込んだファイル: %2")
                .arg(report.failures().join(u'\n'),
                     done.isEmpty() ? QCoreApplication::translate("norvix::app", "なし")
                                    : done.join(QCoreApplication::translate("norvix::app", "、"))));
    }
    if (const QStringList copied = report.copiedWithoutPage(); !copied.isEmpty())
        m_window.ShowMessage(
            QCoreApplication::translate(
                "norvix::app", "次のものは、ページを作らずにこのフォルダへコピーしました。\n%1")
                .arg(copied.join(u'\n')));
    if (const QStringList renamed = report.renamings(); !renamed.isEmpty())
        QMessageBox::information(
            &parent, title,
            QCoreApplication::translate(
                "norvix::app", "同じ名前のファイルがあったので、次の名前でコピーしました。\n%1")
                .arg(renamed.join(u'\n')));
}

void FileImport::makeLauncher(const QString &picture, qsizetype ignored)
{
    const StartupInfo &start = m_window.startup();
    QWidget &parent = m_window.dialogParent();
    const QString title = QApplication::applicationDisplayName();
    const importing::Launcher made =
        importing::MakeLauncher(picture, start.programPath, start.programFolder);
    // With an error there is nothing to announce or install.
    if (!made.error.isEmpty()) {
        QMessageBox::warning(&parent, title, made.error);
        return;
    }
    const QString place = QDir::toNativeSeparators(QFileInfo(made.launcher).absolutePath());
    // The arguments are passed in a single arg() call, which replaces them in one pass. A book
    // name containing something like %2 is therefore not expanded again. %1 stands twice and takes
    // the name both times.
    QString text =
        QCoreApplication::translate(
            "norvix::app", "新しい教科書「%1」を始めるためのファイルを、%2 に作りました。\n\n"
                           "教科書のフォルダ: %1\n起動用のファイル: %3\n"
                           "デスクトップの項目: %4（アイコン: %5）")
            .arg(made.name, place, QFileInfo(made.launcher).fileName(),
                 QFileInfo(made.desktopEntry).fileName(), QFileInfo(made.icon).fileName());
    if (ignored > 0)
        text +=
            QCoreApplication::translate(
                "norvix::app", "\n\n一緒に渡されたほかのファイル（%1 個）は取り込んでいません。")
                .arg(ignored);
    text += QCoreApplication::translate(
                "norvix::app", "\n\nデスクトップのアプリケーションの一覧にも「%1」を加えますか。")
                .arg(made.name);
    const auto answer =
        QMessageBox::question(&parent, title, text, QMessageBox::Yes | QMessageBox::No);
    // The launcher files exist by now. Answering no keeps them and only skips the entry in the
    // applications list.
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    const QString installed = importing::installDesktopEntry(
        made, QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation), &error);
    // An empty path signals failure, with the reason in error.
    if (installed.isEmpty())
        QMessageBox::warning(&parent, title, error);
    else
        m_window.ShowMessage(QCoreApplication::translate(
                                 "norvix::app", "アプリケーションの一覧に「%1」を加えました。\n%2")
                                 .arg(made.name, QDir::toNativeSeparators(installed)));
}

// Loads the same folder again at the same index, so the user stays on the current position after
// an import, whether finished or stopped.
void FileImport::reloadLevel()
{
    navigation::LevelStack &levels = m_window.session().levels();
    QString error;
    // On failure the tags and the page are left as they were, since there is no freshly loaded
    // level to build them from.
    if (!levels.LoadLevel(levels.topFolder(), levels.CurrentIndex(), false, &error)) {
        QMessageBox::critical(&m_window.dialogParent(), QApplication::applicationDisplayName(),
                              error);
        return;
    }
    m_window.RebuildTags();
    m_window.ShowCurrentPage(true);
}

} // namespace norvix::app
