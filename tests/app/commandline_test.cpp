// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::app::commandline;

namespace {

// Each row is one command line with everything parse must make of it. The problem text is matched
// in part, and an empty one demands that no problem is reported.
TEST(CommandLine, ReadsOptionsFilesAndRefusals)
{
    struct Case
    {
        QStringList arguments;
        Request request;
        QStringList files;
        QString checkFolder;
        bool json;
        QString problem; // part of it
    };
    // Some rows fix precedence: "--help" after a file name yields Help with no files kept, and
    // "--format" may stand before "--check" but is refused without it. "--check" with no folder is
    // accepted and leaves checkFolder empty, while two folders are refused with both named.
    const Case cases[] = {
        {{u"a.jpg"_s, u"b.pdf"_s}, Request::Start, {u"a.jpg"_s, u"b.pdf"_s}, {}, false, {}},
        {{}, Request::Start, {}, {}, false, {}},
        // After "--" a name that looks like an option is a file.
        {{u"--"_s, u"--foo"_s, u"-h"_s}, Request::Start, {u"--foo"_s, u"-h"_s}, {}, false, {}},
        {{u"photo.jpg"_s, u"--help"_s}, Request::Help, {}, {}, false, {}},
        {{u"-h"_s}, Request::Help, {}, {}, false, {}},
        {{u"--version"_s}, Request::Version, {}, {}, false, {}},
        {{u"--check"_s}, Request::Check, {}, {}, false, {}},
        {{u"--check"_s, u"Book"_s, u"--format=json"_s}, Request::Check, {}, u"Book"_s, true, {}},
        {{u"--format"_s, u"text"_s, u"--check"_s, u"--"_s, u"-Book"_s},
         Request::Check,
         {},
         u"-Book"_s,
         false,
         {}},
        {{u"--foo"_s}, Request::Refused, {}, {}, false, u"不明なオプション: --foo"_s},
        {{u"a.jpg"_s, u"-foo=1"_s}, Request::Refused, {}, {}, false, u"不明なオプション: -foo"_s},
        {{u"--format=json"_s}, Request::Refused, {}, {}, false, u"--check"_s},
        {{u"--check"_s, u"--format=xml"_s}, Request::Refused, {}, {}, false, u"xml"_s},
        {{u"--check"_s, u"A"_s, u"B"_s}, Request::Refused, {}, {}, false, u"A B"_s},
        {{u"--check"_s, u"--format"_s}, Request::Refused, {}, {}, false, u"--format"_s},
        {{u"--help=yes"_s}, Request::Refused, {}, {}, false, u"--help"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The second argument selects the language of the problem text: true gives the Japanese
        // wording that the rows expect.
        const CommandLine line = parse(c.arguments, true);
        EXPECT_EQ(line.request, c.request) << line.problem.toStdString();
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.checkFolder, c.checkFolder);
        EXPECT_EQ(line.json, c.json);
        // On a refused line this compares just a fragment, so the wording around the option's name
        // may change.
        EXPECT_TRUE(c.problem.isEmpty() ? line.problem.isEmpty() : line.problem.contains(c.problem))
            << line.problem.toStdString();
    }
    // The same unknown option as in the table, now with the English wording and compared in full.
    EXPECT_EQ(parse({u"--foo"_s}, false).problem, u"unknown option: --foo"_s);
}

} // namespace
