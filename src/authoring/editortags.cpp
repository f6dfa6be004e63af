// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/editortags.h"

#include "authoring/pagetext.h"
#include "platform/copynames.h"
#include "platform/files.h"
#include "platform/sjistext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

// Tags for pictures and projects are built and rewritten here as plain strings. For a project,
// insertProject reads the size from the file's header, copies the file under a name stamped with
// its last-write time, and fills the object block with the copy's name, so that the page refers to
// the copy and not to the source. The picture and alignment functions stand apart from that path
// and touch no files.
QString SetAlignAttribute(const QString &tag, const QString &align)
{
    const qsizetype gt = tag.indexOf(u'>');
    if (gt < 0)
        return {};
    QString head = tag.left(gt);
    const QString tail = tag.mid(gt);
    // The head is cut here to its end and align is put in as it stands, so it must be the whole
    // attribute. With align="right", the tag <IMG src="a" align="left" width="5"> becomes <IMG
    // src="a" align="right">.
    const qsizetype at = platform::asciiIndexOf(head, u"align=");
    if (at >= 0)
        head.truncate(at);
    head = trimTrailingBlanks(head);
    return head + (align.isEmpty() ? QString() : u" "_s) + align + tail;
}

QSize editorPictureSize(QSize picture)
{
    constexpr qint64 kMaxWidth = 400;
    // Small pictures, and empty sizes, leave here unchanged, so the division below always has a
    // width above 400.
    if (picture.width() <= kMaxWidth)
        return picture;
    // Exact integer arithmetic, so that a height ending in one half rounds to even.
    const qint64 scaled = kMaxWidth * picture.height();
    const qint64 w = picture.width();
    qint64 h = scaled / w;
    // Comparing twice the remainder with the width tells whether the fraction is above, at or
    // below one half. For 800 x 601 the quotient is 300 with remainder 400, exactly half, and the
    // even 300 stays; for 800 x 603 it is 301 with the same remainder and becomes 302.
    const qint64 twiceRemainder = 2 * (scaled % w);
    if (twiceRemainder > w || (twiceRemainder == w && h % 2 != 0))
        ++h;
    return QSize(int(kMaxWidth), int(h));
}

QString pictureTag(const QString &fileName, QSize size)
{
    return u"<IMG src=\"%1\" width=\"%2\" height=\"%3\" vspace=\"4\" hspace=\"4\" align=\"right\">"_s
        .arg(fileName)
        .arg(size.width())
        .arg(size.height());
}

std::optional<ProjectSize> projectSizeFromHeader(const QByteArray &header)
{
    if (header.size() < 46)
        return std::nullopt;
    // Latin-1 gives one character for each byte, so binary bytes around the size cannot shift the
    // positions.
    const QString text = QString::fromLatin1(header.mid(35, 11));
    ProjectSize size;
    const qsizetype bracket = text.indexOf(u'[');
    // For "[640 480]" the width is the text between the bracket and the blank, 640, and the height
    // 480. Without a bracket or a blank after it the result is an empty size, not nullopt, so
    // insertProject still accepts the file.
    const qsizetype blank = bracket >= 0 ? text.indexOf(u' ', bracket + 1) : -1;
    if (blank < 0)
        return size;
    size.width = text.sliced(bracket + 1, blank - bracket - 1);
    // The height is the digits after the blank, however many the width had.
    qsizetype end = blank + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    size.height = text.sliced(blank + 1, end - blank - 1);
    return size;
}

QString projectStamp(const QDateTime &lastWrite)
{
    // The time is turned to local time first, so the stamp does not depend on the time zone the
    // caller's value is in.
    return lastWrite.toLocalTime().toString(u"yyyy-MM-dd-HHmmssMM"_s);
}

ProjectFields projectFields(const QString &fileName, const ProjectSize &size,
                            const QString &pluginAddress)
{
    ProjectFields f;
    f.ETAGSRC3 = u"<BR clear=\"all\"><DIV>"_s;
    f.Edit9 = u"<OBJECT classid=\"CLSID:D467AA06-E4F1-454C-B08C-916996C09579\" width=\"%1\""
              u"height=\"%2\">"_s.arg(size.width, size.height);
    f.Edit2 = u"<PARAM name=\"URL\" value=\"%1\">"_s.arg(fileName);
    f.Edit3 = u"<EMBED src=\"%1\" type=\"application/x-mw2-plugin\" pluginspage=\"%2\" "
              u"width=\"%3\" height=\"%4\"></EMBED></OBJECT>"_s.arg(fileName, pluginAddress,
                                                                    size.width, size.height);
    f.Label2 = fileName;
    return f;
}

std::optional<ProjectFields> insertProject(const QString &source, const QString &folder,
                                           const QString &pluginAddress, QString *error)
{
    const auto fail = [&](const QString &message) {
        // Callers may pass null for error when they do not need the message.
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QCoreApplication::translate("norvix::authoring", "作品ファイルを読み込めません: %1")
                .arg(source));
    // The header is checked before the copy, so a rejected file leaves nothing behind in the
    // folder.
    const std::optional<ProjectSize> size = projectSizeFromHeader(file.read(46));
    file.close();
    if (!size)
        return fail(QCoreApplication::translate("norvix::authoring",
                                                "マイクロワールドの作品ファイルではありません: %1")
                        .arg(source));
    const QFileInfo info(source);
    const QString target = platform::freeCopyPath(
        folder, projectStamp(info.lastModified()) + platform::fileExtension(info.fileName()));
    QString copyError;
    if (!platform::copyFile(source, target, &copyError))
        return fail(QCoreApplication::translate("norvix::authoring",
                                                "作品ファイルをコピーできません: %1\n%2")
                        .arg(target, copyError));
    // The name comes from the target path and not from the stamp, so the tags name the file that
    // was really written.
    return projectFields(QFileInfo(target).fileName(), *size, pluginAddress);
}

} // namespace norvix::authoring
