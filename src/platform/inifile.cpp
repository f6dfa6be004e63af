// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform::ini {

namespace {

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    return bytes.split('\n');
}

// The line's text, nothing when it is no text.
std::optional<QString> textOf(const QByteArray &line)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(line);
    if (decode.hasError() || text.contains(QChar(0)))
        return std::nullopt;
    return text;
}

bool isIniLine(const QString &text)
{
    const QString line = text.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
        return true;
    if (line.startsWith(u'['))
        return line.endsWith(u']');
    const qsizetype equals = line.indexOf(u'=');
    return equals > 0 && !line.first(equals).trimmed().isEmpty();
}

// A folder of its own for each use: QSettings keeps what it read of a path in a cache.
struct PrivateCopy
{
    QTemporaryDir dir{QDir::tempPath() + u"/norvix-settings-XXXXXX"_s};
    QString path = dir.filePath(u"settings.conf"_s);
};

// The text read or written last and its keys: the file is read again for every setting
// asked for, and seldom changes.
struct LastText
{
    QMutex mutex;
    QByteArray bytes;
    QVariantMap values;
};

LastText &lastText()
{
    static LastText last;
    return last;
}

void keepAsLast(const QByteArray &bytes, const QVariantMap &values)
{
    LastText &last = lastText();
    const QMutexLocker lock(&last.mutex);
    last.bytes = bytes;
    last.values = values;
}

QVariantMap valuesOf(const QSettings &settings)
{
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

QList<BadLine> badLines(const QByteArray &bytes)
{
    QList<BadLine> bad;
    QList<QByteArray> lines = linesOf(bytes);
    // Editors made on Windows begin the file with a byte order mark; Qt reads past it.
    if (lines.first().startsWith("\xEF\xBB\xBF"))
        lines.first().remove(0, 3);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> text = textOf(lines[i]);
        if (!text)
            bad.append({int(i + 1), QString()});
        else if (!isIniLine(*text))
            bad.append({int(i + 1), text->trimmed()});
    }
    return bad;
}

std::optional<QVariantMap> read(const QByteArray &bytes, QString *error)
{
    if (bytes.trimmed().isEmpty())
        return QVariantMap();
    {
        LastText &last = lastText();
        const QMutexLocker lock(&last.mutex);
        if (last.bytes == bytes)
            return last.values;
    }
    QList<QByteArray> lines = linesOf(bytes);
    for (const BadLine &line : badLines(bytes))
        lines[line.number - 1].clear();
    PrivateCopy copy;
    QFile file(copy.path);
    if (!copy.dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(lines.join('\n')) < 0 || !file.flush()) {
        if (error)
            *error = QCoreApplication::translate("norvix::platform",
                                                 "設定を読むための一時ファイルを作れません: %1")
                         .arg(copy.dir.isValid() ? file.errorString() : copy.dir.errorString());
        return std::nullopt;
    }
    file.close();
    QVariantMap values = valuesOf(QSettings(copy.path, QSettings::IniFormat));
    keepAsLast(bytes, values);
    return values;
}

std::optional<QByteArray> write(const QVariantMap &values, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = QCoreApplication::translate("norvix::platform",
                                                 "設定の一時ファイルを作れません: %1")
                         .arg(reason);
        return std::nullopt;
    };
    PrivateCopy copy;
    if (!copy.dir.isValid())
        return fail(copy.dir.errorString());
    QVariantMap written; // keys as QSettings writes them ("a//b" is "a/b")
    {
        QSettings settings(copy.path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return fail(copy.path);
        written = valuesOf(settings);
    }
    QFile file(copy.path);
    if (values.isEmpty() && !file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    // QSettings says nothing when its save was cut short (a full disk); read on a path of
    // its own, the text is read from the disk, not from QSettings' cache.
    const QString check = copy.dir.filePath(u"check.conf"_s);
    if (!QFile::copy(copy.path, check) ||
        valuesOf(QSettings(check, QSettings::IniFormat)) != written)
        return fail(copy.path);
    keepAsLast(bytes, written);
    return bytes;
}

} // namespace norvix::platform::ini
