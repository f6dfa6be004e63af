// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

struct TrashPlace
{
    QString folder; // holds files/ and info/; empty when no trash can be had
    QString top;    // the file system's top for a trash there; empty for the home trash
    QString reason; // why there is none
};

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

// The top of the file system folder lies on: the last folder up the way on its device.
QString fileSystemTop(const QString &folder, dev_t device)
{
    QString top = folder;
    while (top != u"/"_s) {
        const QString parent = QFileInfo(top).path();
        if (deviceOf(parent) != device)
            break;
        top = parent;
    }
    return top;
}

// Makes folder (mode 700) unless it is there; empty when it is then a real folder of this
// user (no link) that this user may write to, else why not.
QString ownFolder(const QString &folder)
{
    const QByteArray path = native(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QCoreApplication::translate("norvix::platform",
                                           "ゴミ箱ではないものが同じ名前であります");
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return qt_error_string(errno);
    return {};
}

// A trash folder with its files/ and info/ ready; empty when usable, else why not.
QString readyTrash(const QString &folder)
{
    QString why = ownFolder(folder);
    if (why.isEmpty())
        why = ownFolder(folder + u"/files"_s);
    if (why.isEmpty())
        why = ownFolder(folder + u"/info"_s);
    return why;
}

TrashPlace trashAtTop(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString base = top == u"/"_s ? QString() : top;
    // An administrator's shared .Trash counts only as a sticky real folder: in any other
    // one, other users could take or swap what goes there.
    const QString shared = base + u"/.Trash"_s;
    struct stat st;
    if (::lstat(native(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX) && readyTrash(shared + u'/' + uid).isEmpty())
        return {shared + u'/' + uid, top, {}};
    const QString own = base + u"/.Trash-"_s + uid;
    const QString why = readyTrash(own);
    if (!why.isEmpty())
        return {{},
                top,
                QCoreApplication::translate("norvix::platform", "%1 にゴミ箱を作れません（%2）")
                    .arg(own, why)};
    return {own, top, {}};
}

// The device of path, or where it is missing, of its nearest folder that exists.
std::optional<dev_t> deviceOfNearest(QString path)
{
    for (;;) {
        if (const std::optional<dev_t> device = deviceOf(path))
            return device;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return std::nullopt;
        path = parent;
    }
}

TrashPlace trashFor(const QString &folder)
{
    const std::optional<dev_t> device = deviceOf(folder);
    if (!device)
        return {{},
                {},
                QCoreApplication::translate("norvix::platform", "%1 を開けません（%2）")
                    .arg(folder, qt_error_string(errno))};
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const bool absolute = !dataHome.isEmpty() && QDir::isAbsolutePath(dataHome);
    if (absolute)
        QDir().mkpath(dataHome);
    // Files of the home's drive belong in the home trash even when it cannot be made: a
    // trash made instead at that drive's top (the system's root) is no user's.
    if (deviceOfNearest(absolute ? dataHome : QDir::homePath()) == device) {
        const QString home = dataHome + u"/Trash"_s;
        const QString why = absolute
                                ? readyTrash(home)
                                : QCoreApplication::translate("norvix::platform",
                                                              "ホームフォルダの場所が分かりません");
        if (!why.isEmpty())
            return {{},
                    {},
                    QCoreApplication::translate("norvix::platform", "%1 にゴミ箱を作れません（%2）")
                        .arg(home, why)};
        return {home, {}, {}};
    }
    return trashAtTop(fileSystemTop(folder, *device));
}

// The folder of path with every link on the way followed (the file itself stays as it is:
// a link goes to the trash as a link).
QString realFolderOf(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString real = QFileInfo(info.path()).canonicalFilePath();
    return real.isEmpty() ? info.path() : real;
}

// The name the file takes in the trash at its try'th go: "name", "name.2.ext", ...
QString nameInTrash(const QString &name, int attempt)
{
    if (attempt == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name + u'.' + QString::number(attempt);
    return name.left(dot) + u'.' + QString::number(attempt) + name.mid(dot);
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// rename(2) that never replaces: where the file system cannot say so atomically, a look
// first.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

TrashOutcome fail(TrashOutcome outcome, QString *error, const QString &text)
{
    if (error)
        *error = text;
    return outcome;
}

} // namespace

TrashOutcome trashFile(const QString &path, QString *error, QString *pathInTrash)
{
    const QString name = QFileInfo(path).fileName();
    const QString folder = realFolderOf(path);
    const QString file = folder == u"/"_s ? u'/' + name : folder + u'/' + name;
    struct stat st;
    if (name.isEmpty() || ::lstat(native(file).constData(), &st) != 0)
        return fail(TrashOutcome::Failed, error,
                    QCoreApplication::translate("norvix::platform", "ファイルが見つかりません: %1")
                        .arg(path));
    const TrashPlace place = trashFor(folder);
    if (place.folder.isEmpty())
        return fail(
            TrashOutcome::NoTrash, error,
            QCoreApplication::translate(
                "norvix::platform", "このドライブにはゴミ箱がないため、ゴミ箱に移せません: %1\n%2")
                .arg(path, place.reason));
    // Paths in a trash at a file system's top are relative to it, so the drive may be
    // mounted elsewhere next time.
    const QString shown = place.top.isEmpty() ? file : QDir(place.top).relativeFilePath(file);
    const QByteArray info =
        "[Trash Info]\nPath=" + native(shown).toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(u"yyyy-MM-ddThh:mm:ss"_s).toLatin1() + "\n";
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString entry = nameInTrash(name, attempt);
        const QByteArray infoPath = native(place.folder + u"/info/"_s + entry + u".trashinfo"_s);
        const QByteArray target = native(place.folder + u"/files/"_s + entry);
        // The record first, made exclusively: it reserves the name among every program
        // that uses this trash.
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(
                TrashOutcome::Failed, error,
                QCoreApplication::translate("norvix::platform", "ゴミ箱に移せません: %1\n%2")
                    .arg(path, qt_error_string(errno)));
        const bool written = writeAll(fd, info);
        const int writeCode = errno;
        if (::close(fd) != 0 || !written) {
            const int code = written ? errno : writeCode;
            ::unlink(infoPath.constData());
            return fail(
                TrashOutcome::Failed, error,
                QCoreApplication::translate("norvix::platform", "ゴミ箱に移せません: %1\n%2")
                    .arg(path, qt_error_string(code)));
        }
        const int code = renameNoReplace(native(file), target);
        if (code == 0) {
            if (pathInTrash)
                *pathInTrash = QFile::decodeName(target);
            return TrashOutcome::Moved;
        }
        ::unlink(infoPath.constData());
        if (code == EEXIST)
            continue;
        // A trash on another mount of the same disk would need a copy: no trash here.
        return fail(code == EXDEV ? TrashOutcome::NoTrash : TrashOutcome::Failed, error,
                    QCoreApplication::translate("norvix::platform", "ゴミ箱に移せません: %1\n%2")
                        .arg(path, qt_error_string(code)));
    }
    return fail(
        TrashOutcome::Failed, error,
        QCoreApplication::translate("norvix::platform", "ゴミ箱に移せません: %1").arg(path));
}

bool moveToTrash(const QString &path, QString *error, QString *pathInTrash)
{
    return trashFile(path, error, pathInTrash) == TrashOutcome::Moved;
}

bool hasTrash(const QString &path, QString *reason)
{
    const TrashPlace place = trashFor(realFolderOf(path));
    if (reason)
        *reason = place.reason;
    return !place.folder.isEmpty();
}

bool restoreFromTrash(const QString &pathInTrash, const QString &path, QString *error)
{
    const int code = renameNoReplace(native(pathInTrash), native(path));
    if (code != 0) {
        if (error)
            *error = QCoreApplication::translate("norvix::platform", "ゴミ箱から戻せません: %1\n%2")
                         .arg(path, qt_error_string(code));
        return false;
    }
    // The trash keeps files/<name> with info/<name>.trashinfo beside.
    const QFileInfo trashed(pathInTrash);
    QFile::remove(QFileInfo(trashed.path()).path() + u"/info/"_s + trashed.fileName() +
                  u".trashinfo"_s);
    return true;
}

bool deleteOutright(const QString &path, QString *error)
{
    struct stat st;
    const QByteArray file = native(path);
    int code = 0;
    if (::lstat(file.constData(), &st) != 0)
        code = errno;
    else if (S_ISDIR(st.st_mode))
        code = EISDIR;
    else if (::unlink(file.constData()) != 0)
        code = errno;
    if (code == 0)
        return true;
    if (error)
        *error = QCoreApplication::translate("norvix::platform", "削除できません: %1\n%2")
                     .arg(path, qt_error_string(code));
    return false;
}

QString deleteOutrightQuestion(const QStringList &files, const QString &reason)
{
    // Each folder once with the names under it: full paths wrap unreadably in a message box.
    constexpr qsizetype shownAtMost = 15;
    QStringList lines;
    QString folder;
    for (const QString &file : files.mid(0, shownAtMost)) {
        const QFileInfo info(file);
        if (info.path() != folder) {
            folder = info.path();
            lines.append(folder + u'/');
        }
        lines.append(u"　　"_s + info.fileName()); // notr: indentation
    }
    if (files.size() > shownAtMost)
        lines.append(QCoreApplication::translate("norvix::platform", "ほか %1 ファイル")
                         .arg(files.size() - shownAtMost));
    return QCoreApplication::translate(
               "norvix::platform",
               "次のファイルはドライブにゴミ箱がないため、ゴミ箱に移せません。\n%1\n\n"
               "元に戻せないように完全に削除してもいいですか？\n\n%2")
        .arg(reason, lines.join(u'\n'));
}

} // namespace norvix::platform
