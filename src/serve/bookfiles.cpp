// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/bookfiles.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

// Turns the percent-encoded path of a request into a file inside the book, or into a refusal with
// its reason, and picks the Content-Type to send with a file. findBookFile first has
// decodedBookPath check the path as text and only then looks at the disk, where a link can still
// lead elsewhere. An empty path is the sign of a refusal in both, so callers test for that and
// read the reason from refusal.
QString decodedBookPath(const QByteArray &encodedPath, QString *refusal)
{
    const auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    // One decoding only: "%252e" stays the three characters "%2e", a name no page uses.
    const QByteArray bytes = QByteArray::fromPercentEncoding(encodedPath);
    if (bytes.contains('\0'))
        return refuse(u"NUL in path"_s);
    // Overlong forms such as %c0%ae are not UTF-8 and never become a ".".
    if (!platform::isValidUtf8(bytes))
        return refuse(u"path not UTF-8"_s);
    QString text = QString::fromUtf8(bytes);
    // Backslashes count as separators before the split, so "a%5C..%5Cb" gives the parts "a", ".."
    // and "b" and is refused at the second. Doubled slashes fall away.
    text.replace(u'\\', u'/');
    QStringList parts;
    for (const QString &part : text.split(u'/', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'.'))
            return refuse(u"dot or hidden name"_s);
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c == QChar(0x7f))
                return refuse(u"control character in path"_s);
        parts << part;
    }
    if (parts.isEmpty())
        return refuse(u"no file named"_s);
    // Compared without case because findBookFile matches names that way: "History/x.txt" is
    // refused too. Only the first part counts, so "unit1/history/x.txt" passes.
    if (parts.first().compare(u"history"_s, Qt::CaseInsensitive) == 0)
        return refuse(u"history folder"_s);
    return parts.join(u'/');
}

BookFile findBookFile(const QString &bookRoot, const QByteArray &encodedPath)
{
    BookFile file;
    const QString relative = decodedBookPath(encodedPath, &file.refusal);
    if (relative.isEmpty())
        return file;
    const QString root = QDir::cleanPath(bookRoot);
    const QString path = platform::resolveIgnoringCase(root + u'/' + relative);
    const QFileInfo info(path);
    if (!info.exists()) {
        file.refusal = u"no such file"_s;
        return file;
    }
    if (!platform::liesInside(path, root)) {
        file.refusal = u"outside the book"_s;
        return file;
    }
    if (!info.isFile()) {
        file.refusal = u"not a file"_s;
        return file;
    }
    file.path = platform::resolvedPath(path);
    return file;
}

QByteArray contentTypeFor(const QString &path, QByteArrayView firstBytes)
{
    static const QMimeDatabase database;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm"_s || suffix == u"html"_s) {
        // Any other detected encoding leaves the switch and gets its type from the suffix lookup
        // below, without a charset.
        switch (platform::detectEncoding(firstBytes)) {
        case platform::TextEncoding::ShiftJis:
            return "text/html; charset=Shift_JIS";
        case platform::TextEncoding::Utf8:
        case platform::TextEncoding::Utf8Bom:
            return "text/html; charset=UTF-8";
        }
    }
    // History records and other text the pages include as scripts.
    if (suffix == u"txt"_s)
        return "text/plain; charset=Shift_JIS";
    const QString name = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    return name.toUtf8();
}

} // namespace norvix::serve
