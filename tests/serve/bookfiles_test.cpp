// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a book the classroom server hands out: every spelling of a way out of
// the book, hidden and history files, links out, and the pages' labels.

#include "serve/bookfiles.h"
#include "serve/servedpage.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::serve;

namespace {

// Checks what the classroom server gives out for a requested path and how it prepares a page
// before sending it. The fixture builds a book folder with a secret file beside it, so that a path
// leading out of the book has something real to reach. Lookups go through findBookFile, which
// answers with either a file path or a refusal. The later tests need no folder: they pass page
// bytes straight to the functions that name the content type, insert the runtime script and
// redirect the history record.
class BookFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that wasn't made.
        ASSERT_TRUE(m_dir.isValid());
        norvix::test::writeFile(m_dir.path(), u"secret.txt"_s, "outside");
        norvix::test::writeFile(book(), u"01_Start.htm"_s, "<html></html>");
        norvix::test::writeFile(book(), u"観察/葉.png"_s, "png");
        norvix::test::writeFile(book(), u"history/Taro.txt"_s, "sDAT[1]=1");
        norvix::test::writeFile(book(), u".01_Start.htm.lock"_s, "lock");
        norvix::test::writeFile(book(), u".01_Start.htm.norvix-a1b2c3"_s, "half saved");
        norvix::test::writeFile(book(), u".norvix-journal"_s, "[]");
        QFile::link(m_dir.path() + u"/secret.txt"_s, book() + u"/link.txt"_s);
        // This link leads to the folder above the book, so up/secret.txt names an existing file
        // and has to be refused for where it ends, not for being missing.
        QFile::link(m_dir.path(), book() + u"/up"_s);
    }
    QString book() const { return m_dir.path() + u"/Book"_s; }

    QTemporaryDir m_dir;
};

TEST_F(BookFilesTest, RefusesEveryWayOutAndEveryFileThatIsNotThePupils)
{
    // Paths are given as raw request bytes, still percent-encoded: "%2e%2e/secret.txt" decodes to
    // "../secret.txt". Since names are matched ignoring case, HISTORY must be refused just as
    // history is.
    const char *const refused[] = {
        "../secret.txt",
        "%2e%2e/secret.txt",
        "%2E%2E%2Fsecret.txt",
        "..%2fsecret.txt",
        "..%5csecret.txt",
        "..\\secret.txt",
        "%252e%252e/secret.txt",   // decoded once only: no such file
        "%c0%ae%c0%ae/secret.txt", // overlong UTF-8
        "%e0%80%ae%e0%80%ae/secret.txt",
        "./../secret.txt",
        "観察/../../secret.txt",
        "/../secret.txt",
        "01_Start.htm%00.png",
        "link.txt",      // a link out of the book
        "up/secret.txt", // a folder link out of the book
        "history/Taro.txt",
        "HISTORY/Taro.txt",
        ".01_Start.htm.lock",
        ".01_Start.htm.norvix-a1b2c3",
        ".norvix-journal",
        "観察", // a folder: no listing
        "",
        "missing.htm",
    };
    for (const char *path : refused) {
        const BookFile file = findBookFile(book(), QByteArray(path));
        EXPECT_TRUE(file.path.isEmpty()) << path << " served " << file.path.toStdString();
        // A refusal must also carry its reason, not just an empty path.
        EXPECT_FALSE(file.refusal.isEmpty()) << path;
    }
}

TEST_F(BookFilesTest, ServesTheBooksFilesByTheirEncodedNamesIgnoringCase)
{
    // The expected path starts from the canonical folder because the temporary folder may itself
    // be reached through a link.
    const QString picture = QDir(book()).canonicalPath() + u"/観察/葉.png"_s;
    EXPECT_EQ(findBookFile(book(), "%E8%A6%B3%E5%AF%9F/%E8%91%89.png").path, picture);
    // A doubled slash and an extension in capitals still find the picture, and the result has the
    // spelling on disk, not the requested one.
    EXPECT_EQ(findBookFile(book(), "%E8%A6%B3%E5%AF%9F//%E8%91%89.PNG").path, picture);
    EXPECT_EQ(findBookFile(book(), "01_start.HTM").path,
              QDir(book()).canonicalPath() + u"/01_Start.htm"_s);
}

TEST(ServedPageTest, ContentTypeNamesThePagesOwnCharset)
{
    EXPECT_EQ(contentTypeFor(u"a.htm"_s, norvix::test::sjisPage(u"葉"_s)),
              "text/html; charset=Shift_JIS");
    EXPECT_EQ(contentTypeFor(u"a.html"_s, "<meta charset=\"utf-8\">"), "text/html; charset=UTF-8");
    // For media the extension is enough; the content is empty here.
    EXPECT_EQ(contentTypeFor(u"leaf.png"_s, ""), "image/png");
    EXPECT_EQ(contentTypeFor(u"clip.mp4"_s, ""), "video/mp4");
}

TEST(ServedPageTest, RuntimeGoesIntoTheHeadWithoutTouchingShiftJisText)
{
    // In Shift_JIS the second byte of both 表 and 能 is 0x5C, the ASCII backslash, so an insertion
    // that treated the bytes as escaped text would damage them.
    const QByteArray page = norvix::test::sjisPage(u"表示"_s, u"<p>能力</p>"_s);
    const QByteArray served = withRuntime(page);
    const QByteArray tag = "<script src=\"/_norvix/page.js\"></script>";
    ASSERT_EQ(served.count(tag), 1);
    EXPECT_LT(served.toLower().indexOf("<head"), served.indexOf(tag));
    // Taking the tag out again must give back the page byte for byte. The replacement works on a
    // copy, since it changes the array in place.
    EXPECT_EQ(QByteArray(served).replace(tag, ""), page);
    // Without a head element the tag goes in front of everything.
    EXPECT_TRUE(withRuntime("<p>x</p>").startsWith(tag));
}

TEST(ServedPageTest, HistoryPagePointsAtThePupilsRecord)
{
    // Only the address of the history script changes; the capitals of its tag and the other script
    // stay as they were.
    const QByteArray page = "<HTML><SCRIPT SRC=\"history/Norvix.txt\"></SCRIPT>"
                            "<script src=\"other.js\"></script></HTML>";
    EXPECT_EQ(pointedAtRecord(page, "/book/history/Taro.txt"),
              "<HTML><SCRIPT SRC=\"/book/history/Taro.txt\"></SCRIPT>"
              "<script src=\"other.js\"></script></HTML>");
    EXPECT_EQ(pointedAtRecord("<p>none</p>", "x"), "<p>none</p>");
}

TEST(ServedPageTest, ChainOfATarget)
{
    // The chain starts after the "/$" that follows the page name and gets a closing comma. Later
    // dollar signs stay, as in "$_【○】". A command without a page, or a page without a command, has
    // no chain.
    EXPECT_EQ(chainOf(u"book/quiz.htm/$+1,$_【○】"_s), u"+1,$_【○】,"_s);
    EXPECT_EQ(chainOf(u"$NEXT"_s), QString());
    EXPECT_EQ(chainOf(u"page.htm"_s), QString());
}

} // namespace
