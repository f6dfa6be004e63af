// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filesystems.h"

#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <sys/statfs.h>
#endif

namespace norvix::platform {

FileSystemKind fileSystemKind(const QByteArray &nativePath)
{
#ifdef __linux__
    struct statfs info;
    if (::statfs(nativePath.constData(), &info) != 0)
        return FileSystemKind::Other;
    switch (static_cast<unsigned long>(info.f_type)) {
    // Stacked encrypting file systems are not local here: their lower folder can be written
    // directly, unseen.
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0x01021994UL: // tmpfs
    case 0x794C7630UL: // overlayfs
    case 0xF2F52010UL: // f2fs
    case 0x858458F6UL: // ramfs
    case 0x4D44UL:     // vfat (USB sticks)
    case 0x2011BAB0UL: // exfat
    case 0x5346544EUL: // ntfs3 (the kernel driver; the FUSE one reports as FUSE)
        return FileSystemKind::Local;
    case 0x6969UL:     // nfs
    case 0xFF534D42UL: // cifs
    case 0xFE534D42UL: // smb2 (the smb3 client)
    case 0x517BUL:     // smbfs
    case 0x65735546UL: // fuse (sshfs, smbnetfs, gvfs and the like)
    case 0x01021997UL: // 9p
    case 0x00C36400UL: // ceph
    case 0x5346414FUL: // afs
    case 0x6B414653UL: // kafs
    case 0x0BD00BD0UL: // lustre
    case 0x73757245UL: // coda
    case 0x564CUL:     // ncp
    case 0x47504653UL: // gpfs
        return FileSystemKind::Network;
    default:
        return FileSystemKind::Other;
    }
#else
    Q_UNUSED(nativePath);
    return FileSystemKind::Other;
#endif
}

bool isLocalFileSystem(const QByteArray &nativePath)
{
    return fileSystemKind(nativePath) == FileSystemKind::Local;
}

bool isNetworkFileSystem(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        info.setFile(info.path());
    return fileSystemKind(QFile::encodeName(info.absoluteFilePath())) == FileSystemKind::Network;
}

} // namespace norvix::platform
