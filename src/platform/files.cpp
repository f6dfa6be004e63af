#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"ファイルに書き込めません: %1\n%2"_s.arg(path, file.errorString());
        return false;
    }
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = u"ファイルに書き込めません: %1\n%2"_s.arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

QString findEntryIgnoringCase(const QString &folder, const QString &name)
{
    QDir dir(folder);
    if (dir.exists(name))
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QString resolveIgnoringCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                                      : QDir::current().absoluteFilePath(path));
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = clean.startsWith(u'/') ? u"/"_s : QString();
    for (const QString &part : parts) {
        const QString base = current.isEmpty() ? u"."_s : current;
        const QString found = findEntryIgnoringCase(base, part);
        if (found.isEmpty())
            return path;
        current = current.isEmpty() || current.endsWith(u'/') ? current + found
                                                               : current + u'/' + found;
    }
    return current;
}

QString fileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool matchesPageMask(const QString &name, bool albumMode)
{
    const QString ext = fileExtension(name);
    if (albumMode)
        return ext.compare(u".html", Qt::CaseInsensitive) == 0;
    return ext.startsWith(u".htm", Qt::CaseInsensitive);
}

QStringList listFiles(const QString &folder, const std::function<bool(const QString &)> &accept)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &n) { return !accept(n); }),
                names.end());
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString withTrailingSeparator(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool moveToTrash(const QString &path, QString *error)
{
    // QFile::moveToTrash needs the trash's parent folder; without it Qt "succeeds" by
    // moving the file somewhere relative to the current folder.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty())
        QDir().mkpath(dataHome);
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed) || !QDir::isAbsolutePath(trashed)) {
        if (error)
            *error = u"ごみ箱に移せません: %1"_s.arg(path);
        return false;
    }
    return true;
}

} // namespace norvix::platform
