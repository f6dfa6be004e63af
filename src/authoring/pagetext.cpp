// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/pagetext.h"

#include "platform/files.h"
#include "platform/sjistext.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace norvix::authoring {

// Rewrites, searches and trims page text by plain character scans, and picks unused numbered file
// names. The text functions read views and return new strings or positions, so the caller's text
// stays unchanged. freeNumberedPath relies on freeNumber, which tries one candidate after another
// through nameTaken; nothing is reserved, so a name is free only as of that look.
QString normalizeLineEnds(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out.append(u"\r\n");
            // Skips the LF of a CR LF pair, which would otherwise give a second line end.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out.append(u"\r\n");
        } else {
            out.append(c);
        }
    }
    // Empty text stays empty, and text already ending in CR LF gains nothing, so normalizing twice
    // changes nothing.
    if (!out.isEmpty() && !out.endsWith(u"\r\n"))
        out.append(u"\r\n");
    return out;
}

qsizetype findTag(QStringView text, QStringView name, qsizetype from)
{
    const QString needle = u'<' + name.toString();
    qsizetype pos = from;
    while ((pos = platform::asciiIndexOf(text, needle, pos)) >= 0) {
        const qsizetype after = pos + needle.size();
        if (after >= text.size())
            return pos;
        const QChar c = text[after];
        if (c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            return pos;
        // Resumes behind the rejected match: for "P" in "<PRE><P>" the search goes on at "RE>" and
        // returns 5.
        pos = after;
    }
    return -1;
}

QString trimTrailingBlanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].unicode() <= 0x20)
        --n;
    return text.first(n).toString();
}

QString trimTrailingLineEnds(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == u'\r' || text[n - 1] == u'\n'))
        --n;
    return text.first(n).toString();
}

QString firstQuotedValue(QStringView text)
{
    const qsizetype open = text.indexOf(u'"');
    if (open < 0)
        return {};
    // Starts behind the opening quote, which would otherwise match itself.
    const qsizetype close = text.indexOf(u'"', open + 1);
    if (close < 0)
        return {};
    return text.sliced(open + 1, close - open - 1).toString();
}

namespace {
bool nameTaken(const QString &folder, const QString &name)
{
    return !platform::findEntryIgnoringCase(folder, name).isEmpty();
}
} // namespace

int freeNumber(const QString &folder, const QString &base, const QString &extension)
{
    int n = 1;
    // Gaps are filled: with 1 and 3 taken, n stops at 2.
    while (nameTaken(folder, base + QString::number(n) + extension))
        ++n;
    return n;
}

QString freeNumberedPath(const QString &folder, const QString &base, const QString &extension)
{
    return QDir(folder).filePath(base + QString::number(freeNumber(folder, base, extension)) +
                                 extension);
}

} // namespace norvix::authoring
