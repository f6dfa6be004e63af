// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "navigation/tagtitle.h"
#include "platform/processes.h"
#include "session/booksession.h"
#include "support/eventwait.h"
#include "support/exifjpeg.h"
#include "support/heldpipe.h"
#include "support/mainwindowstart.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::navigation::FitTagText;
using norvix::test::control;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

// Drives a main window with dropped and pasted files and checks the pages, tags, copies and
// messages that come of it. A test writes its folder first, then calls start(), which opens the
// window through a launcher in m_dir and waits for the first page. Source files mostly lie in
// m_files, apart from the book, and go in through drop() or the paste action. Both run the import
// before they return, so the checks follow directly, and an answer to a message box has to be
// armed beforehand. Files stamped with this moment get page names that begin with
// 2009-07-05-140309.
const QDateTime kJuly5(QDate(2009, 7, 5), QTime(14, 3, 9));

// The main window on a works folder, with files dropped or pasted on it as a file manager
// hands them over.
class FileImportTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its two
    // folders.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid() && m_files.isValid()); }
    void TearDown() override { close(); }

    // A launcher opens the folder of its own base name beside it, so this path belongs to
    // start()'s default launcher. A test that passes another launcher name has to put its files
    // elsewhere.
    QString works() const { return m_dir.path() + u"/Biology"_s; }
    void close() { norvix::test::closeMainWindow(m_form); }
    void start(const QString &launcher = u"Biology.norvix"_s)
    {
        m_form = std::make_unique<MainWindow>(norvix::test::launcherStart(m_dir.path(), launcher));
        // Set before the window is started, so that the replacement is in place for whatever the
        // start itself does.
        m_form->setDesktop(norvix::test::quietDesktop());
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    }
    QString photo(const QString &folder, const QString &name, QSize size)
    {
        // Saved without a camera date, so the import has to date the photo by the file time that
        // touch() sets. The checks are EXPECT because an ASSERT cannot leave a function that
        // returns a value.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        // Comes after the save, since writing the file would set its time to now again.
        touch(path);
        return path;
    }
    static void touch(const QString &path)
    {
        // setFileTime needs an open file, and ReadWrite opens it without cutting off what it
        // holds.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(kJuly5, QFileDevice::FileModificationTime));
    }
    // A drop as the file manager makes it: a URI list.
    void drop(QWidget *on, const QByteArray &uriList)
    {
        // The events keep just a pointer to this object, so it has to outlive both sendEvent
        // calls.
        QMimeData data;
        data.setData(u"text/uri-list"_s, uriList);
        // A drag reaches its target as an enter event first, and a target that refuses the enter
        // gets no drop. A widget that stops accepting file lists therefore fails here and not in
        // the page checks.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent calls the handler directly. Any box the import opens runs its own event loop
        // inside this call, which is where the timer of answerNextMessage() gets its turn.
        QApplication::sendEvent(on, &dropped);
    }
    // toEncoded percent-encodes blanks and Japanese letters, so the list stays plain ASCII as a
    // URI list must.
    static QByteArray uri(const QString &path) { return QUrl::fromLocalFile(path).toEncoded(); }
    // The text of the next message box, answered with button once it shows.
    void answerNextMessage(QMessageBox::StandardButton button, QString *text)
    {
        // Owned by the window, so start() has to come first. If no box appears, the timer goes on
        // until the window is destroyed, and text, which it writes through, has to live as long.
        auto *poll = new QTimer(m_form.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, button, text] {
            // The modal widget may also be the progress dialog of the import; the cast passes over
            // it and the next tick looks again.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *text = box->text();
                // Deleted later and not at once, because this lambda is running from the timer's
                // own signal. The text is read before the click, which closes the box.
                poll->deleteLater();
                // The button has to be one the box really has, as QMessageBox::button returns null
                // for others.
                box->button(button)->click();
            }
        });
        poll->start(10);
    }
    QString notice() const { return norvix::test::shownMessage(*m_form); }
    // The ending is given with its leading slash so that the whole file name is compared. The
    // address alone is not enough: it can change while the page is still loading, and scripts run
    // on the page need it loaded.
    bool shows(const QString &ending) const
    {
        return waitFor([&] {
            return !pageBrowser()->isLoading() && pageBrowser()->LocationURL().endsWith(ending);
        });
    }
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    norvix::navigation::TagPane *tags() const
    {
        return control<norvix::navigation::TagPane>(*m_form, "tagPane");
    }
    // Read afresh from the top level at each call, so a test can compare the list before and after
    // an import.
    QStringList pages() const { return m_form->session().levels().top().pages; }

    // Holds the launcher and the works folder, and also whatever the import makes beside them,
    // such as a new book.
    QTemporaryDir m_dir;
    QTemporaryDir m_files; // the file manager's folder
    // Declared after the two folders, so it is destroyed before them and a window still open never
    // outlives the files it works on.
    std::unique_ptr<MainWindow> m_form;
};

TEST_F(FileImportTest, DroppedFilesBecomeTagsAndTheLevelKeepsItsIndex)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    writeFile(works(), u"x2.htm"_s, norvix::test::sjisPage(u"two"_s));
    start();
    // Picks the second tag, because an index left at its starting value of 0 could not be told
    // from one that was reset.
    QTest::mousePress(tags()->button(1), Qt::LeftButton);
    ASSERT_TRUE(shows(u"/x2.htm"_s));

    const QString img = photo(m_files.path(), u"IMG_0001.JPG"_s, QSize(1200, 900));
    // The name promises a JPEG but the bytes cannot be decoded, so this one is refused while the
    // photo of the same drop goes in.
    const QString broken = writeFile(m_files.path(), u"broken.jpg"_s, "no picture");
    QString warning;
    answerNextMessage(QMessageBox::Ok, &warning);
    // A line that begins with # is a comment in a URI list and must not be taken as a file.
    drop(tags(), "# from the file manager\r\n" + uri(img) + "\r\n" + uri(broken) + "\r\n");

    // The new page goes in front because its name begins with a digit and sorts before x1.htm. The
    // refused picture leaves no page.
    EXPECT_EQ(pages(), QStringList({u"2009-07-05-14030907.html"_s, u"x1.htm"_s, u"x2.htm"_s}));
    EXPECT_FALSE(m_form->session().listing().upToDate);
    // One box reports both results: the file that failed under its own name, and the one that went
    // in under its new name.
    EXPECT_TRUE(warning.contains(u"broken.jpg: "_s)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(u"取り込んだファイル: 2009-07-05-14030907.jpg"_s));
    ASSERT_EQ(tags()->count(), 3);
    // The tag of a dated photo leaves out year and seconds, so 14:03:09 reads 14時3分. The expected
    // text goes through FitTagText as well, so the comparison holds if the text is shortened to
    // fit.
    EXPECT_EQ(tags()->button(0)->text(), FitTagText(u"7月5日14時3分"_s, 20));
    // The index stays where it was; the entry there is shown.
    EXPECT_EQ(m_form->session().levels().CurrentIndex(), 1);
    // x2.htm has moved from place 1 to place 2, so index 1, though unchanged, now stands for
    // x1.htm.
    EXPECT_TRUE(shows(u"/x1.htm"_s));

    // The page shows the photo at 600 × 450.
    QTest::mousePress(tags()->button(0), Qt::LeftButton);
    ASSERT_TRUE(shows(u"/2009-07-05-14030907.html"_s));
    QString size;
    // The result arrives later through the event loop, which waitFor keeps running. An empty
    // string means the picture was not complete, so it never passes for a size.
    pageBrowser()->page()->runJavaScript(
        u"var i = document.images[0]; i.complete ? i.width + 'x' + i.height : ''"_s,
        [&size](const QVariant &v) { size = v.toString(); });
    ASSERT_TRUE(waitFor([&] { return !size.isEmpty(); }));
    // This is the size as laid out on the page, half of the 1200 × 900 pixels in the file.
    EXPECT_EQ(size, u"600x450"_s);

    // Outside the tags the window takes drops too; no progress stays behind. Sounds and
    // folders get no page: what became of each is said.
    writeFile(m_files.path(), u"clips/one.wav"_s, "RIFF");
    // The last address has no line end, so the drop also shows that a list may stop without one.
    // The files are written while the argument is built, before drop() is entered.
    drop(m_form.get(), uri(writeFile(m_files.path(), u"a.wav"_s, "RIFF")) + "\r\n" +
                           uri(writeFile(m_files.path(), u"b.wav"_s, "RIFF")) + "\r\n" +
                           uri(m_files.filePath(u"clips"_s)) + "\r\n" +
                           uri(writeFile(m_files.path(), u"c.wav"_s, "RIFF")));
    EXPECT_TRUE(QFileInfo::exists(works() + u"/c.wav"_s));
    EXPECT_TRUE(QFileInfo::exists(works() + u"/clips/one.wav"_s));
    // The dialog must be gone from the window's children, not merely hidden.
    EXPECT_EQ(m_form->findChild<QProgressDialog *>(), nullptr);
    EXPECT_TRUE(notice().startsWith(u"次のものは、ページを作らずにこのフォルダへコピーしました。"
                                    u"\na.wav\nb.wav\nclips/\nc.wav"_s))
        << notice().toStdString();
    // Closes the message, so that the next check cannot read this one again.
    control<QAbstractButton>(*m_form, "messageClose")->click();
    // A web address is no local file: it is refused with a message and the count stays at the
    // three tags from before.
    drop(tags(), "https://example.com/picture.jpg\r\n");
    EXPECT_TRUE(notice().startsWith(u"ファイルだけを取り込めます"_s));
    EXPECT_EQ(tags()->count(), 3);
}

// Every file under folder (hidden ones too) with its size and a digest of its bytes.
QStringList folderContents(const QString &folder)
{
    QStringList contents;
    // Hidden and System widen the listing to dot files, FIFOs and broken links, so a half-made
    // leftover of such a kind shows up in the comparison too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // A folder has no bytes to read, so fixed bytes stand in for it. An empty folder left
        // behind still adds a line.
        const QByteArray bytes =
            entry.isDir() ? QByteArray("folder") : norvix::test::readBytes(entry.filePath());
        contents << u"%1 %2 %3"_s.arg(QDir(folder).relativeFilePath(entry.filePath()))
                        .arg(bytes.size())
                        .arg(QString::fromLatin1(
                            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    }
    // The iterator promises no order, so without the sort two listings of the same folder could
    // differ.
    contents.sort();
    return contents;
}

// A paste that takes long runs under a window-modal progress dialog: the window takes no
// click meanwhile, not even before the dialog shows, and "中止" takes out what the paste
// had put in: the folder is byte for byte as before, the file being copied included.
TEST_F(FileImportTest, AStoppedPasteLeavesTheFolderAsItWasAndTheWindowTakesNoClicks)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    writeFile(works(), u"x2.htm"_s, norvix::test::sjisPage(u"two"_s));
    start();
    // Taken after start(), so files the window itself writes on opening belong to both listings.
    const QStringList before = folderContents(works());

    // The copy of stream.wav waits for the test to feed it, the others go in before it.
    const QString img = photo(m_files.path(), u"IMG_0001.JPG"_s, QSize(120, 90));
    writeFile(m_files.path(), u"clips/one.wav"_s, QByteArray(70000, 'o'));
    const QString stream = m_files.filePath(u"stream.wav"_s);
    // Stands at the path of the fourth item, and the copy of it cannot finish until release().
    // That holds the import at a known point with three files done.
    norvix::test::HeldPipe held(stream);
    ASSERT_TRUE(held.made());
    // Not deleted here: the clipboard takes ownership in setMimeData.
    auto *copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(writeFile(m_files.path(), u"a.wav"_s, "RIFF a")),
                     QUrl::fromLocalFile(img), QUrl::fromLocalFile(m_files.filePath(u"clips"_s)),
                     QUrl::fromLocalFile(stream),
                     QUrl::fromLocalFile(writeFile(m_files.path(), u"c.wav"_s, "RIFF c"))});
    QApplication::clipboard()->setMimeData(copied);

    // The clicks are sent to the QWindow and not to the tag button, so they come in as the window
    // system's clicks do and meet the block of the modal dialog.
    QWindow *window = m_form->windowHandle();
    const QPoint secondTag =
        tags()->button(1)->mapTo(m_form.get(), tags()->button(1)->rect().center());
    int clicksBeforeTheDialog = 0;
    QTimer early;
    QObject::connect(&early, &QTimer::timeout, [&] {
        // Clicks at most three times, and stops as soon as a modal widget is up. The timer can
        // fire during the paste only if the import keeps the event loop running.
        if (QApplication::activeModalWidget() || clicksBeforeTheDialog == 3)
            return;
        ++clicksBeforeTheDialog;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, secondTag);
    });
    early.start(50);
    QString shownLabel;
    Qt::WindowModality modality = Qt::NonModal;
    QString stopText;
    // Armed before the trigger, which does not return until the paste is over. The same holds for
    // the early timer.
    norvix::test::whenShown<QProgressDialog>([&](QProgressDialog *dialog) {
        modality = dialog->windowModality();
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [&, dialog, poll] {
            // The label names the file being copied, so from here on the files before stream.wav
            // have been put in and there is something to take out again.
            if (!dialog->labelText().contains(u"stream.wav"_s))
                return;
            poll->stop();
            shownLabel = dialog->labelText();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, secondTag);
            // If the button is not found, the text stays empty and the check below fails. The pipe
            // is released either way, so the copy does not wait for ever.
            auto *stop = dialog->findChild<QPushButton *>();
            stopText = stop ? stop->text() : QString();
            if (stop)
                QTest::mouseClick(stop, Qt::LeftButton);
            held.release(); // the copy goes on only now, and must stop at its first block
        });
        poll->start(20);
    });
    control<QAction>(*m_form, "pasteAction")->trigger();
    early.stop();

    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(stopText, u"中止"_s);
    // a.wav, the photo and clips/one.wav are done, which makes three, and stream.wav is the fourth
    // of five. c.wav is never reached.
    EXPECT_TRUE(shownLabel.contains(u"3 / 5 ファイル"_s)) << shownLabel.toStdString();
    // Proves that clicks were really made before the dialog came up; with none, the check of the
    // index below would say nothing about that time.
    EXPECT_GT(clicksBeforeTheDialog, 0);
    EXPECT_EQ(folderContents(works()), before);
    EXPECT_TRUE(notice().startsWith(u"取り込みを中止しました"_s)) << notice().toStdString();
    // The clicks made meanwhile are gone, not run afterwards.
    QTest::qWait(100);
    EXPECT_EQ(m_form->session().levels().CurrentIndex(), 0);
    EXPECT_TRUE(shows(u"/x1.htm"_s));
    EXPECT_EQ(pages(), QStringList({u"x1.htm"_s, u"x2.htm"_s}));
}

TEST_F(FileImportTest, FilesOfOneSecondBecomeTagsInDropOrder)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    start();
    const auto dropNotes = [&](int first, int last) {
        QByteArray list;
        for (int n = first; n <= last; ++n) {
            const QString note = writeFile(m_files.path(), u"メモ%1.txt"_s.arg(n), "memo");
            // Gives all notes the same second, so their dated names collide and have to be
            // numbered.
            touch(note);
            list += uri(note) + "\r\n";
        }
        // Every message of this drop, each answered.
        QString message;
        // A local timer instead of answerNextMessage(): it answers any number of boxes and ends
        // with the lambda, also when no box came. An empty return value therefore means that
        // nothing was said.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&message] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message += box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(10);
        drop(tags(), list);
        return message;
    };
    // Twelve files of one second: numbered among themselves, no word of a name taken.
    EXPECT_EQ(dropNotes(1, 12), QString());
    ASSERT_EQ(tags()->count(), 13);
    // The tags carry the names of the source files. Sorted by those names, メモ10 would come right
    // after メモ1, so twelve files are enough to tell drop order from name order.
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(tags()->button(n - 1)->text(), FitTagText(u"メモ%1"_s.arg(n), 20)) << n;

    // A file of that second dropped later: its name was taken before, and that is said.
    const QString message = dropNotes(13, 13);
    EXPECT_TRUE(message.startsWith(u"同じ名前のファイルがあったので"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"メモ13.txt → 2009-07-05-14030907_013.txt"_s));
    EXPECT_EQ(tags()->button(12)->text(), FitTagText(u"メモ13"_s, 20));
}

TEST_F(FileImportTest, APhonesFilesShowUprightAndDatedOrAreRefusedByName)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    start();
    // A portrait photo as a phone stores it: 1200 × 900 with "rotate 90°", its left half
    // (red) the top; taken on 5 July 2026, copied off the phone just now.
    QImage stored(1200, 900, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the JPEG is made from it.
    QPainter(&stored).fillRect(0, 0, 600, 900, Qt::red);
    // 6 is the EXIF orientation for a quarter turn clockwise on display, which brings the stored
    // left edge to the top.
    const QByteArray jpeg = norvix::test::photoJpeg(stored, 6, "2026:07:05 14:03:09");
    ASSERT_FALSE(jpeg.isEmpty());
    // Left without touch(), so its file time is the moment of the test. The page name with
    // 2026-07-05 comes from the date inside the picture.
    const QString phone = writeFile(m_files.path(), u"IMG_0004.JPG"_s, jpeg);
    const QString heic = writeFile(m_files.path(), u"IMG_0005.HEIC"_s, "....ftypheic");
    QByteArray list = uri(phone) + "\r\n" + uri(heic) + "\r\n";
    // Four bytes do for the content, as these files are taken by their names and are not decoded
    // on import.
    for (const QString &name : {u"clip.mp4"_s, u"clip.mov"_s, u"shared.webp"_s}) {
        const QString file = writeFile(m_files.path(), name, "RIFF");
        touch(file);
        list += uri(file) + "\r\n";
    }
    QString warning;
    answerNextMessage(QMessageBox::Ok, &warning);
    drop(tags(), list);
    EXPECT_TRUE(warning.contains(u"IMG_0005.HEIC: "_s)) << warning.toStdString();
    EXPECT_FALSE(QFileInfo::exists(works() + u"/2009-07-05-14030907.heic"_s));
    // The video pages and the picture page, of one second, in drop order; then the photo.
    EXPECT_EQ(pages(),
              QStringList({u"2009-07-05-14030907.html"_s, u"2009-07-05-14030907_002.html"_s,
                           u"2009-07-05-14030907_003.HTML"_s, u"2026-07-05-14030907.html"_s,
                           u"x1.htm"_s}));
    // Place 3, because the three pages of 2009 sort before the photo's page of 2026.
    EXPECT_EQ(tags()->button(3)->text(), FitTagText(u"7月5日14時3分"_s, 20));

    // Shown upright in a portrait box: the picture's own proportion, not squashed.
    QTest::mousePress(tags()->button(3), Qt::LeftButton);
    ASSERT_TRUE(shows(u"/2026-07-05-14030907.html"_s));
    QString box;
    // Returns six numbers: the size on the page, the natural size, and the picture's left and top
    // in the view, which the zoom check below uses to find it.
    pageBrowser()->page()->runJavaScript(
        u"var i = document.images[0]; var r = i.getBoundingClientRect(); i.complete ? "
        u"[i.width, i.height, i.naturalWidth, i.naturalHeight, Math.round(r.left), "
        u"Math.round(r.top)].join(' ') : ''"_s,
        [&box](const QVariant &v) { box = v.toString(); });
    ASSERT_TRUE(waitFor([&] { return !box.isEmpty(); }));
    const QStringList b = box.split(u' ');
    // Turned upright, 1200 × 900 becomes 900 × 1200, and two thirds of that is 600 × 800. A box of
    // 600 × 450 would mean the turn was ignored.
    EXPECT_EQ(b.mid(0, 4), QStringList({u"600"_s, u"800"_s, u"900"_s, u"1200"_s}));

    // The zoom picture shows what the page shows: red above blue, meeting halfway down the
    // 800-pixel box.
    QWidget *zoomPanel = control<QWidget>(*m_form, "zoomPanel");
    QTest::mousePress(zoomPanel, Qt::LeftButton);
    QTest::mouseRelease(zoomPanel, Qt::LeftButton);
    auto *zoom = control<QWidget>(*m_form, "snapshot");
    ASSERT_TRUE(zoom->isVisible());
    const QImage seen = zoom->grab().toImage();
    // Half of the 600-pixel width, so the samples lie in the middle of the picture.
    const int x = b.at(4).toInt() + 300;
    const int top = b.at(5).toInt();
    // 420 is the lowest row sampled below; this keeps it inside the grabbed image.
    ASSERT_LT(top + 420, seen.height()) << "the pane shows too little of the page";
    // The colours meet at row 400. Rows 380 and 420 keep 20 pixels away from the seam, where JPEG
    // and scaling blur it, and the limit of 200 allows for slightly changed colours.
    EXPECT_GT(seen.pixelColor(x, top + 20).red(), 200);
    EXPECT_GT(seen.pixelColor(x, top + 380).red(), 200);
    EXPECT_GT(seen.pixelColor(x, top + 420).blue(), 200);
}

TEST_F(FileImportTest, PasteTakesTheFileListOrThePicture)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    start();
    auto *paste = control<QAction>(*m_form, "pasteAction");

    // Nothing to paste: said in Japanese, nothing changes.
    QApplication::clipboard()->setText(u"some words"_s);
    paste->trigger();
    EXPECT_TRUE(notice().startsWith(u"クリップボードに貼り付けられるファイルや画像がありません"_s));
    EXPECT_EQ(pages().size(), 1);

    // A file manager's copy.
    const QString notes = writeFile(m_files.path(), u"notes.txt"_s, "notes");
    touch(notes);
    auto *copied = new QMimeData;
    // The clipboard form of GNOME file managers: the word copy on the first line, then the
    // addresses. No text/uri-list is offered, so the import has to read this one.
    copied->setData(u"x-special/gnome-copied-files"_s, "copy\n" + uri(notes));
    QApplication::clipboard()->setMimeData(copied);
    paste->trigger();
    EXPECT_EQ(pages(), QStringList({u"2009-07-05-14030907.html"_s, u"x1.htm"_s}));

    // A screenshot: a PNG stamped with the moment of pasting, shown on its page.
    // (Square and small, as an icon would be: still a page.)
    QImage shot(64, 64, QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    QApplication::clipboard()->setImage(shot);
    // Taken on both sides of the paste, so the stamp must lie between them whatever the time is.
    const QDateTime before = QDateTime::currentDateTime();
    paste->trigger();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(pages().size(), 3);
    // Place 1, since today's date sorts after the note of 2009 and digits sort before x1.htm.
    const QString shotPage = pages().at(1);
    EXPECT_TRUE(shotPage.endsWith(u".HTML"_s));
    // The pattern yyyy-MM-dd-HHmmss is 17 characters long; what follows in the name is not part of
    // the time.
    const QDateTime stamped = QDateTime::fromString(shotPage.left(17), u"yyyy-MM-dd-HHmmss"_s);
    // The name holds whole seconds, so the lower bound is cut to its second: a paste at
    // 14:03:09.700 is stamped 14:03:09, which is earlier than before itself.
    EXPECT_GE(stamped, before.addMSecs(-before.time().msec())) << shotPage.toStdString();
    EXPECT_LE(stamped, after);
    // Taking off the five characters of .HTML gives the name the page shares with its picture.
    const QImage saved(works() + u"/"_s + shotPage.chopped(5) + u".png"_s);
    EXPECT_EQ(saved.size(), QSize(64, 64));
    // PNG keeps colours exactly, so the pixel is compared without any margin.
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(Qt::magenta));
}

// A small square PNG (a QR code, a clip-art) is a picture for a page like any other, and the
// rest of the drop goes in with it.
TEST_F(FileImportTest, ASquarePngIsAPictureNotALauncher)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    start();
    QImage qr(128, 128, QImage::Format_RGB32);
    qr.fill(Qt::white);
    QPainter(&qr).fillRect(8, 8, 40, 40, Qt::black);
    const QString png = m_files.filePath(u"qr.png"_s);
    ASSERT_TRUE(qr.save(png, "PNG"));
    touch(png);
    const QString notes = writeFile(m_files.path(), u"notes.txt"_s, "notes");
    touch(notes);
    // No answer is armed for this drop, as it has to go through without a question.
    drop(tags(), uri(png) + "\r\n" + uri(notes) + "\r\n");

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Both files have the same second, so the note, second in the drop, gets _002. The copies take
    // the same names with their own endings.
    EXPECT_EQ(pages(), QStringList({u"2009-07-05-14030907.HTML"_s,
                                    u"2009-07-05-14030907_002.html"_s, u"x1.htm"_s}));
    EXPECT_TRUE(QFileInfo::exists(works() + u"/2009-07-05-14030907.png"_s));
    EXPECT_TRUE(QFileInfo::exists(works() + u"/2009-07-05-14030907_002.txt"_s));
    // These are the names a new book called qr would leave beside the launcher, so the check looks
    // in m_dir and not in the works folder.
    for (const QString &made : {u"qr"_s, u"qr.norvix"_s, u"qr.desktop"_s, u"qr.norvix.png"_s})
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(made))) << made.toStdString();
    QTest::mousePress(tags()->button(0), Qt::LeftButton);
    ASSERT_TRUE(shows(u"/2009-07-05-14030907.HTML"_s));
    QString size;
    // The test for i covers a page without any picture, which gives an empty string instead of a
    // script error.
    pageBrowser()->page()->runJavaScript(
        u"var i = document.images[0]; i && i.complete ? i.naturalWidth + 'x' + i.naturalHeight "
        u": ''"_s,
        [&size](const QVariant &v) { size = v.toString(); });
    ASSERT_TRUE(waitFor([&] { return !size.isEmpty(); }));
    EXPECT_EQ(size, u"128x128"_s);
}

TEST_F(FileImportTest, IconPictureMakesTheBooksLauncher)
{
    writeFile(works(), u"x1.htm"_s, norvix::test::sjisPage(u"one"_s));
    const QString program = writeFile(m_dir.path(), u"bin/norvix"_s, "#!/bin/sh\n");
    // The launcher is a link to a stand-alone program file, so that the new launcher can be
    // checked to point at the program and not at this first link.
    ASSERT_TRUE(QFile::link(program, m_dir.path() + u"/Biology.norvix"_s));
    start();

    // A 32 × 32 BMP is taken as an icon for a new book, unlike the square PNG of the test before,
    // which becomes a page.
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::yellow);
    const QString bmp = m_files.filePath(u"apple.bmp"_s);
    ASSERT_TRUE(icon.save(bmp, "BMP"));
    const QString other = writeFile(m_files.path(), u"notes.txt"_s, "notes");
    QString question;
    answerNextMessage(QMessageBox::Yes, &question);
    drop(tags(), uri(bmp) + "\r\n" + uri(other) + "\r\n");

    // The question says what was made, where.
    for (const QString &part :
         {u"%1 に作りました"_s.arg(m_dir.path()), u"教科書のフォルダ: apple"_s,
          u"起動用のファイル: apple.norvix"_s, u"デスクトップの項目: apple.desktop"_s,
          u"ほかのファイル（1 個）は取り込んでいません"_s})
        EXPECT_TRUE(question.contains(part)) << part.toStdString() << "\n"
                                             << question.toStdString();
    // symLinkTarget follows one link, so equality means apple.norvix points straight at the
    // program.
    EXPECT_EQ(QFileInfo(m_dir.path() + u"/apple.norvix"_s).symLinkTarget(), program);
    EXPECT_TRUE(QFileInfo(m_dir.path() + u"/apple"_s).isDir());
    // The open book gains no page: neither the icon nor the note dropped with it is imported.
    EXPECT_EQ(pages(), QStringList{u"x1.htm"_s});
    // Lies in the user's applications folder, outside both temporary folders, so the test has to
    // remove it itself at the end.
    const QString installed =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
        u"/norvix-apple.desktop"_s;
    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {m_dir.path() + u"/apple.desktop"_s, installed});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0);
    // The validator can print hints and still exit with 0, so its output has to be empty as well.
    EXPECT_EQ(validate.readAll(), QByteArray());
    EXPECT_TRUE(notice().contains(installed)) << notice().toStdString();
    QFile::remove(installed);
}

TEST_F(FileImportTest, AlbumStartWritesMissingPagesOnly)
{
    // These go beside the launcher and not into works(), because an album start shows pictures
    // from the launcher's own folder.
    photo(m_dir.path(), u"trip1.jpg"_s, QSize(800, 400));
    photo(m_dir.path(), u"trip2.JPG"_s, QSize(40, 30));
    photo(m_dir.path(), u"beach.jpg"_s, QSize(40, 30));
    // The leading underscore makes an album of the pictures whose names begin with the rest, so
    // trip1.jpg and trip2.JPG get pages and beach.jpg gets none.
    start(u"_trip.norvix"_s);
    EXPECT_EQ(pages(), QStringList({u"trip1.html"_s, u"trip2.html"_s}));
    EXPECT_TRUE(shows(u"/trip1.html"_s));
    close();

    // One page now has a text of its own and the other is missing. The second start has to write
    // trip2.html again and leave trip1.html byte for byte.
    writeFile(m_dir.path(), u"trip1.html"_s, "<TITLE>kept</TITLE>");
    QFile::remove(m_dir.path() + u"/trip2.html"_s);
    start(u"_trip.norvix"_s);
    EXPECT_EQ(pages(), QStringList({u"trip1.html"_s, u"trip2.html"_s}));
    EXPECT_EQ(norvix::test::readBytes(m_dir.path() + u"/trip1.html"_s), "<TITLE>kept</TITLE>");
    // The tag takes its text from the page's TITLE, which shows that the kept page was read and
    // not just left on disk.
    EXPECT_EQ(tags()->button(0)->text(), FitTagText(u"kept"_s, 20));
}

} // namespace
