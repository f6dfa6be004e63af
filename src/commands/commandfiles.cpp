// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandfiles.h"

#include "platform/files.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

constexpr FileArgument kArguments[] = {
    {CommandWord::Wav, 1, FileBase::WorksFolder, FileNeed::Written, u".wav"},
    {CommandWord::Paint, 1, FileBase::WorksFolder, FileNeed::Written, u".bmp"},
    {CommandWord::OpenFolder, 1, FileBase::WorksFolder, FileNeed::Folder, u""},
    {CommandWord::Dir, 1, FileBase::CurrentFolder, FileNeed::Folder, u""},
    {CommandWord::Save, 2, FileBase::AbsoluteOrCurrent, FileNeed::Written, u""},
    {CommandWord::Copy, 1, FileBase::AbsoluteOrCurrent, FileNeed::Exists, u""},
    {CommandWord::Copy, 2, FileBase::AbsoluteOrCurrent, FileNeed::Written, u""},
    {CommandWord::Program, 0, FileBase::CurrentFolder, FileNeed::Exists, u""},
    {CommandWord::Program, -1, FileBase::CurrentFolder, FileNeed::IfExists, u""},
};

} // namespace

std::span<const FileArgument> FileArguments()
{
    return kArguments;
}

const FileArgument *FileArgumentAt(CommandWord word, qsizetype position)
{
    for (const FileArgument &a : kArguments)
        if (a.word == word && (a.position == position || (a.position < 0 && position > 0)))
            return &a;
    return nullptr;
}

QString FileArgumentName(const FileArgument &argument, const QString &word)
{
    const QString extension = QString::fromUtf16(argument.extension);
    if (extension.isEmpty() || !platform::fileExtension(fileNamePart(word)).isEmpty())
        return word;
    return word + extension;
}

QString FileArgumentFolder(const FileArgument &argument, const QString &currentFolder,
                           const QString &worksFolder)
{
    return argument.base == FileBase::WorksFolder ? worksFolder : currentFolder;
}

QString ResolveFileArgument(const FileArgument &argument, const QString &word,
                            const QString &programFolder, const QString &currentFolder,
                            const QString &worksFolder)
{
    const QString name = FileArgumentName(argument, word);
    const QString folder = FileArgumentFolder(argument, currentFolder, worksFolder);
    if (argument.base == FileBase::AbsoluteOrCurrent)
        return ResolveAbsoluteOrCurrent(name, programFolder, folder);
    return ResolveCurrentFolder(name, programFolder, folder);
}

} // namespace norvix::commands
