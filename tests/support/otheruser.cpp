// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/otheruser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvix::test {

// Lets a test meet real permission errors although it runs as root. The constructor gives up the
// effective and real ids, and the destructor takes them back only if m_dropped says they were
// given up; without root both do nothing and ok() stays true. openToOthers() must run beforehand
// on what the test still has to read, and cannotList() tells whether permissions bind the process
// now.
AsUnprivilegedUser::AsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return;
    const passwd *nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    // The group changes first, since without root's user id the process may no longer choose its
    // groups.
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The saved ids stay root's, so the destructor can change back.
    m_ok = ::setresgid(gid, gid, 0) == 0 && ::setresuid(uid, uid, 0) == 0;
    m_dropped = m_ok;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (!m_dropped)
        return;
    // Here the user comes first: regaining root's id is what permits the group change after it.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
        std::abort(); // a test run that cannot become root again must not go on
}

void openToOthers(const QString &path)
{
    const QString temporary = QDir(QDir::tempPath()).canonicalPath() + u'/';
    // For /tmp/a/b.txt this visits the file and /tmp/a, then stops at /tmp, which lacks the
    // trailing slash. A missing path is canonically empty and ends the loop at once.
    for (QString at = QFileInfo(path).canonicalFilePath(); at.startsWith(temporary);
         at = QFileInfo(at).absolutePath()) {
        struct stat st;
        const QByteArray native = QFile::encodeName(at);
        if (::stat(native.constData(), &st) == 0)
            ::chmod(native.constData(), st.st_mode | S_IROTH | (S_ISDIR(st.st_mode) ? S_IXOTH : 0));
    }
}

bool cannotList(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return true;
    ::closedir(dir);
    return false;
}

} // namespace norvix::test
