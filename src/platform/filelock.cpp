// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filelock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

FileLock::FileLock(const QString &path) : m_path(path), m_lock(lockPathFor(path))
{
    m_lock.setStaleLockTime(StaleAfter);
}

namespace {
// The lock files this thread holds or waits for. The events processed while waiting may run
// another command on the same file; waiting for ourselves would only end at the time limit.
thread_local QSet<QString> heldHere;
} // namespace

FileLock::~FileLock()
{
    unlock();
}

QString FileLock::lockPathFor(const QString &path)
{
    const QFileInfo info(path);
    return QDir(info.path()).filePath(u'.' + info.fileName() + u".lock"_s);
}

bool FileLock::isLockFileName(QByteArrayView nativeName)
{
    return nativeName.size() > 6 && nativeName.startsWith('.') && nativeName.endsWith(".lock");
}

// QLockFile keeps the system's reason to itself: make the file once more to learn it (a
// full disk, a folder that may not be written).
QString FileLock::creationFailure() const
{
    QFile probe(lockPathFor(m_path));
    QString reason;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        reason = probe.errorString();
    } else {
        if (probe.write(QByteArray(64, ' ')) != 64 || !probe.flush())
            reason = probe.errorString();
        probe.close();
        probe.remove();
    }
    return reason.isEmpty()
               ? QCoreApplication::translate("norvix::platform", "フォルダに書き込めません")
               : reason;
}

bool FileLock::lock(QString *error, std::chrono::milliseconds wait)
{
    if (m_lock.isLocked())
        return true;
    if (heldHere.contains(m_lock.fileName())) {
        if (error)
            *error =
                QCoreApplication::translate(
                    "norvix::platform",
                    "このファイルは書き換えの途中です。しばらくしてからもう一度お試しください: %1")
                    .arg(m_path);
        return false;
    }
    heldHere.insert(m_lock.fileName());
    if (lockWaiting(error, wait))
        return true;
    heldHere.remove(m_lock.fileName());
    return false;
}

bool FileLock::lockWaiting(QString *error, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    QCoreApplication *app = QCoreApplication::instance();
    const bool ownsEvents = app && app->thread() == QThread::currentThread();
    // QLockFile's own waiting sleeps up to seconds at a time; short, jittered waits keep the
    // many writers of a classroom moving and the window painting. Whoever has waited long
    // looks more often, so that no writer starves behind a stream of newcomers.
    const QDeadlineTimer patient(std::chrono::milliseconds(500));
    for (;;) {
        if (m_lock.tryLock(std::chrono::milliseconds(0)))
            return true;
        if (m_lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            break;
        const int pause = patient.hasExpired() ? 1 + int(QRandomGenerator::global()->bounded(2))
                                               : 3 + int(QRandomGenerator::global()->bounded(8));
        if (ownsEvents) {
            const QDeadlineTimer step(pause);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, pause);
            if (!step.hasExpired())
                QThread::msleep(quint64(step.remainingTime()));
        } else {
            QThread::msleep(quint64(pause));
        }
    }
    if (error) {
        qint64 pid = 0;
        QString host;
        QString program;
        if (m_lock.error() == QLockFile::LockFailedError &&
            m_lock.getLockInfo(&pid, &host, &program))
            *error =
                QCoreApplication::translate(
                    "norvix::platform",
                    "ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられません"
                    "でした: %1\n使用中: %2（%3、プロセス %4）\nしばらくしてからもう一度お試し"
                    "ください。")
                    .arg(m_path, host, program, QString::number(pid));
        else if (m_lock.error() == QLockFile::LockFailedError)
            *error =
                QCoreApplication::translate(
                    "norvix::platform",
                    "ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられません"
                    "でした: %1\nしばらくしてからもう一度お試しください。")
                    .arg(m_path);
        else
            *error = QCoreApplication::translate("norvix::platform",
                                                 "ファイルをロックできません: %1\n%2")
                         .arg(lockPathFor(m_path), creationFailure());
    }
    return false;
}

void FileLock::unlock()
{
    if (!m_lock.isLocked())
        return;
    m_lock.unlock();
    heldHere.remove(m_lock.fileName());
}

} // namespace norvix::platform
