// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace norvix::test {

// A folder on a file system other than the home's, as a USB stick or a school share is, for
// tests of the trash there.
// As root: a tmpfs mounted in the test thread's own mount namespace (haveOwnMountNamespace);
// with a read-only top, the top's mount is read-only and only the folder is writable (a bind
// mount of itself), as on a share whose top the user may not write.
// Where mounting is refused: a folder in /dev/shm (another tmpfs), held for the test alone;
// "no trash there" is made by a file standing where this user's trash folder would be.
class SecondFileSystem final
{
public:
    enum class Top { Writable, WithoutTrash };
    explicit SecondFileSystem(Top top = Top::Writable);
    ~SecondFileSystem();
    SecondFileSystem(const SecondFileSystem &) = delete;
    SecondFileSystem &operator=(const SecondFileSystem &) = delete;

    // Empty when there is no second file system to be had here (the test skips then).
    QString unavailable() const { return m_unavailable; }
    // A writable folder on it, without a trailing "/".
    QString folder() const { return m_folder; }
    // The file system's top.
    QString top() const { return m_top; }
    // Where this user's trash at the top is: top/.Trash-<uid>.
    QString trash() const;

private:
    QTemporaryDir m_base;
    QString m_top;
    QString m_folder;
    QString m_unavailable;
    QStringList m_mounts; // unmounted in reverse
    QString m_madeInShm;  // what the fallback made in /dev/shm, removed afterwards
    QString m_blocker;    // the file standing for the trash folder
    int m_lock = -1;
};

} // namespace norvix::test
