// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/commandfiles.h"
#include "commands/commandsyntax.h"
#include "housekeeping/bookcheck.h"
#include "housekeeping/references.h"

#include "support/printers.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
namespace cmd = norvix::commands;
using norvix::test::writeFile;

namespace {

// A page in the book's folder "Sub" using one file argument of one command word.
struct Use
{
    const char16_t *command;  // as a page writes it after "$"
    const char16_t *name;     // the argument as written
    int position;             // its place in the command
    const char16_t *expected; // the file or folder it means, from the works folder
    bool reportedWhenMissing; // the check calls it missing (made by the command: not)
    bool folder;
};

constexpr Use kUses[] = {
    {u"GO target", u"target", 1, u"Sub/02_target.html", true, false},
    {u"GOSUB target", u"target", 1, u"Sub/02_target.html", true, false},
    {u"DIR unit", u"unit", 1, u"Sub/unit", true, true},
    {u"WAV voice", u"voice", 1, u"voice.wav", false, false},
    {u"PAINT picture", u"picture", 1, u"picture.bmp", false, false},
    {u"dir photos", u"photos", 1, u"photos", true, true},
    {u"SAVE http://example.org/a got.txt", u"got.txt", 2, u"Sub/got.txt", false, false},
    {u"COPY from.txt to.txt", u"from.txt", 1, u"Sub/from.txt", true, false},
    {u"COPY from.txt to.txt", u"to.txt", 2, u"Sub/to.txt", false, false},
    {u"JS marks.txt sDAT[1]=+1", u"marks.txt", 1, u"Sub/marks.txt", false, false},
    {u"tool.exe notes.txt", u"tool.exe", 0, u"Sub/tool.exe", true, false},
    {u"tool.exe notes.txt", u"notes.txt", 1, u"Sub/notes.txt", true, false},
};

bool missingKind(ProblemKind kind)
{
    return kind == ProblemKind::MissingFile || kind == ProblemKind::MissingGoPage ||
           kind == ProblemKind::MissingDirFolder;
}

// What the check reports of the name on the page, as missing.
QStringList missingReports(const QString &works, const QString &page, const QString &name)
{
    const auto check = checkBook(works);
    EXPECT_TRUE(check.has_value());
    QStringList found;
    if (check)
        for (const Problem &p : check->problems)
            if (p.page == page && missingKind(p.kind) && p.subject.contains(name))
                found.append(kindName(p.kind) + u' ' + p.subject);
    return found;
}

// Each file argument of a page's command: the reference finder sees the file in the folder
// the command reads it from, with its default extension, and the check reports it missing
// only when it is absent and the command does not make it.
TEST(CommandWordFiles, EachArgumentIsSeenInItsFolderAndCheckedAsTheCommandNeedsIt)
{
    for (const Use &use : kUses) {
        SCOPED_TRACE(QString::fromUtf16(use.command).toStdString() + " / " +
                     QString::fromUtf16(use.name).toStdString());
        QTemporaryDir dir;
        const QString works = dir.path();
        const QString text =
            u"<html><head><title>p</title></head><body><a href=\"$%1\">x</a></body></html>"_s.arg(
                use.command);
        writeFile(works, u"01_top.html"_s, "<html><body>top</body></html>");
        const QString page = writeFile(works, u"Sub/01_uses.html"_s, text.toUtf8());
        const QString expected = works + u'/' + QString::fromUtf16(use.expected);
        const QString name = QString::fromUtf16(use.name);

        const QStringList absent = missingReports(works, page, name);
        EXPECT_EQ(!absent.isEmpty(), use.reportedWhenMissing) << absent.join(u", "_s).toStdString();

        if (use.folder)
            QDir().mkpath(expected);
        else
            writeFile(works, QString::fromUtf16(use.expected), "<html><body>x</body></html>");
        EXPECT_EQ(missingReports(works, page, name), QStringList());
        if (!use.folder) { // a GO name means a page only once one answers it
            const QList<Reference> refs = findReferences(text, works + u"/Sub"_s, works);
            const bool seen = std::any_of(refs.begin(), refs.end(), [&](const Reference &r) {
                return QDir::cleanPath(r.target) == expected;
            });
            EXPECT_TRUE(seen) << expected.toStdString();
        }
    }
}

QString spellingOf(const cmd::CommandWordInfo &info)
{
    if (info.spelling)
        return QString::fromUtf16(info.spelling);
    return info.word == cmd::CommandWord::Program ? u"tool.exe"_s : u"_【○】"_s;
}

// The table itself: every word is recognised from its spelling, only from it, and the web
// guard decides as the table says, alone and inside a conditional.
TEST(CommandWordTable, EachWordIsRecognisedAndGuardedAsTheTableSays)
{
    const QString desktop = u"/home/u/Desktop"_s;
    QStringList spellings;
    for (const cmd::CommandWordInfo &info : cmd::CommandWords()) {
        const QString spelling = spellingOf(info);
        SCOPED_TRACE(spelling.toStdString());
        EXPECT_FALSE(spellings.contains(spelling));
        spellings.append(spelling);
        EXPECT_EQ(cmd::RecogniseCommand(spelling), info.word);
        if (info.spelling) {
            EXPECT_NE(cmd::RecogniseCommand(spelling.toLower() == spelling ? spelling.toUpper()
                                                                           : spelling.toLower()),
                      info.word);
        }
        const QString command = (spelling + u' ' + QString::fromUtf16(info.syntax)).trimmed();
        EXPECT_EQ(cmd::AllowedFromWeb(command, desktop), info.fromWeb) << command.toStdString();
        EXPECT_EQ(cmd::AllowedFromWeb(u"<1[NEXT][%1]"_s.arg(command), desktop), info.fromWeb);
    }
}

// A word whose arguments name files has a page using each of them above, so a new word
// with a file argument cannot go unseen by the finder and the check.
TEST(CommandWordTable, EveryFileArgumentHasAPageUsingIt)
{
    for (const cmd::FileArgument &argument : cmd::FileArguments()) {
        const auto used = std::any_of(std::begin(kUses), std::end(kUses), [&](const Use &use) {
            const QStringList words = QString::fromUtf16(use.command).split(u' ');
            const int position = argument.position < 0 ? 1 : argument.position;
            return cmd::RecogniseCommand(words.first()) == argument.word &&
                   use.position == position && words.value(position) == use.name &&
                   use.folder == (argument.need == cmd::FileNeed::Folder) &&
                   use.reportedWhenMissing == (argument.need != cmd::FileNeed::Written);
        });
        EXPECT_TRUE(used) << spellingOf(cmd::CommandWordOf(argument.word)).toStdString() << " "
                          << argument.position;
    }
}

} // namespace
