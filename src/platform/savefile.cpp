// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

// Saves by writing a hidden temporary beside the target and renaming it over the target, so that
// the old content stays in place until the new is complete. open() makes the temporary, the caller
// writes to the descriptor from handle(), and commit() closes and renames; cancelWriting() clears
// up after a failure or an abandoned save. m_fd and m_temporary tell it what is still to be
// released.
const QString kMarker = u".norvix-"_s;

QString randomLetters()
{
    static const char16_t letters[] =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QChar(letters[QRandomGenerator::global()->bounded(62)]);
    return text;
}

// Where a save of path lands: a link is replaced by nothing, its target is.
QString finalTarget(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    // The limit ends the walk when links lead round in a circle.
    for (int links = 0; links < 40 && info.isSymLink(); ++links)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

SaveFile::SaveFile(const QString &path) : m_target(finalTarget(path)) {}

SaveFile::~SaveFile()
{
    cancelWriting();
}

void SaveFile::fail(Error error, int code)
{
    m_error = error;
    m_errorString = qt_error_string(code);
}

bool SaveFile::open()
{
    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(Error::Open, EISDIR);
        return false;
    }
    // A file made read-only is not replaced behind its owner's back.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        fail(Error::Open, errno);
        return false;
    }
    const QFileInfo info(m_target);
    const QString stem = info.absolutePath() + u"/."_s + info.fileName() + kMarker;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = stem + randomLetters();
        // O_EXCL refuses a name already taken, even by a link, so no existing file is opened;
        // EEXIST leads to another try with new letters, other errors end the search.
        m_fd = ::open(QFile::encodeName(candidate).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            break;
        }
        if (errno != EEXIST) {
            fail(Error::Open, errno);
            return false;
        }
    }
    if (m_fd < 0) {
        fail(Error::Open, EEXIST);
        return false;
    }
    // The mode given to open() is cut by the umask: under 022 a file of mode 0664 would come back
    // as 0644 without this.
    if (exists)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool SaveFile::commit()
{
    if (m_fd < 0)
        return false;
    const int closed = ::close(m_fd);
    const int closeError = errno;
    // Cleared before the result is looked at, so that cancelWriting() does not close the
    // descriptor twice. On Linux it is released even when close() reports EINTR, which is
    // therefore no failure here.
    m_fd = -1;
    if (closed != 0 && closeError != EINTR) {
        fail(Error::Open, closeError);
        cancelWriting();
        return false;
    }
    if (::rename(QFile::encodeName(m_temporary).constData(),
                 QFile::encodeName(m_target).constData()) != 0) {
        fail(Error::Rename, errno);
        cancelWriting();
        return false;
    }
    // The name no longer belongs to this save; the destructor would otherwise try to unlink it.
    m_temporary.clear();
    return true;
}

void SaveFile::cancelWriting()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool isSaveTemporaryName(const QString &name)
{
    // Matches ".notes.txt.norvix-a1B2c3" but not ".norvix-a1B2c3", which has no file name before
    // the marker. Has to stay in step with kMarker and randomLetters().
    static const QRegularExpression pattern(u"^\\..+\\.norvix-[A-Za-z0-9]{6}$"_s);
    return pattern.match(name).hasMatch();
}

} // namespace norvix::platform
