// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/secondfilesystem.h"

#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

// Provides a folder on another file system, from a tmpfs of its own where mounting works and from
// /dev/shm otherwise. The constructor notes what it sets up in m_mounts, m_lock, m_madeInShm and
// m_blocker as it goes, and the destructor undoes what is noted there, so an early return is
// cleaned up as well. Such a return leaves its reason in m_unavailable, which callers check before
// using the paths.
bool mountAt(const QString &where, const char *source, const char *type, unsigned long flags,
             const char *options)
{
    return ::mount(source, QFile::encodeName(where).constData(), type, flags, options) == 0;
}

dev_t deviceOf(const QString &path)
{
    // Zeroed, so that a path stat() fails on gives device 0 and not an undefined value.
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

} // namespace

SecondFileSystem::SecondFileSystem(Top top)
{
    if (haveOwnMountNamespace()) {
        m_top = m_base.path() + u"/drive"_s;
        m_folder = m_top + u"/books"_s;
        QDir().mkpath(m_top);
        if (!mountAt(m_top, "tmpfs", "tmpfs", MS_NOSUID | MS_NODEV, "size=16m,mode=0755")) {
            m_unavailable = u"cannot mount a tmpfs"_s;
            return;
        }
        m_mounts.append(m_top);
        QDir().mkpath(m_folder);
        if (top == Top::WithoutTrash) {
            // The folder keeps a writable mount of its own; the top's goes read-only.
            const QByteArray folder = QFile::encodeName(m_folder);
            if (!mountAt(m_folder, folder.constData(), nullptr, MS_BIND, nullptr)) {
                m_unavailable = u"cannot bind the folder"_s;
                return;
            }
            m_mounts.append(m_folder);
            // With MS_BIND the remount changes this one mount and not the tmpfs behind it, so the
            // folder's own mount stays writable. It has to come last, after the folder has been
            // created and bound.
            if (!mountAt(m_top, nullptr, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr))
                m_unavailable = u"cannot make the top read-only"_s;
        }
        return;
    }
    // One test at a time uses /dev/shm's trash.
    const QString shm = u"/dev/shm"_s;
    // If the temporary folder itself lies on /dev/shm, both have the same device number and a move
    // between them would not cross file systems.
    if (!QFileInfo(shm).isWritable() || deviceOf(shm) == deviceOf(m_base.path())) {
        m_unavailable = u"no second file system here"_s;
        return;
    }
    // Another test process waits here until the holder closes the descriptor or ends.
    m_lock = ::open("/dev/shm/.norvix-test-trash.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX) != 0) {
        m_unavailable = u"cannot lock /dev/shm for the test"_s;
        return;
    }
    m_top = shm;
    // The destructor deletes trash() with its contents, so one that was there before must not be
    // taken over. m_madeInShm is still empty at this point, which keeps the destructor from
    // touching it.
    if (QFileInfo::exists(trash()) || QFileInfo::exists(shm + u"/.Trash"_s)) {
        m_unavailable = u"/dev/shm has a trash already"_s;
        return;
    }
    QByteArray made = "/dev/shm/norvix-test-XXXXXX";
    if (!::mkdtemp(made.data())) {
        m_unavailable = u"cannot make a folder in /dev/shm"_s;
        return;
    }
    m_madeInShm = QFile::decodeName(made);
    m_folder = m_madeInShm + u"/books"_s;
    QDir().mkpath(m_folder);
    if (top == Top::WithoutTrash) {
        m_blocker = trash();
        QFile blocker(m_blocker);
        if (!blocker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_unavailable = u"cannot stand in for the trash in /dev/shm"_s;
    }
}

SecondFileSystem::~SecondFileSystem()
{
    for (auto it = m_mounts.crbegin(); it != m_mounts.crend(); ++it)
        ::umount2(QFile::encodeName(*it).constData(), MNT_DETACH);
    if (!m_madeInShm.isEmpty()) {
        QDir(m_madeInShm).removeRecursively();
        // m_blocker tells whether a plain file or a real trash folder stands at that path.
        if (!m_blocker.isEmpty())
            QFile::remove(m_blocker);
        else
            QDir(trash()).removeRecursively();
    }
    // Released last, so the next test to get the lock does not find this one's trash.
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SecondFileSystem::trash() const
{
    return m_top + u"/.Trash-"_s + QString::number(::getuid());
}

} // namespace norvix::test
