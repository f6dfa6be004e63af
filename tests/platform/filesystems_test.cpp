// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filesystems.h"
#include "platform/folderchanges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::platform;

namespace {

// Only file systems known to be local get trusted notifications; what is not known is
// checked by stamps like a network folder, but not called one.
TEST(FileSystems, KindOfAFolder)
{
    QTemporaryDir dir;
    struct Case
    {
        QString path;
        FileSystemKind kind;
    };
    std::vector<Case> cases = {
        {dir.path(), FileSystemKind::Local},
        {u"/proc"_s, FileSystemKind::Other},
        {dir.path() + u"/missing"_s, FileSystemKind::Other},
    };
    if (QDir(u"/dev/shm"_s).exists())
        cases.push_back({u"/dev/shm"_s, FileSystemKind::Local}); // tmpfs
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        const QByteArray native = QFile::encodeName(c.path);
        EXPECT_EQ(fileSystemKind(native), c.kind);
        EXPECT_EQ(isLocalFileSystem(native), c.kind == FileSystemKind::Local);
        EXPECT_FALSE(isNetworkFileSystem(c.path));
    }
    // A file about to be written is judged by its folder.
    EXPECT_FALSE(isNetworkFileSystem(dir.filePath(u"new.htm"_s)));

    FolderChanges changes;
    if (changes.open()) {
        EXPECT_GE(changes.watch(QFile::encodeName(dir.path())), 0);
        EXPECT_EQ(changes.watch("/proc"), -1); // not known to be local: no notifications
    }
}

} // namespace
