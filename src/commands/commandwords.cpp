// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandwords.h"

#include <array>

namespace norvix::commands {

namespace {

using enum CommandWord;
using B = FileBase;
using N = FileNeed;
using R = FileRole;

constexpr FileArgument arg(int position, FileRole role, FileBase base, FileNeed need,
                           const char16_t *extension = u"")
{
    return {Search, position, base, need, extension, role}; // word set below
}

constexpr bool web = true;
constexpr bool notFromWeb = false;

constexpr std::array<CommandWordInfo, kCommandWordCount> kWords = [] {
    std::array<CommandWordInfo, kCommandWordCount> words{{
        {Next, u"NEXT", u"", web, {}},
        {Back, u"BACK", u"", web, {}},
        {Top, u"TOP", u"", web, {}},
        {Home, u"HOME", u"", web, {}},
        {Go, u"GO", u"page", web, {arg(1, R::Page, B::CurrentFolder, N::Page)}},
        {Gosub, u"GOSUB", u"page", web, {arg(1, R::Page, B::CurrentFolder, N::Page)}},
        {Return, u"RETURN", u"", web, {}},
        {Look, u"LOOK", u"word", notFromWeb, {}},
        {Dir, u"DIR", u"folder", notFromWeb, {arg(1, R::Folder, B::CurrentFolder, N::Folder)}},
        {Wav, u"WAV", u"file", notFromWeb, {arg(1, R::Sound, B::WorksFolder, N::Written, u".wav")}},
        {Paint,
         u"PAINT",
         u"file",
         notFromWeb,
         {arg(1, R::Picture, B::WorksFolder, N::Written, u".bmp")}},
        {OpenFolder, u"dir", u"folder", notFromWeb, {arg(1, R::Folder, B::WorksFolder, N::Folder)}},
        {Save,
         u"SAVE",
         u"address file",
         notFromWeb,
         {arg(2, R::Download, B::AbsoluteOrCurrent, N::Written)}},
        {Copy,
         u"COPY",
         u"source target",
         notFromWeb,
         {arg(1, R::CopySource, B::AbsoluteOrCurrent, N::Exists),
          arg(2, R::CopyTarget, B::AbsoluteOrCurrent, N::Written)}},
        {Js, u"JS", u"file entry", notFromWeb, {arg(1, R::Record, B::CurrentFolder, N::Written)}},
        {HisJs, u"HISJS", u"entry", notFromWeb, {}},
        {His, u"HIS", u"name", notFromWeb, {}},
        {Program,
         nullptr,
         u"arguments…",
         notFromWeb,
         {arg(0, R::Program, B::CurrentFolder, N::Exists),
          arg(-1, R::ProgramArgument, B::CurrentFolder, N::IfExists)}},
        {Search, nullptr, u"", web, {}},
    }};
    for (CommandWordInfo &info : words)
        for (FileArgument &argument : info.arguments)
            argument.word = info.word;
    return words;
}();

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (kWords[i].word != CommandWord(i))
            return false;
    return true;
}
static_assert(inEnumOrder(), "one entry per CommandWord, in its order");

} // namespace

std::span<const CommandWordInfo> CommandWords()
{
    return kWords;
}

const CommandWordInfo &CommandWordOf(CommandWord word)
{
    return kWords[std::size_t(word)];
}

CommandWord RecogniseCommand(const QString &word)
{
    for (const CommandWordInfo &info : kWords)
        if (info.spelling && word == QStringView(info.spelling))
            return info.word;
    return word.contains(u'.') ? Program : Search;
}

} // namespace norvix::commands
