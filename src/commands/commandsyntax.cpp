// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandsyntax.h"

#include "navigation/textconversions.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

QString DecodeSpaces(const QString &text)
{
    QString r = text;
    r.replace(u"%20"_s, u" "_s);
    return r;
}

QString fileNamePart(const QString &path)
{
    const qsizetype cut =
        std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

QStringList SplitChain(const QString &chain)
{
    QStringList commands;
    QString rest = chain;
    while (rest.contains(u',')) {
        const qsizetype comma = rest.indexOf(u',');
        const QString command = rest.left(comma);
        rest.remove(0, comma + 1);
        const qsizetype dollar = rest.indexOf(u'$');
        if (dollar >= 0)
            rest.remove(0, dollar + 1);
        commands.append(command);
        if (command.isEmpty())
            break;
    }
    return commands;
}

QString ChooseBranch(const QString &command, int score)
{
    QString t = command + u"[]"_s;
    const qsizetype open = t.indexOf(u'[');
    bool ok = false;
    const int n = t.mid(1, open - 1).toInt(&ok, 10);
    const int limit = ok ? n : 0;
    t.remove(0, open + 1);
    // The appended "[]" guarantees a "]": a then-part without its own closing bracket
    // takes the appended "[" into it.
    const qsizetype close = t.indexOf(u']');
    const QString thenPart = t.left(close);
    t.remove(0, close + 1);
    QString elsePart;
    const qsizetype elseOpen = t.indexOf(u'[');
    if (elseOpen >= 0) {
        const qsizetype elseClose = t.indexOf(u']', elseOpen + 1);
        if (elseClose >= 0)
            elsePart = t.mid(elseOpen + 1, elseClose - elseOpen - 1);
    }
    const bool holds = command.startsWith(u'<') ? score < limit : score > limit;
    return holds ? thenPart : elsePart;
}

std::optional<int> ChangeScore(const QString &command, int score, QString *error)
{
    if (command.isEmpty())
        return score;
    const QChar op = command.front();
    // "=" skips one character: "==3" sets 3, "=3" has no number at all.
    const QString number = op == u'=' ? command.mid(2) : command.mid(1);
    bool ok = false;
    const int n = number.toInt(&ok, 10);
    if (!ok) {
        if (error)
            *error = QCoreApplication::translate("norvix::commands", "「%1」は整数ではありません")
                         .arg(number);
        return std::nullopt;
    }
    qint64 result = score;
    if (op == u'+')
        result += n;
    else if (op == u'-')
        result -= n;
    else
        result = n;
    return static_cast<int>(result); // wraps like the 32-bit counter it is
}

QString SearchText(const QString &command)
{
    QString c = command;
    c.replace(u' ', u'*');
    return c;
}

QStringList SplitCommandWords(const QString &command, const QString &desktopPath)
{
    QString w = SearchText(command);
    w.replace(u"DESKTOP"_s, desktopPath);
    w += u'*';
    const auto stripStars = [&w] {
        qsizetype i = 0;
        while (i < w.size() && w.at(i) == u'*')
            ++i;
        w.remove(0, i);
    };
    QStringList words;
    while (w.contains(u'*') || w.contains(u'"')) {
        const QString before = w;
        stripStars();
        QString word;
        if (w.startsWith(u'"')) {
            w.remove(0, 1);
            const qsizetype q = w.indexOf(u'"');
            if (q > 0) {
                word = w.left(q);
                w.remove(0, q + 1);
                stripStars();
            }
        } else {
            const qsizetype q = w.indexOf(u'*');
            if (q > 0) {
                word = w.left(q);
                w.remove(0, q + 1);
                stripStars();
            }
        }
        words.append(word);
        if (w == before)
            break;
    }
    return words;
}

namespace {

QString slashes(const QString &word)
{
    QString w = word;
    w.replace(u'\\', u'/');
    return w;
}

QString existing(const QString &path)
{
    return platform::resolveIgnoringCase(QDir::cleanPath(path));
}

QString relativeTo(const QString &word, const QString &programFolder, const QString &folder)
{
    const QString w = slashes(word);
    if (w.startsWith(u'.'))
        return existing(platform::withTrailingSeparator(programFolder) + w.mid(1));
    return existing(platform::withTrailingSeparator(folder) + w);
}

} // namespace

QString ResolveCurrentFolder(const QString &word, const QString &programFolder,
                             const QString &currentFolder)
{
    return relativeTo(word, programFolder, currentFolder);
}

QString ResolveWorksFolder(const QString &word, const QString &programFolder,
                           const QString &worksFolder)
{
    return relativeTo(word, programFolder, worksFolder);
}

QString ResolveAbsoluteOrCurrent(const QString &word, const QString &programFolder,
                                 const QString &currentFolder)
{
    if (word.startsWith(u"file:"_s))
        return existing(navigation::UrlToLocalPath(word));
    if (word.startsWith(u'/') || word.startsWith(u'\\') || word.contains(u':'))
        return existing(slashes(word));
    return ResolveCurrentFolder(word, programFolder, currentFolder);
}

bool GoMatches(const QString &entry, const QString &name)
{
    QString b = fileNamePart(entry);
    const qsizetype dot = b.lastIndexOf(u'.');
    if (dot >= 0)
        b.truncate(dot);
    return (u'_' + b + u'/').contains(u'_' + name + u'/');
}

qsizetype FirstGoMatch(const QStringList &pages, const QString &name)
{
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (GoMatches(pages.at(i), name))
            return i;
    return -1;
}

namespace {

bool plainAllowedFromWeb(const QString &command, const QString &desktopPath)
{
    if (command.isEmpty() || command.startsWith(u'=') || command.startsWith(u'+') ||
        command.startsWith(u'-'))
        return true;
    return CommandWordOf(RecogniseCommand(SplitCommandWords(command, desktopPath).value(0)))
        .fromWeb;
}

} // namespace

bool AllowedFromWeb(const QString &command, const QString &desktopPath)
{
    if (command.startsWith(u'<') || command.startsWith(u'>')) {
        constexpr int low = std::numeric_limits<int>::min();
        constexpr int high = std::numeric_limits<int>::max();
        return plainAllowedFromWeb(ChooseBranch(command, low), desktopPath) &&
               plainAllowedFromWeb(ChooseBranch(command, high), desktopPath);
    }
    return plainAllowedFromWeb(command, desktopPath);
}

} // namespace norvix::commands
