// SPDX-License-Identifier: GPL-3.0-or-later
#include "importing/generatedpages.h"
#include "importing/handedfiles.h"
#include "importing/importfiles.h"
#include "platform/textcodec.h"
#include "support/exifjpeg.h"
#include "support/fulldisk.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::importing;
using norvix::test::readBytes;
using norvix::test::writeFile;

namespace {

// The usual last-write time of the sources. Its stamp is 2009-07-05-14030907: the date, then
// hours, minutes and seconds, then the month once more. One second later gives 14031007 at the
// end, one minute later 14040907.
const QDateTime kJuly5(QDate(2009, 7, 5), QTime(14, 3, 9));

// Each test gets a fresh pair of folders: helpers put sources with a chosen file time into m_from,
// import() runs ImportFiles into m_to, and page() and folder() read back what arrived. Names in
// m_to follow from the file times, so a test that leaves the time to chance cannot know its
// expected names.
class ImportFilesTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(m_from.isValid() && m_to.isValid()); }

    // A file of the source folder, last written at time.
    QString source(const QString &name, const QByteArray &bytes, const QDateTime &time = kJuly5)
    {
        const QString path = writeFile(m_from.path(), name, bytes);
        // The time is set after the bytes are written, since writing would move it to the present.
        setTime(path, time);
        return path;
    }
    QString photo(const QString &name, QSize size, const QDateTime &time = kJuly5)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_from.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(image.save(path, "JPEG"));
        setTime(path, time);
        return path;
    }
    // A phone's photo: stored pixels, the EXIF orientation and dates, the file's time.
    QString phonePhoto(const QString &name, QSize stored, int orientation, const QByteArray &taken,
                       const QByteArray &changed = {},
                       const QDateTime &time = QDateTime::currentDateTime())
    {
        QImage image(stored, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The pixels stay as stored and only the orientation tag says how to turn them, so the
        // importer has to read the tag to get the shown size right.
        const QByteArray jpeg = norvix::test::photoJpeg(image, orientation, taken, changed);
        EXPECT_FALSE(jpeg.isEmpty());
        const QString path = writeFile(m_from.path(), name, jpeg);
        setTime(path, time);
        return path;
    }
    // Returns void so that ASSERT can be used. The file has to be open for its time to be set, and
    // ReadWrite without Truncate leaves its bytes as they are.
    static void setTime(const QString &path, const QDateTime &time)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // Takes the list by value because ImportFiles empties the one it is given, which is checked on
    // each call. With copying off, the names are those of files already in the target folder.
    ImportReport import(QStringList files, bool copying = true)
    {
        ImportSettings settings;
        // The target is given with a slash at its end here and without one in the full-disk and
        // album tests, so both forms have to work.
        settings.targetFolder = m_to.path() + u'/';
        settings.copying = copying;
        settings.pluginAddress = u"http://plugin.example/get"_s;
        const ImportReport report = ImportFiles(files, settings);
        EXPECT_TRUE(files.isEmpty());
        return report;
    }
    // A page that is missing or unreadable gives an empty text, so a check for its content fails
    // instead of crashing. Line ends stay as they are in the file, hence the \r\n in the expected
    // texts.
    QString page(const QString &name) const
    {
        const auto file = norvix::platform::readTextFile(m_to.filePath(name));
        return file ? file->text : QString();
    }
    // Sorting by name puts capitals first, so .HTML comes before .gif and trip2.JPG before
    // trip2.html in the expected lists. Subfolders are listed, hidden files are not.
    QStringList folder() const
    {
        return QDir(m_to.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_from;
    QTemporaryDir m_to;
};

TEST_F(ImportFilesTest, PhotoBecomesAPageNamedByItsStampLineForLine)
{
    const ImportReport report = import({photo(u"IMG_0001.JPG"_s, QSize(1200, 900))});
    ASSERT_TRUE(report.succeeded()) << report.failures().join(u'\n').toStdString();
    // The copy's extension is put in lower case, .JPG to .jpg, and the file's own name appears
    // nowhere in the result.
    EXPECT_EQ(folder(), QStringList({u"2009-07-05-14030907.html"_s, u"2009-07-05-14030907.jpg"_s}));

    const QByteArray bytes = readBytes(m_to.filePath(u"2009-07-05-14030907.html"_s));
    // The expected text is written with plain \n; encodeText turns these into \r\n as well as
    // encoding to Shift_JIS. The 1200 × 900 photo is shown at half size, 600 × 450.
    const QByteArray expected = norvix::platform::encodeText(
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
        "<HTML>\n"
        "<HEAD>\n"
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
        "<META http-equiv=\"Content-Style-Type\" content=\"text/css\">"
        "<TITLE>7月5日14時3分</TITLE>\n"
        "<STYLE type=\"text/css\">\n<!--\nH1{\ncolor : white;\nbackground-color : teal;\n"
        "font-size : medium;\nborder-style : none none none none;\npadding-top : 10px;\n"
        "padding-left : 10px;\npadding-right : 10px;\npadding-bottom : 10px;\n}\nH2{\n"
        "font-size : medium;border-style : none none inset none;\n"
        "border-bottom-color : teal;\ncolor : teal;\n}\n-->\n</STYLE>\n"
        "</HEAD>\n"
        "<BODY><H2>2009年7月5日14時3分</H2>\n"
        "<P align=\"center\"><IMG src=\"2009-07-05-14030907.jpg\" width=\"600\" "
        "height=\"450\" border=\"0\"></P></BODY>\n"
        "</HTML>\n"_s,
        norvix::platform::TextEncoding::ShiftJis);
    EXPECT_EQ(bytes, expected);
    // One for each line of the page, so no bare line feed can hide behind an encoder that both
    // sides share.
    EXPECT_EQ(bytes.count("\r\n"), 28);
}

TEST_F(ImportFilesTest, EachKindGetsItsPageOrIsCopiedUnderItsOwnName)
{
    // A MicroWorlds header: the size after "[" from byte 35 on; the height is the digits
    // after the blank, however many the width has.
    QByteArray project(64, ' ');
    // Ten bytes replace ten, so the header keeps its 64. "[" lands on byte 35, 1024 on bytes 36 to
    // 39 and 76 on 41 and 42: a width of four digits beside a height of two shows that neither is
    // read at a fixed length.
    project.replace(35, 10, "[1024 76] ");
    const QString sub = m_from.filePath(u"pictures"_s);
    writeFile(sub, u"inner/x.txt"_s, "inside");

    // The files that get a page lie a second apart, so each has a stamp of its own and no number
    // is added. The sound and the folder get no page and keep their names, so their times do not
    // matter.
    const ImportReport report = import({
        source(u"植物.gif"_s, "GIF89a", kJuly5.addSecs(1)),
        source(u"notes.txt"_s, "notes", kJuly5.addSecs(2)),
        source(u"lesson.mwx"_s, project, kJuly5.addSecs(3)),
        source(u"a.wav"_s, "RIFF"),
        sub,
    });
    ASSERT_TRUE(report.succeeded()) << report.failures().join(u'\n').toStdString();
    // The case of the page's extension depends on the kind: .HTML for the GIF and the MicroWorlds
    // project, .html for the text file, as for photos.
    EXPECT_EQ(folder(), QStringList({u"2009-07-05-14031007.HTML"_s, u"2009-07-05-14031007.gif"_s,
                                     u"2009-07-05-14031107.html"_s, u"2009-07-05-14031107.txt"_s,
                                     u"2009-07-05-14031207.HTML"_s, u"2009-07-05-14031207.mwx"_s,
                                     u"a.wav"_s, u"pictures"_s}));
    EXPECT_EQ(readBytes(m_to.filePath(u"pictures/inner/x.txt"_s)), "inside");
    // A folder is reported with a slash after its name, which tells it from a file.
    EXPECT_EQ(report.copiedWithoutPage(), QStringList({u"a.wav"_s, u"pictures/"_s}));

    const QString picture = page(u"2009-07-05-14031007.HTML"_s);
    EXPECT_TRUE(picture.contains(u"<TITLE>植物</TITLE>"_s));
    EXPECT_TRUE(picture.contains(u"<BODY><H2>植物</H2>\r\n"_s));
    // Unlike a photo, the GIF is shown without width and height, so its size need not be known;
    // the six bytes used here are no complete picture.
    EXPECT_TRUE(picture.contains(
        u"<P align=\"center\"><IMG src=\"2009-07-05-14031007.gif\" border=\"0\"></P></BODY>"_s));

    EXPECT_TRUE(page(u"2009-07-05-14031107.html"_s)
                    .endsWith(u"<P><A href=\"2009-07-05-14031107.txt\">2009-07-05-14031107.txt"
                              "</A></P></BODY>\r\n</HTML>\r\n"_s));

    const QString mw = page(u"2009-07-05-14031207.HTML"_s);
    // The size read from the header has to stand in both OBJECT and EMBED, and pluginspage carries
    // the address from the settings.
    EXPECT_TRUE(mw.contains(u"\r\n<DIV ALIGN=\"center\">\r\n<OBJECT classid=\"CLSID:D467AA06-"
                            "E4F1-454C-B08C-916996C09579\" width=\"1024\" height=\"76\">\r\n"
                            "<PARAM name=\"URL\" value=\"2009-07-05-14031207.mwx\">\r\n"
                            "<EMBED src=\"2009-07-05-14031207.mwx\" type=\"application/x-mw2-"
                            "plugin\" pluginspage=\"http://plugin.example/get\" width=\"1024\" "
                            "height=\"76\"></EMBED>\r\n</OBJECT>\r\n</DIV>\r\n</BODY>\r\n"
                            "</HTML>\r\n"_s))
        << mw.toStdString();
}

TEST_F(ImportFilesTest, NothingInTheFolderIsReplaced)
{
    // Same last-write second: two photos, .jpg beside .jpeg, .pdf beside .txt; and files
    // named like ones already there.
    writeFile(m_to.path(), u"a.wav"_s, "old sound");
    writeFile(m_to.path(), u"intro.html"_s, "old page");
    // A file and its page share one number. three.jpeg could have the plain stamp for itself, but
    // the page one.jpg made already has that name with .html, and _002 is taken by two.jpg, so
    // both become _003. The .txt beside the .pdf becomes _002 in the same way.
    const ImportReport report = import({
        photo(u"one.jpg"_s, QSize(40, 30)),
        photo(u"two.jpg"_s, QSize(20, 10)),
        photo(u"three.jpeg"_s, QSize(10, 10)),
        source(u"a.pdf"_s, "pdf", kJuly5.addSecs(60)),
        source(u"a.txt"_s, "txt", kJuly5.addSecs(60)),
        source(u"a.wav"_s, "new sound"),
        source(u"intro.html"_s, "new page"),
    });
    ASSERT_TRUE(report.succeeded()) << report.failures().join(u'\n').toStdString();
    const QString s = u"2009-07-05-14030907"_s;
    const QString m = u"2009-07-05-14040907"_s;
    EXPECT_EQ(folder(),
              QStringList({s + u".html"_s, s + u".jpg"_s, s + u"_002.html"_s, s + u"_002.jpg"_s,
                           s + u"_003.html"_s, s + u"_003.jpeg"_s, m + u".html"_s, m + u".pdf"_s,
                           m + u"_002.html"_s, m + u"_002.txt"_s, u"a.wav"_s, u"a_002.wav"_s,
                           u"intro.html"_s, u"intro_002.html"_s}));
    EXPECT_EQ(readBytes(m_to.filePath(u"a.wav"_s)), "old sound");
    EXPECT_EQ(readBytes(m_to.filePath(u"intro.html"_s)), "old page");
    // The width of 20 belongs to two.jpg, so this shows both that numbers follow the order handed
    // over and that the page names the numbered copy, not the first one.
    EXPECT_TRUE(page(s + u"_002.html"_s).contains(u"src=\""_s + s + u"_002.jpg\" width=\"20\""_s));
    EXPECT_TRUE(page(m + u"_002.html"_s).contains(u"href=\""_s + m + u"_002.txt\""_s));
    // Only names that were there before are reported: the files of one drop numbered among
    // themselves are not.
    EXPECT_EQ(report.renamings(),
              QStringList({u"a.wav → a_002.wav"_s, u"intro.html → intro_002.html"_s}));
}

TEST_F(ImportFilesTest, NamesAreEscapedInMarkupAndSafeInAddresses)
{
    // A Japanese name is the title; album pages show files under their own names.
    import({source(u"植物 & \"葉\" <1>.gif"_s, "GIF89a")});
    const QString picture = page(u"2009-07-05-14030907.HTML"_s);
    EXPECT_TRUE(picture.contains(u"<TITLE>植物 &amp; &quot;葉&quot; &lt;1&gt;</TITLE>"_s));
    EXPECT_TRUE(picture.contains(u"<H2>植物 &amp; &quot;葉&quot; &lt;1&gt;</H2>"_s));

    const QString name = u"Tom & \"Jerry\" #1 100%.jpg"_s;
    // Saved straight into the target under its own name, because the import below copies nothing
    // and only writes the page beside it.
    QImage(8, 8, QImage::Format_RGB32).save(m_to.filePath(name), "JPEG");
    import({name}, false);
    const QString album = page(u"Tom & \"Jerry\" #1 100%.html"_s);
    // The 5 is the length of src=" so the address starts right after the quote. It ends at the
    // next quote, so an unescaped quote in the name would cut it short and fail the comparison.
    const qsizetype at = album.indexOf(u"src=\""_s) + 5;
    const QString src = album.mid(at, album.indexOf(u'"', at) - at);
    // Each character is escaped for the layer that would misread it: # would start a fragment, %
    // an escape and the quote would end the attribute, so they are percent-encoded, while & is
    // left to the markup as &amp;.
    EXPECT_EQ(src, u"Tom%20&amp;%20%22Jerry%22%20%231%20100%25.jpg"_s);
    // As the engine reads it: markup unescaped, then resolved against the page.
    const QUrl resolved = QUrl::fromLocalFile(m_to.filePath(u"x.html"_s))
                              .resolved(QUrl(QString(src).replace(u"&amp;"_s, u"&"_s)));
    EXPECT_EQ(resolved.toLocalFile(), m_to.filePath(name));
}

TEST_F(ImportFilesTest, FailuresAreReportedAndTheOthersGoIn)
{
    const QString broken = source(u"broken.jpg"_s, "no picture");
    const ImportReport report = import({
        m_from.filePath(u"missing.txt"_s),
        broken,
        source(u"ok.txt"_s, "ok"),
    });
    EXPECT_FALSE(report.succeeded());
    EXPECT_EQ(report.failures().size(), 2);
    // Failures stand in the order the files were handed over, each beginning with the name of its
    // source.
    EXPECT_TRUE(report.failures()[0].startsWith(u"missing.txt: "_s));
    EXPECT_TRUE(report.failures()[1].startsWith(u"broken.jpg: "_s));
    // broken.jpg has the same last-write second, yet ok.txt gets the plain stamp: a file that
    // fails uses up no number.
    EXPECT_EQ(report.done(), QStringList{u"2009-07-05-14030907.txt"_s});
    // The broken photo left neither a copy nor a page.
    EXPECT_EQ(folder(), QStringList({u"2009-07-05-14030907.html"_s, u"2009-07-05-14030907.txt"_s}));
}

TEST_F(ImportFilesTest, OnAFullDiskAFileGoesInWithItsPageOrNotAtAll)
{
    // A picture smaller than its page and a photo larger: at some free space the file fits
    // and its page does not.
    const QStringList sources{source(u"dot.gif"_s, QByteArray("GIF89a") + QByteArray(200, 'x')),
                              photo(u"IMG_0002.JPG"_s, QSize(1200, 900), kJuly5.addSecs(1))};
    // The photo's size sets the upper end of the loop, with 12 KiB on top for the page and the
    // small GIF, so the levels run from no room at all past the size of the photo alone.
    const qint64 photoBytes = QFileInfo(sources.last()).size();
    norvix::test::FullDisk disk;
    int partial = 0;
    for (qint64 free = 0; free <= photoBytes + 12 * 1024; free += 1024) {
        SCOPED_TRACE(free);
        // Each level has a folder of its own, so what an earlier level left is not counted in this
        // one. It is made before the disk is filled, since making it may need room itself.
        const QString target = disk.path() + u"/level"_s + QString::number(free);
        ASSERT_TRUE(QDir().mkpath(target));
        disk.fill(free);
        // A fresh copy for each level, as ImportFiles empties the list it is given.
        QStringList files = sources;
        ImportSettings settings;
        settings.targetFolder = target;
        const ImportReport report = ImportFiles(files, settings);
        disk.release();
        // Hidden files are included so that a temporary file left behind is counted too.
        const QStringList left = QDir(target).entryList(QDir::Files | QDir::Hidden);
        for (const ImportedFile &f : report.files) {
            const bool hasFile = !f.file.isEmpty() && QFileInfo::exists(f.file);
            const bool hasPage = !f.page.isEmpty() && QFileInfo::exists(f.page);
            // File and page exist together or not at all, and the next check ties this to the
            // report: an empty error means the file is there, any error means it is not.
            EXPECT_EQ(hasFile, hasPage) << f.source.toStdString();
            EXPECT_EQ(f.error.isEmpty(), hasFile) << f.error.toStdString();
            if (!f.error.isEmpty()) {
                EXPECT_TRUE(f.error.contains(disk.reason())) << f.error.toStdString();
            }
            // Adds one for each file that failed although some room was free. Level 0 is left out,
            // because failing there shows nothing about a partly written file.
            partial += !f.error.isEmpty() && free > 0;
        }
        // Nothing else: no file without its page, no temporary.
        int expected = 0;
        // Each file that went in accounts for two entries, its copy and its page; anything beyond
        // that is a leftover.
        for (const ImportedFile &f : report.files)
            expected += f.error.isEmpty() ? 2 : 0;
        EXPECT_EQ(left.size(), expected) << left.join(u' ').toStdString();
    }
    // The levels reached the cases where something, but not everything, fits.
    EXPECT_GT(partial, 0);
}

TEST_F(ImportFilesTest, PhotosAreSizedAsTheyAreShownInEachOrientation)
{
    // Stored 1200 × 900; orientations 5–8 turn it a quarter: shown 900 × 1200, so the page
    // box is portrait (at most 600 wide, as for any photo).
    const struct
    {
        int orientation;
        // A piece of markup running from the width through the height, without the outer quotes.
        // The turned photo is 900 × 1200, which at 600 wide gives a height of 800; unturned, 1200
        // × 900 gives 450.
        QString size;
    } cases[] = {{1, u"600\" height=\"450"_s}, {2, u"600\" height=\"450"_s},
                 {3, u"600\" height=\"450"_s}, {4, u"600\" height=\"450"_s},
                 {5, u"600\" height=\"800"_s}, {6, u"600\" height=\"800"_s},
                 {7, u"600\" height=\"800"_s}, {8, u"600\" height=\"800"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString name = u"IMG_%1.JPG"_s.arg(c.orientation);
        // The orientation is also the last digit of the seconds, so the eight photos have
        // different stamps and none is numbered in the shared target folder.
        const QString photo = phonePhoto(name, QSize(1200, 900), c.orientation,
                                         "2026:07:05 14:03:0" + QByteArray::number(c.orientation));
        const ImportReport report = import({photo});
        ASSERT_TRUE(report.succeeded()) << report.failures().join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo(report.files.at(0).page).fileName().endsWith(u".html"_s));
        EXPECT_TRUE(norvix::platform::readTextFile(report.files.at(0).page)
                        ->text.contains(u"width=\""_s + c.size + u"\" border"_s));
        // An album page of the photo where it lies: the same box.
        QFile::copy(photo, m_to.filePath(name));
        import({name}, false);
        EXPECT_TRUE(page(u"IMG_%1.html"_s.arg(c.orientation))
                        .contains(u"width=\""_s + c.size + u"\" border"_s));
    }
}

TEST_F(ImportFilesTest, APhotoIsDatedWhenItWasTaken)
{
    // Copied off the phone today; taken on 5 July 2026 (DateTimeOriginal), edited later
    // (DateTime). Without DateTimeOriginal the DateTime counts; without either, the file's
    // time.
    const QDateTime copied(QDate(2027, 1, 4), QTime(9, 30, 15));
    // The cases go down the order of dates. The last one has a DateTimeOriginal of zeros, which is
    // no date and has to count as none, so the file's time is used as in the case before it.
    const struct
    {
        QByteArray taken, changed;
        QString stamp, heading;
    } cases[] = {
        {"2026:07:05 14:03:09", "2026:08:01 10:00:00", u"2026-07-05-14030907"_s,
         u"2026年7月5日14時3分"_s},
        {"", "2026:08:01 10:00:00", u"2026-08-01-10000008"_s, u"2026年8月1日10時0分"_s},
        {"", "", u"2027-01-04-09301501"_s, u"2027年1月4日9時30分"_s},
        {"0000:00:00 00:00:00", "", u"2027-01-04-09301501"_s, u"2027年1月4日9時30分"_s},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stamp.toStdString());
        const QString photo =
            phonePhoto(u"IMG_%1.JPG"_s.arg(++n), QSize(40, 30), 1, c.taken, c.changed, copied);
        const ImportReport report = import({photo});
        ASSERT_TRUE(report.succeeded()) << report.failures().join(u'\n').toStdString();
        EXPECT_EQ(QFileInfo(report.files.at(0).file).fileName(), c.stamp + u".jpg"_s);
        const QString text = page(c.stamp + u".html"_s);
        // The title is the heading without the year: mid(5) drops the four digits and 年, leaving
        // 7月5日14時3分 in the first case.
        EXPECT_TRUE(text.contains(u"<TITLE>"_s + c.heading.mid(5) + u"</TITLE>"_s));
        EXPECT_TRUE(text.contains(u"<H2>"_s + c.heading + u"</H2>"_s));
        // Emptied after each case because the last two share a stamp, and the second would
        // otherwise become _002. The two photos below also need the stamp of the first case to be
        // free. The folder is made again for the next import.
        QDir(m_to.path()).removeRecursively();
        QDir().mkpath(m_to.path());
    }
    // Two photos of one second: the free-name rule, in the order handed over.
    const ImportReport report =
        import({phonePhoto(u"A.JPG"_s, QSize(40, 30), 6, "2026:07:05 14:03:09"),
                phonePhoto(u"B.JPG"_s, QSize(40, 30), 6, "2026:07:05 14:03:09")});
    EXPECT_EQ(report.done(),
              QStringList({u"2026-07-05-14030907.jpg"_s, u"2026-07-05-14030907_002.jpg"_s}));
    // The _002 came from a name within the same import, not from a file that was there before, so
    // it is not reported.
    EXPECT_TRUE(report.renamings().isEmpty());
}

TEST_F(ImportFilesTest, KindsAPhoneMakesBecomePagesOrAreRefusedByName)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Whether WebP can be written depends on the image plugins installed. Without one, a file that
    // merely has the name is used and the same page is expected, so the page must not depend on
    // reading the picture.
    const bool webpWritable = picture.save(m_from.filePath(u"shared.webp"_s), "WEBP");
    const QString webp = webpWritable ? m_from.filePath(u"shared.webp"_s)
                                      : source(u"shared.webp"_s, "RIFF\x10\0\0\0WEBPVP8 ");
    // A picture saved by QImage has the present time, so it is set here to give the expected
    // stamp.
    setTime(webp, kJuly5);
    const ImportReport report = import({
        webp,
        source(u"clip.mp4"_s, "....ftypisom", kJuly5.addSecs(1)),
        source(u"clip.MOV"_s, "....ftypqt  ", kJuly5.addSecs(2)),
        source(u"IMG_0003.HEIC"_s, "....ftypheic", kJuly5.addSecs(3)),
    });
    // The videos get a page with a link, and .MOV is put in lower case like a photo's extension.
    // Nothing with the stamp of the HEIC file, 14031207, may appear.
    EXPECT_EQ(folder(), QStringList({u"2009-07-05-14030907.HTML"_s, u"2009-07-05-14030907.webp"_s,
                                     u"2009-07-05-14031007.html"_s, u"2009-07-05-14031007.mp4"_s,
                                     u"2009-07-05-14031107.html"_s, u"2009-07-05-14031107.mov"_s}));
    EXPECT_TRUE(page(u"2009-07-05-14030907.HTML"_s)
                    .contains(u"<IMG src=\"2009-07-05-14030907.webp\" border=\"0\">"_s));
    EXPECT_TRUE(
        page(u"2009-07-05-14031007.html"_s).contains(u"<A href=\"2009-07-05-14031007.mp4\">"_s));
    EXPECT_TRUE(
        page(u"2009-07-05-14031107.html"_s).contains(u"<A href=\"2009-07-05-14031107.mov\">"_s));
    // HEIC: no page can show it; it is named and not copied.
    ASSERT_EQ(report.failures().size(), 1);
    EXPECT_TRUE(report.failures().at(0).startsWith(u"IMG_0003.HEIC: "_s));
    EXPECT_TRUE(report.failures().at(0).contains(u"HEIC"_s));
}

TEST_F(ImportFilesTest, AFolderIsNeverCopiedIntoItself)
{
    writeFile(m_from.path(), u"a.txt"_s, "a");
    QStringList files{m_from.path()};
    ImportSettings settings;
    // The target lies inside the folder being handed over, so copying would keep meeting its own
    // copies. The import has to refuse the folder before it puts anything there.
    settings.targetFolder = m_from.filePath(u"book"_s);
    const ImportReport report = ImportFiles(files, settings);
    ASSERT_EQ(report.failures().size(), 1);
    EXPECT_TRUE(report.failures()[0].contains(u"それ自身の中"_s));
    EXPECT_FALSE(
        QFileInfo::exists(settings.targetFolder + u"/"_s + QFileInfo(m_from.path()).fileName()));
}

TEST_F(ImportFilesTest, FilesOutOfTheBrowserCacheKeepTheirNamesAndOwnDates)
{
    // Sources under this path keep their own names instead of getting a stamp. The date still
    // gives the title, each from its own file: the second is a day younger and says 7月6日.
    const QString cache = u"Temporary Internet Files/Content.IE5"_s;
    const ImportReport report = import({
        source(cache + u"/first.gif"_s, "GIF89a", kJuly5),
        source(cache + u"/second.gif"_s, "GIF89a", kJuly5.addDays(1)),
    });
    ASSERT_TRUE(report.succeeded());
    EXPECT_EQ(folder(),
              QStringList({u"first.HTML"_s, u"first.gif"_s, u"second.HTML"_s, u"second.gif"_s}));
    EXPECT_TRUE(page(u"first.HTML"_s).contains(u"<TITLE>7月5日14時3分</TITLE>"_s));
    EXPECT_TRUE(page(u"second.HTML"_s).contains(u"<TITLE>7月6日14時3分</TITLE>"_s));
}

TEST_F(ImportFilesTest, AlbumPagesAreWrittenOnlyWhereMissing)
{
    for (const QString &name : {u"trip1.jpg"_s, u"trip2.JPG"_s, u"beach.jpg"_s})
        QImage(800, 400, QImage::Format_RGB32).save(m_to.filePath(name), "JPEG");
    writeFile(m_to.path(), u"trip.png"_s, "png");
    // Lists the pictures afresh on each run, as ImportFiles empties the list. With copying off,
    // the pages are written beside the pictures and the pictures keep their names, capitals
    // included.
    const auto album = [this] {
        QStringList pictures = albumPictures(m_to.path());
        ImportSettings settings;
        settings.targetFolder = m_to.path();
        settings.copying = false;
        // The name is put in lower case before it is compared, so a file called TRIP3.jpg would be
        // accepted too.
        settings.accept = [](const QString &name) { return name.toLower().contains(u"trip"_s); };
        return ImportFiles(pictures, settings);
    };
    ASSERT_TRUE(album().succeeded());
    // beach.jpg has no page because accept turned it down, and trip.png has none although its name
    // fits. Neither counts as a failure.
    EXPECT_EQ(folder(), QStringList({u"beach.jpg"_s, u"trip.png"_s, u"trip1.html"_s, u"trip1.jpg"_s,
                                     u"trip2.JPG"_s, u"trip2.html"_s}));
    EXPECT_TRUE(
        page(u"trip2.html"_s).contains(u"src=\"trip2.JPG\" width=\"600\" height=\"300\""_s));

    // Started again: a page kept as the teacher changed it, a deleted one written again.
    writeFile(m_to.path(), u"trip1.html"_s, "changed");
    QFile::remove(m_to.filePath(u"trip2.html"_s));
    ASSERT_TRUE(album().succeeded());
    // The page's presence alone decides: its changed content is left as it is, while trip2.html,
    // deleted before this run, is written again.
    EXPECT_EQ(readBytes(m_to.filePath(u"trip1.html"_s)), "changed");
    EXPECT_TRUE(page(u"trip2.html"_s).contains(u"src=\"trip2.JPG\""_s));
}

TEST(GeneratedPages, PhotoSizeAndDateTexts)
{
    // Only the width is limited, to 600; 600 × 900 stays as it is. Halves go to the even number:
    // 901 halved is 450.5 and becomes 450, 903 halved is 451.5 and becomes 452. 601 × 1 keeps a
    // height of 1.
    const struct
    {
        QSize photo, page;
    } cases[] = {
        {{1200, 900}, {600, 450}}, {{600, 900}, {600, 900}}, {{1200, 901}, {600, 450}},
        {{1200, 903}, {600, 452}}, {{601, 1}, {600, 1}},     {{40, 30}, {40, 30}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(photoPageSize(c.photo), c.page) << c.photo.width() << "x" << c.photo.height();

    // With day 1 and month 12, the 12 at the end of the stamp can only be the month. The stamp
    // pads its numbers, 0905, while the texts for reading do not, 9時5分.
    const DateTexts texts = dateTextsFor(QDateTime(QDate(2010, 12, 1), QTime(9, 5, 0)));
    EXPECT_EQ(texts.stamp, u"2010-12-01-09050012"_s);
    EXPECT_EQ(texts.longDate, u"2010年12月1日9時5分"_s);
    EXPECT_EQ(texts.shortDate, u"12月1日9時5分"_s);
}

TEST(HandedFiles, OnlyLocalFilesAreTaken)
{
    QMimeData uriList;
    // Lines starting with # are skipped, percent escapes are decoded as UTF-8, so %E6%A4%8D
    // becomes 植, and an address that is no local file goes to refused while the others are still
    // taken.
    uriList.setData(u"text/uri-list"_s,
                    "# a comment\r\nfile:///tmp/a%20b.jpg\r\n"
                    "https://example.com/c.jpg\r\nfile:///tmp/%E6%A4%8D.gif\r\n");
    HandedFiles handed = handedFiles(uriList);
    EXPECT_EQ(handed.files, QStringList({u"/tmp/a b.jpg"_s, u"/tmp/植.gif"_s}));
    EXPECT_EQ(handed.refused, QStringList{u"https://example.com/c.jpg"_s});

    QMimeData copied;
    // The first line of this format names the action, here copy, and must not be taken for a file.
    // The last line has no line end and still counts.
    copied.setData(u"x-special/gnome-copied-files"_s, "copy\nfile:///tmp/x.txt\nfile:///tmp/y");
    EXPECT_EQ(handedFiles(copied).files, QStringList({u"/tmp/x.txt"_s, u"/tmp/y"_s}));

    QMimeData text;
    text.setText(u"just words"_s);
    handed = handedFiles(text);
    EXPECT_TRUE(handed.files.isEmpty());
    // Text that names no file is handed back whole as refused, so the caller can say what was not
    // taken.
    EXPECT_EQ(handed.refused, QStringList{u"just words"_s});
}

} // namespace
