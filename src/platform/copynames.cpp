// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/copynames.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

// Picks names for copies by scanning the names already taken and numbering one past the highest.
// freeCopyPath lists the folder, freeCopyName splits off the extension, and freeCopyStem does the
// search, reading numbers back with copyNumber. Comparison runs on case-folded keys, so a taken
// set must be built with takenKey.
constexpr int kFirstWidth = 3;

qint64 largestOfWidth(int width)
{
    qint64 n = 9;
    for (int i = 1; i < width; ++i)
        n = n * 10 + 9;
    return n;
}

// The number the middle of a name stands for: 1 for none, n for copySuffix(n), 0 for a
// middle the rule does not make.
qint64 copyNumber(QStringView middle)
{
    if (middle.isEmpty())
        return 1;
    const qsizetype last = middle.lastIndexOf(u'_');
    // At most 18 characters may follow the last underscore, so the number fits a qint64.
    if (last < 0 || last + 1 >= middle.size() || middle.size() - last - 1 > 18)
        return 0;
    bool ok = false;
    const qint64 n = middle.sliced(last + 1).toLongLong(&ok);
    // Rebuilding the suffix rejects other spellings: "_2" reads as 2, but copySuffix(2) is "_002".
    if (!ok || n < 2 || copySuffix(n) != middle)
        return 0;
    return n;
}

} // namespace

QString takenKey(const QString &name)
{
    return name.toCaseFolded();
}

QSet<QString> takenNamesIn(const QString &folder)
{
    QSet<QString> keys;
    for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot))
        keys.insert(takenKey(entry));
    return keys;
}

// For 10000 the loop appends "_999" and "_9999", and width 5 then gives "_999_9999_10000".
QString copySuffix(qint64 n)
{
    QString suffix;
    int width = kFirstWidth;
    while (n > largestOfWidth(width)) {
        suffix += u'_' + QString::number(largestOfWidth(width));
        ++width;
    }
    return suffix + u'_' + QString::number(n).rightJustified(width, u'0');
}

QString freeCopyStem(const QString &stem, const QStringList &extensions, const QSet<QString> &taken)
{
    const QString stemKey = takenKey(stem);
    QStringList extensionKeys;
    for (const QString &extension : extensions)
        extensionKeys << takenKey(extension);
    qint64 highest = 0;
    for (const QString &name : taken) {
        if (!name.startsWith(stemKey))
            continue;
        for (const QString &extension : std::as_const(extensionKeys)) {
            // The length test keeps stem and extension from overlapping, which would make the
            // slice below negative: stem "a.b" with ".b" must not match the name "a.b".
            if (name.size() < stemKey.size() + extension.size() || !name.endsWith(extension))
                continue;
            const QStringView middle = QStringView(name).sliced(
                stemKey.size(), name.size() - stemKey.size() - extension.size());
            // The highest over all extensions counts: a_002.html and a_004.png lead to "_005".
            highest = std::max(highest, copyNumber(middle));
        }
    }
    // Zero means no form of the name is taken; with only a_005.html taken the stem becomes a_006,
    // although a.html is free.
    if (highest == 0)
        return stem;
    return stem + copySuffix(std::max<qint64>(highest + 1, 2));
}

QString freeCopyName(const QString &wanted, const QSet<QString> &taken)
{
    // A leading dot starts no extension: ".profile" is all stem.
    const qsizetype dot = wanted.lastIndexOf(u'.');
    const QString extension = dot > 0 ? wanted.sliced(dot) : QString();
    return freeCopyStem(wanted.first(wanted.size() - extension.size()), {extension}, taken) +
           extension;
}

QString freeCopyPath(const QString &folder, const QString &wanted)
{
    return QDir(folder).filePath(freeCopyName(wanted, takenNamesIn(folder)));
}

} // namespace norvix::platform
