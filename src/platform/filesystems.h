// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace norvix::platform {

// What the file system holding a path promises to the program.
enum class FileSystemKind {
    Local,   // every change passes through this kernel: change notifications can be trusted
    Network, // NFS, SMB/CIFS, cluster file systems, FUSE: other machines write behind our back
    Other,   // known to the kernel but not known here (or the path cannot be looked at)
};

// The kind of the file system a native path (an existing file or folder) lies on, from its
// statfs type.
FileSystemKind fileSystemKind(const QByteArray &nativePath);

// Whether change notifications for nativePath see every change. Only file systems known to
// be local answer true; unknown ones are treated as network ones.
bool isLocalFileSystem(const QByteArray &nativePath);

// Whether path (a file or a folder; for a file not yet there, its folder) lies on a file
// system that other machines may write to: NFS, SMB/CIFS, FUSE and the like.
bool isNetworkFileSystem(const QString &path);

} // namespace norvix::platform
