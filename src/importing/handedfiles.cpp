// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/handedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::importing {

namespace {

// Sorts what a drop or a paste holds into local files and refused texts, and saves a clipboard
// picture as a file. handedFiles tries the file managers' copy form first, turns to the URI list
// if that gave nothing, and refuses plain text; addAddress does the sorting for both lists.
// writeClipboardPicture stands apart: it reports failure by an empty path and a text in error.
void addAddress(HandedFiles &handed, const QUrl &url, const QString &written)
{
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
        handed.files << QDir::cleanPath(url.toLocalFile());
    else if (!written.trimmed().isEmpty())
        handed.refused << written.trimmed();
}

} // namespace

HandedFiles handedFiles(const QMimeData &data)
{
    HandedFiles handed;
    const QString copied = u"x-special/gnome-copied-files"_s;
    if (data.hasFormat(copied)) {
        const QStringList lines =
            QString::fromUtf8(data.data(copied)).split(u'\n', Qt::SkipEmptyParts);
        // Starts at 1 to pass over the word "copy" or "cut"; with no address after it, the next
        // form is tried.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            addAddress(handed, QUrl(line), line);
        }
        if (!handed.files.isEmpty() || !handed.refused.isEmpty())
            return handed;
    }
    if (data.hasFormat(u"text/uri-list"_s)) {
        const QStringList lines =
            QString::fromUtf8(data.data(u"text/uri-list"_s)).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &raw : lines) {
            // The lines of a URI list end in CR LF and the split took only the LF; the CR would
            // otherwise stay in the address.
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            addAddress(handed, QUrl(line), line);
        }
    } else if (data.hasText()) {
        handed.refused << data.text().trimmed();
    }
    return handed;
}

QString writeClipboardPicture(const QImage &picture, const QString &folder, const QDateTime &time,
                              QString *error)
{
    const QString path = QDir(folder).filePath(u"clipboard.png"_s);
    QImageWriter writer(path, "png");
    if (picture.isNull() || !writer.write(picture)) {
        *error =
            QCoreApplication::translate("norvix::importing", "貼り付けた画像を保存できません: %1")
                .arg(writer.errorString());
        return QString();
    }
    // The time is set after the picture is written, since writing would set it to the present.
    // setFileTime works only on an open file.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(time, QFileDevice::FileModificationTime)) {
        *error = QCoreApplication::translate("norvix::importing",
                                             "貼り付けた画像の時刻を付けられません: %1")
                     .arg(file.errorString());
        return QString();
    }
    return path;
}

} // namespace norvix::importing
