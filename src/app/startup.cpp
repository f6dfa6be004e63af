// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "platform/sjistext.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace norvix::app {

namespace {

// Derives the program's folder, title, works folder and start mode from the name it was started by
// and its arguments. deriveStartup() first makes the path absolute, then cuts it into folder and
// file name, and a leading "_" in that name selects album mode. moveUnwritableWorksFolderHome()
// works on the finished result and may replace its works folder. albumFilterAccepts() later tests
// picture names against the filter derived here.
QString absoluteProgramPath(const QString &argv0, const QString &currentDir,
                            const QString &searchPath)
{
    if (argv0.contains(u'/'))
        return QDir::cleanPath(QDir(currentDir).absoluteFilePath(argv0));
    for (const QString &dir : searchPath.split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = QDir(QDir(currentDir).absoluteFilePath(dir)).filePath(argv0);
        const QFileInfo info(candidate);
        // Folders can carry the executable bit too, so the candidate must also be a regular file.
        // The first match in searchPath order wins.
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QDir::cleanPath(QDir(currentDir).absoluteFilePath(argv0));
}

} // namespace

StartupInfo deriveStartup(const QString &argv0, const QStringList &arguments,
                          const QString &currentDir, const QString &searchPath)
{
    StartupInfo info;
    info.programPath = absoluteProgramPath(argv0, currentDir, searchPath);
    // QFileInfo would follow nothing here: only the text of the path is used.
    const qsizetype slash = info.programPath.lastIndexOf(u'/');
    info.programFolder = info.programPath.left(slash + 1);
    info.programFileName = info.programPath.mid(slash + 1);

    const qsizetype dot = info.programFileName.lastIndexOf(u'.');
    // A dot in first place starts a hidden name, not an extension: ".book" stays whole, while
    // "a.b.c" gives "a.b".
    const bool hasExtension = dot > 0;
    const QString baseName = hasExtension ? info.programFileName.left(dot) : info.programFileName;
    info.applicationTitle = baseName;

    info.albumMode = info.programFileName.startsWith(u'_');
    if (info.albumMode) {
        info.WorksName.clear();
        // "_Cat.x" gives the filter "cat"; a bare "_" gives an empty one, which accepts nothing
        // unless copying.
        info.albumFilter = platform::asciiLower(baseName.mid(1));
        // The root folder "/" keeps its slash, since removing it would leave an empty path.
        info.WorksFolder =
            info.programFolder.size() > 1 ? info.programFolder.chopped(1) : info.programFolder;
    } else {
        // A program file without an extension would share its name with its folder.
        info.WorksName = hasExtension ? baseName : baseName + u".works"_s;
        info.WorksFolder = info.programFolder + info.WorksName;
    }

    info.files = arguments;
    info.BatchMode = arguments.isEmpty() ? 0 : 1;
    // Files on the command line outrank album mode here, though albumMode stays set.
    info.mode = !arguments.isEmpty() ? StartMode::Batch
                : info.albumMode     ? StartMode::Album
                                     : StartMode::Normal;
    return info;
}

void moveUnwritableWorksFolderHome(StartupInfo &info, const QString &homeDir,
                                   bool programFolderWritable)
{
    // Only the plain program: its works name is its file name with ".works".
    if (info.albumMode || info.WorksName != info.programFileName + u".works"_s || homeDir.isEmpty())
        return;
    if (programFolderWritable || QFileInfo::exists(info.WorksFolder))
        return;
    info.WorksFolder = QDir(homeDir).filePath(info.WorksName);
}

bool albumFilterAccepts(const QString &filter, const QString &name, bool copying)
{
    if (copying)
        return true;
    if (filter.isEmpty())
        return false;
    // An underscore left in the filter, as from a program named "__", accepts every name.
    return filter.contains(u'_') || platform::asciiLower(name).contains(filter);
}

} // namespace norvix::app
