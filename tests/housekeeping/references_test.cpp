// SPDX-License-Identifier: GPL-3.0-or-later
#include "housekeeping/references.h"

#include "commands/pagedecoration.h"
#include "fixturebook.h"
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
    text += u"<a href=\"http://example.com/x.gif\"><a href=\"#top\"><a href=\"mailto:a@b\">"
            u"<title>\"!\"</title><a href=\"$NEXT\">"_s;

    const QList<Reference> refs = findReferences(text, folder);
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
        EXPECT_EQ(text.mid(r.nameOffset, r.nameLength), QString::fromUtf16(c.name));
    }
}

TEST(ReferenceFinder, TakesAnAttributeOnlyWhereItsNameStandsAlone)
{
    QTemporaryDir dir;
    const QString text =
        u"<img xsrc=\"a1.gif\" data-src=\"a2.gif\" .src=\"a3.gif\" _src=\"a4.gif\" "
        u"src2=\"a5.gif\">\n"
        u"<img alt=\"src=b1.gif\"><a href=\"b2.html?src=no.gif\"><a href=b3.html?src=no.gif>\n"
        u"<IMG SRC   =  \"b4.gif\"><img src\n=\n'b5.gif'><body BACKGROUND=b6.gif>\n"
        u"<object DATA=\"b7.swf\"><img src=\"b8.gif\"src=\"b9.gif\">"_s;
    const std::pair<ReferenceKind, QString> expected[] = {
        {ReferenceKind::Source, u"b1.gif"_s},
        {ReferenceKind::Href, u"b2.html?src=no.gif"_s},
        {ReferenceKind::Href, u"b3.html?src=no.gif"_s},
        {ReferenceKind::Source, u"b4.gif"_s},
        {ReferenceKind::Source, u"b5.gif"_s},
        {ReferenceKind::Background, u"b6.gif"_s},
        {ReferenceKind::Source, u"b7.swf"_s},
        {ReferenceKind::Source, u"b8.gif"_s},
        {ReferenceKind::Source, u"b9.gif"_s},
    };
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
    for (const QString &path :
         {u"/book/01_a b.html"_s, u"/book/x%41_y.html"_s, u"/book/a#b?c.htm"_s,
          u"/book/単元_写真.html"_s, u"/book/_index.html"_s, u"/book/a.b.c.html"_s,
          u"/book/noext"_s, u"/top.html"_s, u"/book/sub/../02_c.html"_s}) {
        const QFileInfo info(path);
        const QString address = QUrl::fromLocalFile(path).toString();
        QStringList expected = norvix::commands::RecordingPaths(address, info.absolutePath());
        for (QString &recording : expected)
            recording = QDir::cleanPath(recording);
        EXPECT_EQ(recordingsOf(path), expected) << path.toStdString();
    }
}

class FixtureBookTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    norvix::test::FixtureBook book = norvix::test::makeFixtureBook(dir.path());
    QString at(const QString &relative) const { return book.works + u'/' + relative; }
};

TEST_F(FixtureBookTest, UsageCoversEveryFolderTheCoverAndRecordings)
{
    const Usage usage = findUsage(book.works);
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
    EXPECT_EQ(files.first(), at(u"01_Apple.html"_s));
    files.sort();
    QStringList expected;
    for (const QString &name : {u"01_Apple.html"_s, u"02_banana.html"_s, u"Apple.wav"_s,
                                u"Pics/Apple.JPG"_s, u"Shared.jpg"_s, u"frame.html"_s,
                                u"loop.html"_s, u"loop.png"_s, u"my photo.jpg"_s, u"photo.jpg"_s})
        expected.append(at(name));
    expected.replaceInStrings(u"Shared.jpg"_s, u"shared.jpg"_s);
    expected.sort();
    EXPECT_EQ(files, expected);
}

} // namespace
