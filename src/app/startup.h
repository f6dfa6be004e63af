// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace norvix::app {

enum class StartMode { Normal, Album, Batch };

// What the program's own name and its command line make of this start.
struct StartupInfo
{
    QString programPath;   // absolute, links not resolved: the launcher's own name counts
    QString programFolder; // ends with "/"
    QString programFileName;
    QString applicationTitle; // the launcher's base name without extension
    bool albumMode = false;
    QString WorksName;   // empty in album mode
    QString WorksFolder; // no trailing "/"
    QString albumFilter; // album mode: the base name in lower case without its "_"
    QStringList files;   // files given on the command line
    int BatchMode = 0;
    StartMode mode = StartMode::Normal;
};

// argv0 as the program was started; a bare name was found through PATH (searchPath,
// ':'-separated); relative names resolve against currentDir.
StartupInfo deriveStartup(const QString &argv0, const QStringList &arguments,
                          const QString &currentDir, const QString &searchPath);

// The plain program installed in a folder the user cannot write to (/usr/bin) would look
// for its works folder there: it uses the one of that name in homeDir instead, unless the
// folder beside the program exists already. Launchers (named after their book) keep theirs.
void moveUnwritableWorksFolderHome(StartupInfo &info, const QString &homeDir,
                                   bool programFolderWritable);

// Whether album mode turns the picture named name into a page. With copying (drop,
// paste, batch) every file is converted.
bool albumFilterAccepts(const QString &filter, const QString &name, bool copying);

} // namespace norvix::app
