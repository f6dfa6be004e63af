// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/pagetitle.h"

#include "platform/files.h"
#include "platform/sjistext.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
namespace pf = norvix::platform;

namespace norvix::navigation {

namespace {

struct TagPositions
{
    qsizetype open = -1;
    qsizetype close = -1;
};

TagPositions findTitleTags(QStringView text, TitleTagMatch match)
{
    if (match == TitleTagMatch::AnyCase)
        return {pf::asciiIndexOf(text, u"<TITLE>"), pf::asciiIndexOf(text, u"</TITLE>")};
    const qsizetype lowerOpen = text.indexOf(u"<title>");
    if (lowerOpen >= 0)
        return {lowerOpen, text.indexOf(u"</title>")};
    return {text.indexOf(u"<TITLE>"), text.indexOf(u"</TITLE>")};
}

} // namespace

QString titleFromFileName(const QString &fileName)
{
    QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    const qsizetype underscore = name.indexOf(u'_');
    if (underscore >= 0)
        name.remove(0, underscore + 1);
    return name;
}

QString orderPrefix(const QString &fileName)
{
    const qsizetype underscore = fileName.indexOf(u'_');
    return underscore > 0 ? fileName.left(underscore + 1) : QString();
}

QString titleFromText(const QString &text, const QString &fileName, TitleTagMatch match)
{
    const TagPositions tags = findTitleTags(text, match);
    // With either tag missing, or the element empty, the file name stands in.
    if (tags.open < 0 || tags.close < 0 || tags.close - tags.open < 8)
        return titleFromFileName(fileName);
    const qsizetype start = tags.open + 7;
    return text.mid(start, tags.close - start);
}

TitleRead readPageTitle(const QString &path, TitleTagMatch match)
{
    TitleRead result;
    pf::FileStartReader file(path);
    if (!file.isOpen()) {
        if (file.missing())
            return result;
        result.ok = false;
        result.error =
            QCoreApplication::translate("norvix::navigation", "ファイルを読み込めません: %1")
                .arg(path);
        result.title = titleFromFileName(path);
        return result;
    }

    // The title normally sits in the first few hundred bytes. Read only that far when the
    // encoding is settled by then: by a byte order mark or a declared charset, or because
    // everything up to the closing tag is ASCII and so reads the same in every encoding.
    // reloadTitle's rule depends on whether "<title>" occurs anywhere, so it reads all.
    constexpr qsizetype kChunk = 16 * 1024;
    QByteArray bytes;
    bool readable = file.read(bytes, match == TitleTagMatch::AnyCase ? kChunk : -1);
    while (true) {
        if (!readable) {
            result.ok = false;
            result.error =
                QCoreApplication::translate("norvix::navigation", "ファイルを読み込めません: %1")
                    .arg(path);
            result.title = titleFromFileName(path);
            return result;
        }
        const bool whole = file.atEnd();
        std::optional<pf::TextEncoding> encoding;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            encoding = pf::TextEncoding::Utf8Bom;
        else
            encoding = pf::declaredEncoding(bytes);
        const QByteArray upper = match == TitleTagMatch::AnyCase ? bytes.toUpper() : QByteArray();
        const qsizetype close = upper.indexOf("</TITLE>");
        if (close >= 0) {
            // Only the text up to the first closing tag can hold the title: "<" is never part
            // of a character, so the first tags found in that text are those of the whole.
            QByteArrayView head(bytes.constData(), close + 8);
            bool ascii = true;
            for (char c : head)
                if (uchar(c) >= 0x80) {
                    ascii = false;
                    break;
                }
            if (encoding || ascii || whole) {
                const pf::TextEncoding enc = encoding ? *encoding
                                             : ascii  ? pf::TextEncoding::Utf8
                                                      : pf::detectEncoding(bytes);
                result.title = titleFromText(pf::decodeText(head, enc), path, match);
                return result;
            }
        } else if (whole) {
            const pf::TextEncoding enc = encoding ? *encoding : pf::detectEncoding(bytes);
            result.title = titleFromText(pf::decodeText(bytes, enc), path, match);
            return result;
        }
        // Not settled: the choice between UTF-8 and Shift_JIS depends on the whole file.
        readable = file.read(bytes, close >= 0 ? -1 : kChunk * 4);
    }
}

} // namespace norvix::navigation
