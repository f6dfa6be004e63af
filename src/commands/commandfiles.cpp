// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandfiles.h"

#include "platform/files.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

// Gathered once, at the first call. The list is not changed afterwards, so the span stays valid
// for later callers.
std::span<const FileArgument> FileArguments()
{
    static const QList<FileArgument> all = [] {
        QList<FileArgument> arguments;
        for (const CommandWordInfo &info : CommandWords())
            for (const FileArgument &argument : info.fileArguments())
                arguments.append(argument);
        return arguments;
    }();
    return all;
}

// A negative position in the table stands for every word after the command: it fits 1, 2 and 3,
// but not 0, the command word itself. The first fitting entry wins.
const FileArgument *FileArgumentAt(CommandWord word, qsizetype position)
{
    for (const FileArgument &a : CommandWordOf(word).fileArguments())
        if (a.position == position || (a.position < 0 && position > 0))
            return &a;
    return nullptr;
}

// Looks for an extension in the name part alone, so a dot in a folder's name does not count as
// one.
QString FileArgumentName(const FileArgument &argument, const QString &word)
{
    const QString extension = QString::fromUtf16(argument.extension);
    if (extension.isEmpty() || !platform::fileExtension(fileNamePart(word)).isEmpty())
        return word;
    return word + extension;
}

// AbsoluteOrCurrent also takes the current folder here; its difference lies in
// ResolveFileArgument().
QString FileArgumentFolder(const FileArgument &argument, const QString &currentFolder,
                           const QString &worksFolder)
{
    return argument.base == FileBase::WorksFolder ? worksFolder : currentFolder;
}

QString ResolveFileArgument(const FileArgument &argument, const QString &word,
                            const QString &programFolder, const QString &currentFolder,
                            const QString &worksFolder)
{
    // The extension is added before resolving, so the lookup is made with the full name.
    const QString name = FileArgumentName(argument, word);
    const QString folder = FileArgumentFolder(argument, currentFolder, worksFolder);
    if (argument.base == FileBase::AbsoluteOrCurrent)
        return ResolveAbsoluteOrCurrent(name, programFolder, folder);
    return ResolveCurrentFolder(name, programFolder, folder);
}

} // namespace norvix::commands
