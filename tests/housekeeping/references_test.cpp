// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/references.h"

#include "commands/commandfiles.h"
#include "housekeeping/bookcheck.h"
#include "housekeeping/cleanup.h"

#include "commands/pagedecoration.h"
#include "fixturebook.h"
#include "support/printers.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::writeFile;

namespace {

// Checks how references are found in page text, resolved to files on disk and turned into the
// usage that the clean-up and the check rely on. The first tests give the finder text or single
// pages and compare kind, resolution, target and the exact span of the name. The later ones build
// whole books, from the shared fixture or from a table of cases, and scan them only when all their
// files are written. Two tests take their expected paths from the commands' own functions, so the
// finder and the commands cannot drift apart unnoticed.
struct WrittenCase
{
    const char16_t *line;
    ReferenceKind kind;
    Resolution resolution;
    const char16_t *resolved; // relative to the folder; empty when missing
    const char16_t *name;     // the file name span as written
};

TEST(ReferenceFinder, ReadsEveryWrittenFormAndResolvesIt)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFile(folder, u"Pics/Apple.JPG"_s, "x");
    writeFile(folder, u"my photo.jpg"_s, "x");
    writeFile(folder, u"sub/x.gif"_s, "x");
    writeFile(folder, u"a&b.png"_s, "x");
    writeFile(folder, u"01_Apple.html"_s, "x");
    // Each case is resolved against the five files above. Sub\X.gif#top, for example, loses its
    // fragment, has its backslash read as a slash and is matched without regard to case, which
    // gives sub/x.gif and BackslashIgnoringCase. The GO name Apple finds 01_Apple.html without the
    // prefix or the extension.
    const WrittenCase cases[] = {
        {u"<IMG SRC=\"pics/apple.jpg\">", ReferenceKind::Source, Resolution::IgnoringCase,
         u"Pics/Apple.JPG", u"apple.jpg"},
        {u"<img src='my%20photo.jpg'>", ReferenceKind::Source, Resolution::Exact, u"my photo.jpg",
         u"my%20photo.jpg"},
        {u"<a HREF=sub\\x.gif>", ReferenceKind::Href, Resolution::BackslashAsSlash, u"sub/x.gif",
         u"x.gif"},
        {u"<a Href=\"Sub\\X.gif#top\">", ReferenceKind::Href, Resolution::BackslashIgnoringCase,
         u"sub/x.gif", u"X.gif"},
        {u"<a href=\"sub/../sub/./x.gif?v=1\">", ReferenceKind::Href, Resolution::Exact,
         u"sub/x.gif", u"x.gif"},
        {u"<img src=\"a&amp;b.png\">", ReferenceKind::Source, Resolution::Exact, u"a&b.png",
         u"a&amp;b.png"},
        {u"<td background = \"SUB/x.gif\">", ReferenceKind::Background, Resolution::IgnoringCase,
         u"sub/x.gif", u"x.gif"},
        {u"<p style=\"background:url('sub/x.gif')\">", ReferenceKind::StyleUrl, Resolution::Exact,
         u"sub/x.gif", u"x.gif"},
        {u"<a href=\"missing.jpg\">", ReferenceKind::Href, Resolution::Missing, u"",
         u"missing.jpg"},
        {u"<a href=\"C:\\book\\x.gif\">", ReferenceKind::Href, Resolution::Missing, u"", u"x.gif"},
        {u"<a href=\"$WAV sub/x.gif\">", ReferenceKind::CommandFile, Resolution::Exact,
         u"sub/x.gif", u"x.gif"},
        {u"<a href=\"$+1,$<3[GO Apple][NEXT]\">", ReferenceKind::GoName, Resolution::Exact,
         u"01_Apple.html", u"Apple"},
    };
    QString text = u"<title>\"pics/apple.jpg\"題#名</title>\n"_s;
    for (const WrittenCase &c : cases)
        text += QString::fromUtf16(c.line) + u'\n';
    // Web and mail addresses, a bare fragment, a title that names no picture and a command without
    // a file must add nothing, or the count below is off.
    text += u"<a href=\"http://example.com/x.gif\"><a href=\"#top\"><a href=\"mailto:a@b\">"
            u"<title>\"!\"</title><a href=\"$NEXT\">"_s;

    const QList<Reference> refs = findReferences(text, folder);
    // Stops the test on a wrong count, as the loop below pairs cases and references by position.
    ASSERT_EQ(refs.size(), std::size(cases) + 1);
    EXPECT_EQ(refs.at(0).kind, ReferenceKind::TitlePicture);
    EXPECT_EQ(refs.at(0).resolved, folder + u"/Pics/Apple.JPG"_s);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const WrittenCase &c = cases[i];
        const Reference &r = refs.at(qsizetype(i) + 1);
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.resolution, c.resolution);
        const QString resolved = QString::fromUtf16(c.resolved);
        EXPECT_EQ(r.resolved, resolved.isEmpty() ? QString() : folder + u'/' + resolved);
        EXPECT_EQ(r.line, int(i) + 2);
        // The span covers the name as the page writes it, such as my%20photo.jpg or a&amp;b.png,
        // and not the decoded name of the file on disk.
        EXPECT_EQ(text.mid(r.nameOffset, r.nameLength), QString::fromUtf16(c.name));
    }
}

TEST(ReferenceFinder, TakesAnAttributeOnlyWhereItsNameStandsAlone)
{
    QTemporaryDir dir;
    // The first tag's attributes only contain the letters src within longer names, so it gives
    // nothing. The second line has src= inside values, quoted and bare, where it belongs to the
    // value. The third puts spaces and line breaks around the equals sign, and the last starts an
    // attribute right after a closing quote.
    const QString text =
        u"<img xsrc=\"a1.gif\" data-src=\"a2.gif\" .src=\"a3.gif\" _src=\"a4.gif\" "
        u"src2=\"a5.gif\">\n"
        u"<img alt=\"src=b1.gif\"><a href=\"b2.html?src=no.gif\"><a href=b3.html?src=no.gif>\n"
        u"<IMG SRC   =  \"b4.gif\"><img src\n=\n'b5.gif'><body BACKGROUND=b6.gif>\n"
        u"<object DATA=\"b7.swf\"><img src=\"b8.gif\"src=\"b9.gif\">"_s;
    // The alt text "src=b1.gif" is a value's words, no attribute.
    const std::pair<ReferenceKind, QString> expected[] = {
        {ReferenceKind::Href, u"b2.html?src=no.gif"_s},
        {ReferenceKind::Href, u"b3.html?src=no.gif"_s},
        {ReferenceKind::Source, u"b4.gif"_s},
        {ReferenceKind::Source, u"b5.gif"_s},
        {ReferenceKind::Background, u"b6.gif"_s},
        {ReferenceKind::Source, u"b7.swf"_s},
        {ReferenceKind::Source, u"b8.gif"_s},
        {ReferenceKind::Source, u"b9.gif"_s},
    };
    // The folder is empty, so none of these resolve; the test compares the text as written, which
    // a missing reference has too.
    const QList<Reference> refs = findReferences(text, dir.path());
    ASSERT_EQ(refs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(refs.at(qsizetype(i)).kind, expected[i].first);
        EXPECT_EQ(refs.at(qsizetype(i)).written, expected[i].second);
    }
}

TEST(ReferenceFinder, ReadsPagesInTheirOwnEncoding)
{
    QTemporaryDir dir;
    writeFile(dir.path(), u"写真.jpg"_s, "x");
    // This page holds the name in raw Shift_JIS bytes and its text declares no charset. The next
    // one declares UTF-8 and writes the same two characters percent-encoded, three bytes each.
    const QString sjis =
        norvix::test::writeSjis(dir.path(), u"a.html"_s, u"<img src=\"写真.jpg\">"_s);
    const QString utf8 = norvix::test::writeUtf8(
        dir.path(), u"b.html"_s, u"<meta charset=\"utf-8\"><img src=\"%E5%86%99%E7%9C%9F.jpg\">"_s);
    for (const QString &page : {sjis, utf8}) {
        const PageReferences read = readPageReferences(page);
        ASSERT_TRUE(read.readable);
        ASSERT_EQ(read.references.size(), 1);
        EXPECT_EQ(read.references.at(0).resolved, dir.path() + u"/写真.jpg"_s);
    }
}

// The recording a page's address gives the program, for names that percent-encoding,
// the order prefix or the extension could upset.
TEST(ReferenceFinder, RecordingOfAPageIsTheProgramsRecordingOfItsAddress)
{
    // The paths need not exist, since only names are worked out. They include a literal percent
    // sign, # and ? within the name, a leading underscore, several dots, no extension and a folder
    // step back.
    for (const QString &path :
         {u"/book/01_a b.html"_s, u"/book/x%41_y.html"_s, u"/book/a#b?c.htm"_s,
          u"/book/単元_写真.html"_s, u"/book/_index.html"_s, u"/book/a.b.c.html"_s,
          u"/book/noext"_s, u"/top.html"_s, u"/book/sub/../02_c.html"_s}) {
        const QFileInfo info(path);
        const QString address = QUrl::fromLocalFile(path).toString();
        QStringList expected = norvix::commands::RecordingPaths(address, info.absolutePath());
        // Brought to the plain form for the comparison, so that /book/sub/../ counts as /book/.
        for (QString &recording : expected)
            recording = QDir::cleanPath(recording);
        // Compares the order of the candidates too, which matters to callers that take the first
        // or the last one.
        EXPECT_EQ(recordingsOf(path), expected) << path.toStdString();
    }
}

class FixtureBookTest : public ::testing::Test
{
protected:
    // Must be declared before book, which is built inside its folder while the members are
    // initialised.
    QTemporaryDir dir;
    norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path());
    // Gives the absolute path, the form in which usage keeps both its files and the pages that use
    // them.
    QString at(const QString &relative) const { return book.works + u'/' + relative; }
};

TEST_F(FixtureBookTest, UsageCoversEveryFolderTheCoverAndRecordings)
{
    const Usage usage = findUsage(book.works);
    // A page that could not be read would hide its uses, and the files it needs would look unused.
    EXPECT_TRUE(usage.unreadable.isEmpty());
    EXPECT_EQ(usage.users.value(at(u"shared.jpg"_s)),
              QStringList({at(u"01_Apple.html"_s), at(u"Sub/page.html"_s)}));
    EXPECT_EQ(usage.users.value(at(u"cover.png"_s)), QStringList{at(u"_index.html"_s)});
    EXPECT_EQ(usage.users.value(at(u"Apple.wav"_s)), QStringList{at(u"01_Apple.html"_s)});
    EXPECT_EQ(usage.users.value(at(u"01_Apple.html"_s)), QStringList{at(u"02_banana.html"_s)});
    EXPECT_TRUE(usage.isUsed(at(u"Sub/bg.gif"_s)));
    EXPECT_TRUE(usage.isUsed(at(u"voice.wav"_s)));
    for (const QString &unused : book.unused)
        EXPECT_FALSE(usage.isUsed(at(unused))) << unused.toStdString();
}

TEST_F(FixtureBookTest, PageFileSetWalksEmbeddedPagesOnce)
{
    QStringList files = collectPageFiles(at(u"01_Apple.html"_s));
    // Checked before the sort, which loses the order: the page asked for comes first in its own
    // set.
    EXPECT_EQ(files.first(), at(u"01_Apple.html"_s));
    files.sort();
    QStringList expected;
    for (const QString &name : {u"01_Apple.html"_s, u"02_banana.html"_s, u"Apple.wav"_s,
                                u"Pics/Apple.JPG"_s, u"Shared.jpg"_s, u"frame.html"_s,
                                u"loop.html"_s, u"loop.png"_s, u"my photo.jpg"_s, u"photo.jpg"_s})
        expected.append(at(name));
    expected.replaceInStrings(u"Shared.jpg"_s, u"shared.jpg"_s);
    expected.sort();
    // Sorting keeps duplicates, so a file collected twice, as by pages that embed each other,
    // would fail here.
    EXPECT_EQ(files, expected);
}

// Ways pages use files that the program or the browser opens: each used file stays out of
// the clean-up, and the check finds nothing missing in a healthy book.
struct UseCase
{
    const char16_t *page;   // relative to the works folder
    const char16_t *markup; // the page's body
    const char16_t *used;   // the file it uses, relative to the works folder; empty: none
};

TEST(UsesOfABook, TheCleanUpNeverOffersAUsedFileAndTheCheckFindsNoneMissing)
{
    QTemporaryDir dir;
    const QString works = dir.path();
    const UseCase cases[] = {
        // The commands add their extension and read the works folder from any page.
        {u"01_wav.html", u"<a href=\"$WAV a19\">", u"a19.wav"},
        {u"02_paint.html", u"<a href=\"$PAINT a20\">", u"a20.bmp"},
        {u"Sub/01_wav.html", u"<a href=\"$WAV a43.wav\">", u"a43.wav"},
        {u"Sub/02_paint.html", u"<a href=\"$PAINT pics\\a44\">", u"pics/a44.bmp"},
        // Commands outside an href.
        {u"03_click.html", u"<input type=button onclick=\"location.href='$WAV a45.wav'\">",
         u"a45.wav"},
        {u"04_form.html", u"<form action=\"$COPY a46.txt out.txt\"><input type=submit></form>",
         u"a46.txt"},
        // Character references: the program's own Shift_JIS pages write them.
        {u"05_ref.html", u"<img src=\"&#22270;片.jpg\">", u"图片.jpg"},
        {u"06_hex.html", u"<img src=\"x&#x5199;.png#top\">", u"x写.png"},
        // Further attributes the browser loads.
        {u"07_srcset.html", u"<img srcset=\"s1.png 1x, s2.png 2x\" src=\"s1.png\">", u"s2.png"},
        {u"08_poster.html", u"<video poster=\"p1.jpg\" src=\"v.mp4\"></video>", u"p1.jpg"},
        {u"09_param.html",
         u"<object data=\"m.swf\"><param name=\"movie\" value=\"m1.gif\"></object>"
         u"<input type=text value=\"not a file\">",
         u"m1.gif"},
        // A quote inside another attribute's value ends nothing.
        {u"12_alt.html", u"<img alt='say src=\"' src=\"q1.png\">", u"q1.png"},
        // File names in a script's strings, when they name a file.
        {u"13_script.html",
         u"<script>var im = new Image(); im.src = \"pics/sc1.gif\"; "
         u"function w() { window.open('sc2.txt'); } var t = \"not.there\";</script>",
         u"pics/sc1.gif"},
        // A linked stylesheet's pictures, and those of the stylesheet it imports.
        {u"11_style.html", u"<link rel=\"stylesheet\" href=\"css/look.css\">", u"bg1.gif"},
        // Files the program makes while the book is used are not missing before.
        {u"10_made.html",
         u"<a href=\"$WAV voice.wav\">.</a><a href=\"$PAINT drawing.bmp\">.</a>"
         u"<a href=\"$SAVE host/sheet.pdf sheet.pdf\">.</a>",
         u""},
        // A record the page's script reads, which the program writes once results come.
        {u"14_record.html",
         u"<script>document.write('<SCRIPT SRC=\"log.txt?' + Math.random() + '\"></SCRIPT>');"
         u"</script><script src=\"rec/score.txt\"></script>",
         u""},
    };
    QStringList used;
    for (const UseCase &c : cases) {
        // Declares UTF-8 because some cases stand or fall by how names outside ASCII are read.
        norvix::test::writeUtf8(works, QString::fromUtf16(c.page),
                                u"<html><head><meta charset=\"utf-8\"><title>t</title></head>"
                                u"<body>"_s +
                                    QString::fromUtf16(c.markup) + u"</body></html>"_s);
        // An empty string starts with its terminating zero. Such a case writes no file, so the
        // names on its page do not exist, and the check must still not call them missing.
        if (*c.used) {
            used.append(works + u'/' + QString::fromUtf16(c.used));
            writeFile(works, QString::fromUtf16(c.used), "x");
        }
    }
    // Addresses in a sheet count from the sheet's own folder: ../bg1.gif is bg1.gif in the works
    // folder, while more.css lies beside look.css. The page names only look.css, so the rest is
    // reached through it.
    writeFile(works, u"css/look.css"_s,
              "body { background: url(../bg1.gif) }\n@import \"more.css\";");
    // gone.png is never written and stands on the second line, which the last expectation relies
    // on.
    writeFile(works, u"css/more.css"_s,
              "p { background: url('dot.png') }\n"
              "a { background: url(gone.png) }");
    used.append(writeFile(works, u"css/dot.png"_s, "x"));
    // The second file named by the script case, whose table row has room for one only.
    used.append(writeFile(works, u"sc2.txt"_s, "x"));
    // These three are named on the case pages beside the file under test. Without them the check
    // would have more missing files to report.
    writeFile(works, u"s1.png"_s, "x");
    writeFile(works, u"m.swf"_s, "x");
    writeFile(works, u"v.mp4"_s, "x");
    // The one file no page or sheet names, so that an empty list of orphans cannot pass for a
    // right one.
    writeFile(works, u"unused.png"_s, "x");
    // Every page's recording, so that the check has only its references to speak of.
    for (const UseCase &c : cases)
        writeFile(
            works,
            recordingsOf(works + u'/' + QString::fromUtf16(c.page)).first().mid(works.size() + 1),
            "x");

    const Usage usage = findUsage(works);
    // The folders with files are each given by name, so an unused file in any of them would show
    // up in the list.
    const Orphans orphans =
        findOrphans({works, works + u"/Sub"_s, works + u"/pics"_s, works + u"/css"_s}, usage);
    EXPECT_EQ(orphans.files, QStringList{works + u"/unused.png"_s});
    for (const QString &file : used)
        EXPECT_TRUE(usage.isUsed(file)) << file.toStdString();

    const auto check = checkBook(works);
    ASSERT_TRUE(check);
    QStringList offered;
    for (const Problem &p : check->problems) {
        // gone.png is the only subject that may be missing; it is looked up on its own below.
        if (p.subject != u"gone.png"_s) {
            EXPECT_NE(p.kind, ProblemKind::MissingFile)
                << p.page.toStdString() << ": " << p.subject.toStdString();
        }
        if (p.kind == ProblemKind::OrphanFile)
            offered.append(p.page);
    }
    // The check and the clean-up must offer the same files in the same order.
    EXPECT_EQ(offered, orphans.files);
    // A stylesheet's own missing picture is reported, at its line.
    const auto gone = std::find_if(check->problems.begin(), check->problems.end(),
                                   [](const Problem &p) { return p.subject == u"gone.png"_s; });
    // Has to stop the test when nothing is found, as the iterator is read right after.
    ASSERT_NE(gone, check->problems.end());
    // The problem's page is the sheet that names the picture, not the HTML page that links to the
    // first sheet.
    EXPECT_EQ(gone->page, works + u"/css/more.css"_s);
    EXPECT_EQ(gone->line, 2);
}

// The commands and the finder read a command's file from the same place.
TEST(UsesOfABook, TheFinderResolvesEachFileArgumentAsTheCommandDoes)
{
    QTemporaryDir dir;
    const QString works = dir.path();
    const QString sub = works + u"/Sub"_s;
    using norvix::commands::FileNeed;
    // Runs over the commands' own table, so an argument added there is tried here as well.
    for (const norvix::commands::FileArgument &argument : norvix::commands::FileArguments()) {
        // An argument that stands for a folder names no file for the finder to report.
        if (argument.need == FileNeed::Folder)
            continue;
        // A sample command for the argument's word; a word not listed here is tried as a COPY.
        const QString command =
            argument.word == norvix::commands::CommandWord::Program ? u"tool.exe arg.txt"_s
            : argument.word == norvix::commands::CommandWord::Wav   ? u"WAV f"_s
            : argument.word == norvix::commands::CommandWord::Paint ? u"PAINT f"_s
            : argument.word == norvix::commands::CommandWord::Save  ? u"SAVE host/f.txt f.txt"_s
                                                                    : u"COPY f.txt g.txt"_s;
        const QStringList words = command.split(u' ');
        // Word 0 is the command or program itself. A negative position has no fixed place in the
        // line, so the first word after the command is taken: for WAV f that is f.
        const qsizetype position = argument.position < 0 ? 1 : argument.position;
        // The page's folder and the works folder differ, so an argument resolved from the wrong
        // one of them gives another path and is not found below.
        const QString expected = norvix::commands::ResolveFileArgument(argument, words.at(position),
                                                                       u"/program"_s, sub, works);
        const QList<Reference> refs =
            findReferences(u"<a href=\"$"_s + command + u"\">"_s, sub, works);
        SCOPED_TRACE(command.toStdString());
        // None of these files exist, so the comparison uses the target, the place where the file
        // is looked for, and not the resolved path, which is empty for a missing file.
        const auto it = std::find_if(refs.begin(), refs.end(),
                                     [&](const Reference &r) { return r.target == expected; });
        EXPECT_NE(it, refs.end()) << expected.toStdString();
    }
}

} // namespace
