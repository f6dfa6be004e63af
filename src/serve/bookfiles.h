// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Which of the book's files the classroom server hands out, and how they are labelled.
namespace norvix::serve {

struct BookFile
{
    QString path;    // the file on disk, resolved; empty when refused
    QString refusal; // why the request was refused (for the log), empty when served
};

// The file a request path names inside the book. encodedPath is the path as it arrived,
// percent-encoded, relative to the book's root. Refused: anything that does not decode to
// valid UTF-8, "." and ".." in any spelling, hidden names (lock files, save temporaries,
// journals), the history folder, folders (no listings), and every file that a link leads
// outside the book. Names are matched ignoring letter case, as pages written on Windows
// expect.
BookFile findBookFile(const QString &bookRoot, const QByteArray &encodedPath);

// The decoded relative path, "/"-separated, or empty when it is refused as above.
QString decodedBookPath(const QByteArray &encodedPath, QString *refusal = nullptr);

// The Content-Type for a file: HTML pages with the charset they are written in.
QByteArray contentTypeFor(const QString &path, QByteArrayView firstBytes);

} // namespace norvix::serve
