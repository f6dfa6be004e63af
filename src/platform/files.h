// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/trash.h"

#include <atomic>
#include <functional>
#include <memory>

namespace norvix::platform {

// Writes data to path through a temporary file (SaveFile: hidden, beside path) that is synced
// and then renamed over it: the old file stays byte for byte as it was if anything fails,
// and error gets a message for the user that holds the system's reason.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// Writes the new content of a file to the descriptor of its temporary; false with the
// reason when that fails. Called once more from the start when a replace is retried.
using FileFiller = std::function<bool(int fd, QString *reason)>;

// Writes size bytes of data to fd, again after short writes; false with the system's reason.
bool writeToDescriptor(int fd, const char *data, qint64 size, QString *reason);

// writeFileAtomically for content that is written piece by piece (a copy, a download),
// never held whole in memory: fill writes it into the temporary.
bool writeFileAtomically(const QString &path, const FileFiller &fill, QString *error = nullptr);

// Told the bytes copied so far while a copy goes on (at its start and after every block);
// returning false stops the copy, which then leaves nothing behind.
using CopyProgress = std::function<bool(qint64 bytesDone)>;

// Copies source to target through writeFileAtomically (a target there is replaced),
// streaming block by block.
// error gets a message for the user that holds the system's reason.
bool copyFile(const QString &source, const QString &target, QString *error = nullptr,
              const CopyProgress &progress = {});

// Moves to the trash the temporary files that interrupted atomic saves left under folder
// (its sub-folders too, never through a folder link): SaveFile's hidden ".NAME.norvix-XXXXXX"
// and the recorder's hidden ".NAME.recording-XXXXXX.wav", last modified before
// modifiedBefore. Any other name is the user's and stays. Ends early once *stop holds true.
// Returns how many went.
int removeSaveLeftovers(const QString &folder, const QDateTime &modifiedBefore,
                        const std::atomic<bool> *stop = nullptr);

// The absolute, clean path that path names once every folder or file link on the way is
// followed. Parts that do not exist yet are kept as written after the resolved part that
// exists, so the place a new file would be written to is decided too. Empty when links
// lead round in a loop.
QString resolvedPath(const QString &path);

// Whether path lies inside folder (not folder itself), both resolved: a link inside the
// folder that points elsewhere leads outside.
bool liesInside(const QString &path, const QString &folder);

// The path of an existing file or folder that matches path with letter case ignored,
// component by component, when path itself does not exist. Returns path unchanged when it
// exists or when nothing matches.
QString resolveIgnoringCase(const QString &path);

// The name of an entry of folder equal to name ignoring case (the exact name first);
// empty when there is none.
QString findEntryIgnoringCase(const QString &folder, const QString &name);

// The folder listings findEntryIgnoringCase reads, kept for the threads that use the cache
// (UseFolderNames) while a whole book is read as at one moment: each thread lists a folder
// once instead of once per reference that needs it. Thread-safe.
class FolderNames final
{
public:
    FolderNames();
    ~FolderNames();
    FolderNames(const FolderNames &) = delete;
    FolderNames &operator=(const FolderNames &) = delete;

    // Keeps a folder's listing read already (every entry's name, with hidden and system
    // entries; complete: the folder was read) for every thread, which then no longer lists
    // the folder itself. Thread-safe, also while threads read through these names.
    void keep(const QString &folder, const QStringList &names, bool complete);

private:
    friend class UseFolderNames;
    struct Private;
    std::unique_ptr<Private> d;
};

// With the folder listings kept on this thread (UseFolderNames): whether path's folder is
// a readable folder whose listing holds no entry of path's name in any letter case, so that
// neither the path nor a case-blind look-up of it can find anything. False whenever that
// cannot be told from the folder's listing alone.
bool listedAsMissing(const QString &path);

// While it lives, findEntryIgnoringCase on this thread reads folders through names.
class UseFolderNames final
{
public:
    explicit UseFolderNames(FolderNames &names);
    ~UseFolderNames();
    UseFolderNames(const UseFolderNames &) = delete;
    UseFolderNames &operator=(const UseFolderNames &) = delete;

private:
    void *m_previous;
    void *m_previousKept;
};

// The extension of a file name: the text from its last "." on, empty when it has none.
QString fileExtension(const QString &name);

// Whether a name matches the page mask: "*.htm" matches every extension that begins with
// ".htm" in any case; in album mode the mask is "*.html" (that extension only, any case).
bool matchesPageMask(const QString &name, bool albumMode);

// A file read from its start with plain system calls: one open and one look at its size,
// then reads, for reading the heads of thousands of files (QFile looks at a file three times).
class FileStartReader final
{
public:
    explicit FileStartReader(const QString &path);
    ~FileStartReader();
    FileStartReader(const FileStartReader &) = delete;
    FileStartReader &operator=(const FileStartReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool missing() const { return m_missing; } // not open because nothing is there
    qint64 size() const { return m_size; }
    bool atEnd() const { return m_position >= m_size; }
    // Appends up to count more bytes (the rest of the file when count < 0); false on an error.
    bool read(QByteArray &bytes, qint64 count);

private:
    int m_fd = -1;
    bool m_missing = false;
    qint64 m_size = 0;
    qint64 m_position = 0;
};

// The names of the files of folder accepted by the filter, sorted by name ignoring case
// (listedBefore).
QStringList listFiles(const QString &folder, const std::function<bool(const QString &)> &accept);
// The order of listFiles: by name ignoring case, names differing only in case as written.
bool listedBefore(const QString &a, const QString &b);

// Folder path in the form levels keep: absolute, clean, ending with "/".
QString withTrailingSeparator(const QString &folder);

} // namespace norvix::platform
