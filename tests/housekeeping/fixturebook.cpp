// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixturebook.h"

#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDirIterator>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

// Writes a small book into the works folder and returns its path with a hand-kept list of files
// that no page uses, so a file or reference changed here may need the list changed too. The pages
// refer to files in awkward spellings, such as pics\apple.jpg for Pics/Apple.JPG. folderSnapshot
// then turns a folder into sorted lines of path and digest, which tests take before and after an
// action and compare.
FixtureBook makeFixtureBook(const QString &works)
{
    // The hex escape ends at P, which is no hex digit. The pictures share these bytes, so a
    // snapshot tells them apart by path alone.
    const QByteArray picture("\x89PNG picture");
    writeFile(works, u"_index.html"_s, sjisPage(u"表紙"_s, u"<img src=\"cover.png\">"_s));
    writeFile(works, u"cover.png"_s, picture);
    writeFile(works, u"01_Apple.html"_s,
              sjisPage(u"\"Pics/Apple.JPG\"りんご"_s,
                       u"<IMG SRC=\"pics\\apple.jpg\">\n<img src='my%20photo.jpg'>\n"
                       u"<A HREF=\"02_banana.html\">次</A>\n<iframe src=frame.html></iframe>\n"
                       u"<img src=\"Shared.jpg\">\n<a href=\"photo.jpg\">写真</a>"_s));
    writeFile(works, u"Pics/Apple.JPG"_s, picture);
    writeFile(works, u"pics-unused.gif"_s, picture);
    writeFile(works, u"my photo.jpg"_s, picture);
    writeFile(works, u"Apple.wav"_s, "RIFF");
    writeFile(works, u"02_banana.html"_s,
              sjisPage(u"バナナ"_s, u"<a href=\"01_apple.html\">前</a>\n"
                                    u"<a href=\"$WAV voice.wav\">声</a>\n"
                                    u"<a href=\"$GO Apple\">りんごへ</a>\n"
                                    u"<img src=\"myphoto.jpg\">"_s));
    writeFile(works, u"voice.wav"_s, "RIFF");
    writeFile(works, u"frame.html"_s, sjisPage(u"枠"_s, u"<iframe src=\"loop.html\"></iframe>"_s));
    // frame.html and loop.html embed each other, so a walk along embedded pages must remember
    // where it has been. loop.png is reached only through 01_Apple.html, frame.html and loop.html.
    writeFile(works, u"loop.html"_s,
              sjisPage(u"輪"_s, u"<iframe src=\"frame.html\"></iframe><img src=\"loop.png\">"_s));
    writeFile(works, u"loop.png"_s, picture);
    writeFile(works, u"shared.jpg"_s, picture);
    writeFile(works, u"photo.jpg"_s, picture);
    writeFile(works, u"myphoto.jpg"_s, picture);
    writeFile(works, u"unused.png"_s, picture);
    writeFile(works, u"old.bak"_s, "backup");
    writeFile(works, u"notes.TXT"_s, "notes");
    writeFile(works, u"Sub/page.html"_s,
              sjisPage(u"下"_s, u"<body background=\"bg.GIF\"><img src=\"..\\shared.jpg\">"_s));
    writeFile(works, u"Sub/bg.gif"_s, picture);
    writeFile(works, u"Sub/stray.jpg"_s, picture);
    return {
        works,
        {u"Sub/stray.jpg"_s, u"notes.TXT"_s, u"old.bak"_s, u"pics-unused.gif"_s, u"unused.png"_s}};
}

QStringList folderSnapshot(const QString &folder)
{
    QStringList lines;
    // Hidden files count too, but folders give no line, so an empty folder left behind does not
    // show in the snapshot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The folder must come without a trailing slash: for "/t/Biology", mid(11) leaves
        // "Sub/bg.gif" of "/t/Biology/Sub/bg.gif".
        lines.append(
            path.mid(folder.size() + 1) + u' ' +
            QString::fromLatin1(
                QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha1).toHex()));
    }
    // The iterator promises no order, so without sorting two equal folders could compare as
    // different.
    lines.sort();
    return lines;
}

} // namespace norvix::test
