// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileprogress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// An operation that ends sooner is over without a dialog flashing up.
constexpr int showAfterMilliseconds = 500;
// The worker only stores its figures and the window thread polls them at this pace, so the worker
// touches no widget and a fast copy cannot flood the event loop.
constexpr int refreshMilliseconds = 100;
// The bar's range when it counts bytes (a range in int cannot hold a big file's bytes).
constexpr int byteSteps = 1000;

// A progress dialog that stays up once stopped, while the operation undoes what it did:
// Escape and the window's close button count as "中止" too.
class StoppableProgress final : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

    // The inherited reject() would hide the dialog while the worker is still busy.
    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Ignoring the event keeps the window open; it goes when waitWithProgress returns.
        event->ignore();
        emit canceled();
    }
};

// Drops the user's input to every window but the progress dialog while an operation runs:
// before the dialog shows, the window's own modality does not hold yet.
class InputBlocker final : public QObject
{
public:
    // Installed on the application object, the filter sees the events of the whole window thread.
    // It therefore must live no longer than the wait, and the destructor takes it out.
    explicit InputBlocker(QWidget &allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // User input goes on to the parent check below, while painting, timers and the rest
            // pass through, or the dialog would freeze. Native input arrives at the dialog's
            // QWindow first, which is not a child of the widget, so both are compared. Until that
            // window exists the handle is null and matches nothing.
            break;
        default:
            return false;
        }
        // The dialog's own parts, its shortcuts (Escape) among them, are allowed.
        for (const QObject *o = watched; o; o = o->parent())
            if (o == &m_allowed || o == m_allowed.windowHandle())
                return false;
        // Returning true discards the event; it is not queued for later.
        return true;
    }

private:
    QWidget &m_allowed;
};

QString bytesText(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

void FileJob::setTotal(int files, qint64 bytes)
{
    m_files = files;
    m_bytes = bytes;
}

void FileJob::beginFile(int filesDone, const QString &name, qint64 bytesDone)
{
    {
        // The lock covers just the name, because a QString cannot be read while another thread
        // writes it. The numbers are atomic and need none.
        const std::lock_guard lock(m_mutex);
        m_current = name;
    }
    m_filesDone = filesDone;
    m_bytesDone = bytesDone;
}

std::function<bool(qint64)> FileJob::copyProgress()
{
    // The starting count is taken when the callback is made, so ask for a new one after beginFile
    // for each file. With 500 bytes before and 200 of this file copied, the operation stands at
    // 700. The callback points to this job, which has to outlive it.
    const qint64 before = m_bytesDone;
    return [this, before](qint64 bytesOfFile) {
        m_bytesDone = before + bytesOfFile;
        return !m_stopped;
    };
}

FileJob::Figures FileJob::figures() const
{
    // The numbers are read one after another, so they may mix two moments of the work. That is
    // good enough for display, but not for deciding anything.
    Figures f;
    f.files = m_files;
    f.filesDone = m_filesDone;
    f.bytes = m_bytes;
    f.bytesDone = m_bytesDone;
    const std::lock_guard lock(m_mutex);
    f.current = m_current;
    return f;
}

void waitWithProgress(QWidget &parent, const QString &label, bool stoppable, FileJob &job,
                      QFutureWatcherBase &watcher, const FiguresShown &shown)
{
    // Work that is already finished needs no dialog and no event loop.
    if (watcher.isFinished())
        return;
    QWidget &window = *parent.window();
    // A range of 0 to 0 shows a busy bar, which remains until refresh learns a total.
    StoppableProgress dialog(label, QString(), 0, 0, &window);
    dialog.setObjectName(u"fileProgress"_s);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setWindowModality(Qt::WindowModal);
    // Otherwise the dialog would close or reset itself on reaching its maximum, although the
    // worker may still have something to finish.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(420);
    if (stoppable)
        dialog.setCancelButtonText(QCoreApplication::translate("norvix::app", "中止"));
    else
        dialog.setCancelButton(nullptr);
    // Its own answer to "中止" would hide it at once.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, nullptr);
    // The button, Escape and the close button all arrive here; a second press does nothing. stop()
    // merely raises a flag, which takes effect when the work next asks for it.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&job, &dialog, stoppable] {
        if (!stoppable || job.stopped())
            return;
        job.stop();
        dialog.setLabelText(QCoreApplication::translate(
            "norvix::app", "中止しています。ここまでにしたことを元に戻しています…"));
    });
    // Declared after the dialog so that it is destroyed first, as it holds a reference to it.
    InputBlocker blocker(dialog);

    const auto refresh = [&] {
        // Keeps the text about undoing in place; the next tick would otherwise overwrite it.
        if (job.stopped())
            return;
        const FileJob::Figures f = job.figures();
        if (shown)
            shown(f);
        QString text = label;
        if (!f.current.isEmpty())
            text += u"\n%1"_s.arg(f.current);
        if (f.files > 0) {
            text += QCoreApplication::translate("norvix::app", "\n%1 / %2 ファイル")
                        .arg(f.filesDone)
                        .arg(f.files);
            if (f.bytes > 0)
                text += QCoreApplication::translate("norvix::app", "　%1 / %2")
                            .arg(bytesText(f.bytesDone), bytesText(f.bytes));
        } else if (f.bytesDone > 0) {
            text += u"\n%1"_s.arg(bytesText(f.bytesDone));
        }
        dialog.setLabelText(text);
        if (f.bytes > 0) {
            dialog.setMaximum(byteSteps);
            // Scales bytes to the bar's steps: 3000 of 12000 bytes gives 3000 * 1000 / 12000 =
            // 250. The cap covers a count that runs past the total measured beforehand.
            dialog.setValue(int(std::min<qint64>(byteSteps, f.bytesDone * byteSteps / f.bytes)));
        } else if (f.files > 0) {
            dialog.setMaximum(f.files);
            dialog.setValue(std::min(f.filesDone, f.files));
        }
    };
    QTimer refresher;
    QObject::connect(&refresher, &QTimer::timeout, &dialog, refresh);
    refresher.start(refreshMilliseconds);
    // Refreshing first means the dialog appears with its text and bar filled in. With the dialog
    // as context, the timer does nothing if the wait ended earlier.
    QTimer::singleShot(showAfterMilliseconds, &dialog, [&] {
        refresh();
        dialog.show();
    });

    QEventLoop loop;
    // The signal is delivered through this thread's event loop, so work that ends just before
    // exec() still ends the loop.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
}

} // namespace norvix::app
