// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/housekeepingwiring.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/uilanguage.h"
#include "browser/browser.h"
#include "housekeeping/filetoolwindow.h"
#include "housekeeping/tagmovewindow.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "session/booksession.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/modalsteps.h"
#include "support/secondfilesystem.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include "fixturebook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::housekeeping;
using norvix::test::control;
using norvix::test::sjisPage;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

// Drives the housekeeping windows as a teacher would and checks both what they show and what
// happens to the files. The first two tests use a window alone with made-up paths or positions.
// The others start the main window on a temporary book through HousekeepingWindowTest. A modal
// window holds up the call that opens it, so these tests first arm a step that waits for the
// window, then press the panel or menu item, and look at files, message and undo once that call
// returns.
TEST(FileToolWindowTest, ShowsOneActionButtonThePreselectionAndWhereFilesAreUsed)
{
    FileToolWindow window;
    // The flag is the preselection and the last field names another page using the file. The
    // shared picture therefore starts unselected, and deleting with the defaults would leave it
    // for other.html.
    window.setFiles(u"ファイルを削除"_s, FileToolWindow::Action::Delete,
                    {{u"/b/page.html"_s, true, {}},
                     {u"/b/shared.jpg"_s, false, u"/b/Sub/other.html"_s},
                     {u"/b/own.png"_s, true, {}}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), u"ファイルを削除"_s);
    EXPECT_TRUE(window.deleteButton()->isVisible());
    EXPECT_FALSE(window.archiveButton()->isVisible());
    EXPECT_EQ(window.deleteButton()->text(), u"ファイルの削除"_s);
    EXPECT_EQ(window.closeButton()->text(), u"閉じる"_s);
    EXPECT_EQ(window.renameButton()->text(), u"画像ファイル名変換"_s);
    EXPECT_EQ(window.nameEdit()->text(), u"pic"_s);
    // The note gives only the name of the other page, not its path: /b/Sub/other.html becomes
    // other.html.
    EXPECT_EQ(window.fileList()->item(1)->text(), u"/b/shared.jpg　（other.html でも使用）"_s);
    EXPECT_EQ(window.selectedFiles(), QStringList({u"/b/page.html"_s, u"/b/own.png"_s}));

    // With the selection emptied, the delete button must end in its own result, so the caller can
    // tell this from a deletion.
    window.fileList()->clearSelection();
    window.deleteButton()->click();
    EXPECT_EQ(window.result(), FileToolWindow::Result::NothingSelected);

    window.setFiles(u"書庫（PACK)へコピー"_s, FileToolWindow::Action::Archive,
                    {{u"/b/page.html"_s, true, {}}});
    // A button in a hidden window is never visible, so without showing the window again the next
    // check would pass whatever setFiles did.
    window.show();
    EXPECT_FALSE(window.deleteButton()->isVisible());
    EXPECT_EQ(window.archiveButton()->text(), u"書庫へコピー"_s);
    window.archiveButton()->click();
    EXPECT_EQ(window.result(), FileToolWindow::Result::Copied);
    EXPECT_FALSE(window.isVisible());
}

TEST(TagMoveWindowTest, PositionFromTheBarOrTypedIsKeptWithinTheTags)
{
    TagMoveWindow window;
    // Positions are counted from 0 inside and from 1 for the teacher: index 2 of 10 tags reads as
    // 3.
    window.setPosition(2, 10);
    EXPECT_EQ(window.windowTitle(), u"ボタンの移動"_s);
    EXPECT_EQ(window.positionEdit()->text(), u"3"_s);
    window.positionBar()->setValue(6);
    EXPECT_EQ(window.positionEdit()->text(), u"7"_s);
    EXPECT_EQ(window.chosenIndex(10), 6);
    // A typed number is lowered by one and then kept within 0 to 9: "0" would be -1 and becomes 0,
    // "9999" would be 9998 and becomes 9.
    for (const auto &[typed, index] : {std::pair{u"0"_s, 0}, {u"-4"_s, 0}, {u"9999"_s, 9}}) {
        window.positionEdit()->setText(typed);
        EXPECT_EQ(window.chosenIndex(10), index);
    }
    // Text that is no number is not pulled into the range like the numbers above; it gives no
    // index.
    window.positionEdit()->setText(u"x"_s);
    EXPECT_FALSE(window.chosenIndex(10));
    window.show();
    // Closing also empties the field, so a position typed before cannot be taken for a choice.
    window.closeButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(window.positionEdit()->text().isEmpty());
}

// Runs the main window on a book in a temporary folder with a temporary home. A test writes its
// book first, then calls start(), since the window loads the first page there.
class HousekeepingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any window exists, so that what is looked up under HOME from then on lands in
        // the temporary folder.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override
    {
        // The window goes first, while HOME still points at the temporary folder, so nothing it
        // does on closing reaches the real one.
        norvix::test::closeMainWindow(m_form);
        qputenv("HOME", m_oldHome);
    }

    // Worked out at each call, because a test may point m_root at another drive before it writes
    // the book.
    QString works() const { return m_root + u"/Biology"_s; }

    // A failed ASSERT in here leaves only start(), not the test that called it.
    void start()
    {
        m_info = norvix::test::launcherStart(m_root, u"Biology.norvix"_s);
        m_form = std::make_unique<norvix::app::MainWindow>(m_info);
        m_form->setDesktop(norvix::test::quietDesktop());
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    }

    // Acts in the main window's modal window of type W once it shows (window then points at
    // it); the press that opens it comes afterwards.
    template <class W> void whenShown(W *&window, std::function<void()> act)
    {
        // The timer keeps firing inside the event loop of a modal window, which is how the step
        // runs while the opening press is still held up. As a child of the main window it goes
        // away with it if the awaited window never shows. The caller's pointer is held by
        // reference and must live until then.
        auto *timer = new QTimer(m_form.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, &window, act] {
            W *shown = m_form->findChild<W *>();
            // The window may already exist as a hidden child, so finding it is not enough.
            if (!shown || !shown->isVisible())
                return;
            window = shown;
            // Stopped before act(), which may open a further modal window: a timer still running
            // would fire in that loop and run the step twice. Deletion is deferred because the
            // timer owns the function being run.
            timer->stop();
            timer->deleteLater();
            act();
        });
        timer->start();
    }

    // A panel of the command bar pressed and released.
    void press(const char *panel)
    {
        auto *widget = control<QWidget>(*m_form, panel);
        QTest::mousePress(widget, Qt::LeftButton);
        QTest::mouseRelease(widget, Qt::LeftButton);
    }

    // "元に戻す" of the tag menu, when the menu offers it.
    QAction *undoItem()
    {
        // Gives null both when no menu appears and when the menu has no undo item. The menu is
        // closed before returning, and callers trigger the action afterwards.
        norvix::test::pressTag(*m_form, 0, Qt::RightButton);
        auto *menu = control<QMenu>(*m_form, "tagMenu");
        QAction *undo = menu ? menu->findChild<QAction *>(u"undoHousekeepingAction"_s) : nullptr;
        if (menu)
            menu->close();
        return undo;
    }

    QStringList tagTexts() const
    {
        auto *pane = control<norvix::navigation::TagPane>(*m_form, "tagPane");
        QStringList texts;
        for (int i = 0; i < pane->count(); ++i)
            texts.append(pane->button(i)->text().trimmed());
        return texts;
    }

    // The message shown, read and clicked away as the teacher does.
    QString notice() const
    {
        // The text is read before the click, since the click puts the message away.
        const QString text = norvix::test::shownMessage(*m_form);
        if (auto *bar = control<QWidget>(*m_form, "messageBar"); bar && bar->isVisible())
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, 4));
        return text;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    // Initialised from m_dir, which must therefore stay declared above it.
    QString m_root = m_dir.path(); // where the launcher and the works folder are
    QByteArray m_oldHome;
    norvix::app::StartupInfo m_info;
    // Declared last, so it is destroyed before the temporary folders it works in.
    std::unique_ptr<norvix::app::MainWindow> m_form;
};

TEST_F(HousekeepingWindowTest, CleanUpListsTheUnusedFilesAndTrashesTheChosenOnes)
{
    // The fixture has five unused files, but clean-up from the top level lists four: Sub/stray.jpg
    // is not among them.
    const norvix::test::FixtureBook book = norvix::test::makeFixtureBook(works());
    start();
    FileToolWindow *tool = nullptr;
    QStringList listed;
    whenShown(tool, [&] {
        // Copied out while the window is open, for the checks after the press.
        listed = tool->listedFiles();
        EXPECT_EQ(tool->windowTitle(), u"リンク切れファイルの削除"_s);
        EXPECT_EQ(tool->fileList()->selectedItems().size(), tool->fileList()->count());
        tool->fileList()->item(0)->setSelected(false); // keep notes.TXT
        // Answers the window's own question with yes; otherwise the delete click would wait for
        // someone to answer.
        tool->setConfirm([](const QString &) { return true; });
        tool->deleteButton()->click();
    });
    press("brokenImagesPanel");
    EXPECT_EQ(listed.size(), 4);
    EXPECT_TRUE(QFileInfo::exists(works() + u"/notes.TXT"_s));
    // One of the four was deselected, so three files go and the message below counts three.
    for (const QString &gone : {u"old.bak"_s, u"pics-unused.gif"_s, u"unused.png"_s})
        EXPECT_FALSE(QFileInfo::exists(works() + u'/' + gone)) << gone.toStdString();
    EXPECT_TRUE(notice().startsWith(u"3 ファイルをゴミ箱へ移しました"_s)) << notice().toStdString();
    QAction *undo = undoItem();
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_TRUE(QFileInfo::exists(works() + u"/unused.png"_s));
}

TEST_F(HousekeepingWindowTest, OnADriveWithoutATrashCleanUpAsksBeforeDeletingForGood)
{
    // Made before the window, so the window's worker threads see the drive.
    norvix::test::SecondFileSystem drive(norvix::test::SecondFileSystem::Top::WithoutTrash);
    // A machine that cannot provide the second file system skips the test instead of failing it.
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    m_root = drive.folder();
    norvix::test::makeFixtureBook(works());
    // The buttons as the program shows them, whatever the test's own language.
    ASSERT_TRUE(norvix::app::uilanguage::installTranslations(*qApp));
    start();
    // Taken after the start, so anything the program writes into the book while opening is already
    // part of the comparison.
    const QStringList before = norvix::test::folderSnapshot(works());
    FileToolWindow *tool = nullptr;
    QStringList listed;
    QStringList buttons;
    // Runs one whole clean-up and returns the question asked. Both steps are armed before the
    // press and write to locals by reference, which works because the press returns only after
    // both windows are done.
    const auto cleanUpAnswering = [&](QMessageBox::StandardButton button) {
        QString question;
        whenShown(tool, [&] {
            listed = tool->listedFiles();
            tool->setConfirm([](const QString &) { return true; });
            tool->deleteButton()->click();
        });
        // Named in full because the fixture's own whenShown would hide it. This question about
        // deleting for good comes in addition to the one setConfirm answers.
        norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            buttons = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
            if (const QString dir = qEnvironmentVariable("NORVIX_SCREENSHOT_DIR");
                !dir.isEmpty() && button == QMessageBox::No) {
                // The whole screen as the teacher sees it, once the question is drawn.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                QTest::qWait(300);
                QGuiApplication::primaryScreen()->grabWindow(0).save(dir +
                                                                     u"/cleanup-no-trash.png"_s);
            }
            box->button(button)->click();
        });
        press("brokenImagesPanel");
        return question;
    };

    const QString question = cleanUpAnswering(QMessageBox::No);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_TRUE(question.contains(u"ゴミ箱がない"_s)) << question.toStdString();
    // Each file by its name under its folder.
    for (const QString &file : std::as_const(listed)) {
        const QFileInfo info(file);
        // The question has a line with the folder and a slash, then the file names, each after a
        // wide space. A name ends with a line break unless it is the last text of the question.
        EXPECT_TRUE(question.contains(u'\n' + info.path() + u"/\n"_s)) << file.toStdString();
        EXPECT_TRUE(question.contains(u'　' + info.fileName() + u'\n') ||
                    question.endsWith(u'　' + info.fileName()))
            << file.toStdString();
    }
    EXPECT_EQ(buttons, QStringList({u"はい(&Y)"_s, u"いいえ(&N)"_s}));
    // Answering no must leave every path and every byte as it was.
    EXPECT_EQ(norvix::test::folderSnapshot(works()), before);
    EXPECT_EQ(notice(), u"ゴミ箱がないため、何も削除しませんでした"_s);

    // The list is read again in this second run; as the first deleted nothing, the same four files
    // are offered and now go.
    cleanUpAnswering(QMessageBox::Yes);
    for (const QString &file : std::as_const(listed))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(notice(), u"4 ファイルを削除しました"_s);
    // Nothing deleted for good offers an undo.
    EXPECT_FALSE(undoItem());
    // The deletion must not have created a trash folder on the drive either.
    EXPECT_FALSE(QFileInfo(drive.trash()).isDir());
}

TEST_F(HousekeepingWindowTest, OnADriveWithATrashThePagesFilesGoToThatTrashAndComeBack)
{
    norvix::test::SecondFileSystem drive;
    if (!drive.unavailable().isEmpty())
        GTEST_SKIP() << drive.unavailable().toStdString();
    m_root = drive.folder();
    norvix::test::makeFixtureBook(works());
    start();
    const QStringList before = norvix::test::folderSnapshot(works());
    FileToolWindow *tool = nullptr;
    QStringList chosen;
    whenShown(tool, [&] {
        chosen = tool->selectedFiles();
        tool->setConfirm([](const QString &) { return true; });
        tool->deleteButton()->click();
    });
    QString warning; // none is expected
    // No box should come, but one that did would hold up the menu call for good. It is accepted
    // and its text kept, so the test fails with the reason instead of hanging.
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        warning = box->text();
        box->accept();
    });
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 0, u"/~　削除/名前変換"_s));
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    // With an empty choice the loop below would check nothing and still pass.
    ASSERT_FALSE(chosen.isEmpty());
    for (const QString &file : std::as_const(chosen)) {
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        // A freedesktop trash keeps the trashed items in its "files" folder, so each is looked up
        // there by its bare name.
        EXPECT_TRUE(QFileInfo::exists(drive.trash() + u"/files/"_s + QFileInfo(file).fileName()))
            << file.toStdString();
    }
    EXPECT_EQ(
        notice(),
        u"%1 ファイルをゴミ箱へ移しました（%2/files）"_s.arg(chosen.size()).arg(drive.trash()));
    QAction *undo = undoItem();
    ASSERT_TRUE(undo);
    undo->trigger();
    // Comparing whole snapshots shows that the files are back under their old paths with their old
    // bytes, and that nothing was left over.
    EXPECT_EQ(norvix::test::folderSnapshot(works()), before);
}

TEST_F(HousekeepingWindowTest, TagOrderMovesTheTagKeepsTheLinksAndUndoes)
{
    // The links form a ring, A to C, B to A and C to B, so renaming any one page makes exactly one
    // other page need rewriting.
    writeFile(works(), u"1000_a.html"_s, sjisPage(u"A"_s, u"<a href=\"1020_c.html\">c</a>"_s));
    writeFile(works(), u"1010_b.html"_s, sjisPage(u"B"_s, u"<a href=\"1000_a.html\">a</a>"_s));
    writeFile(works(), u"1020_c.html"_s, sjisPage(u"C"_s, u"<a href=\"1010_b.html\">b</a>"_s));
    start();
    ASSERT_EQ(tagTexts(), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // C is made the current page, so the index checked after the move shows whether the current
    // page follows its tag.
    m_form->session().levels().SetCurrentIndex(2);
    TagMoveWindow *move = nullptr;
    whenShown(move, [&move] {
        // The field counts from 1, so this asks for the first place, index 0.
        move->positionEdit()->setText(u"1"_s);
        move->moveButton()->click();
    });
    // Before anything is renamed the teacher is told how many files change.
    QString question;
    norvix::test::whenShown<QMessageBox>([&question](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 2, u"⊿　タグの表示順を変える"_s));
    // Only C needs a new name: 0990 sorts before 1000, so A and B keep theirs. The one page
    // rewritten is A, which links to C.
    EXPECT_EQ(question,
              u"タグの表示順を変えます。\n1 ファイルの名前を変えます（1 ページを書き換え）。"
              u"よろしいですか"_s);
    EXPECT_EQ(tagTexts(), QStringList({u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(m_form->session().levels().CurrentIndex(), 0);
    EXPECT_EQ(m_form->session().levels().top().pages,
              QStringList({u"0990_c.html"_s, u"1000_a.html"_s, u"1010_b.html"_s}));
    EXPECT_TRUE(norvix::test::readBytes(works() + u"/1000_a.html"_s).contains("0990_c.html"));
    // "元に戻す" in the tag menu.
    norvix::test::pressTag(*m_form, 0, Qt::RightButton);
    auto *menu = control<QMenu>(*m_form, "tagMenu");
    ASSERT_TRUE(menu);
    auto *undo = menu->findChild<QAction *>(u"undoHousekeepingAction"_s);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), u"元に戻す"_s);
    menu->close();
    undo->trigger();
    EXPECT_EQ(tagTexts(), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // Undo has to restore the link inside the page as well as the file name.
    EXPECT_TRUE(norvix::test::readBytes(works() + u"/1000_a.html"_s).contains("1020_c.html"));

    // A level of search hits from other folders is not renumbered.
    norvix::navigation::Level hits;
    hits.folder = works() + u"/"_s;
    // One page lies in Sub and one directly in the works folder, so their number prefixes do not
    // form one order to rearrange.
    hits.pages = QStringList{u"Sub/1000_x.html"_s, u"1000_a.html"_s};
    hits.titles = QStringList{u"X"_s, u"A"_s};
    m_form->session().levels().PushLevel(hits);
    // The pushed level reaches the tag buttons only through this call, so it must come before the
    // right click.
    m_form->session().RebuildTags();
    norvix::test::pressTag(*m_form, 1, Qt::RightButton);
    menu = control<QMenu>(*m_form, "tagMenu");
    ASSERT_TRUE(menu);
    // The texts are gathered while the menu is open. Both ordering items must be absent, while
    // deleting and renaming stay on offer.
    QStringList texts;
    for (QAction *a : menu->actions())
        texts.append(a->text());
    menu->close();
    EXPECT_FALSE(texts.contains(u"⊿　タグの表示順を変える"_s));
    EXPECT_FALSE(texts.contains(u"abc タグをファイル名順に表示"_s));
    EXPECT_TRUE(texts.contains(u"/~　削除/名前変換"_s));
}

TEST_F(HousekeepingWindowTest, APageCopiedToTheArchiveOpensAsALevel)
{
    norvix::test::makeFixtureBook(works());
    start();
    auto *archive = control<norvix::app::BarPanel>(*m_form, "archivePanel");
    FileToolWindow *tool = nullptr;
    whenShown(tool, [&tool] {
        EXPECT_EQ(tool->windowTitle(), u"書庫（PACK)へコピー"_s);
        EXPECT_TRUE(tool->archiveButton()->isVisible());
        tool->archiveButton()->click();
    });
    press("toArchivePanel");
    // The copy keeps each file's path below the works folder, so Pics/Apple.JPG stays in a Pics
    // folder inside PACK.
    EXPECT_TRUE(QFileInfo::exists(works() + u"/PACK/01_Apple.html"_s));
    EXPECT_TRUE(QFileInfo::exists(works() + u"/PACK/Pics/Apple.JPG"_s));
    // The panel's count may arrive some time after the copy, so it is awaited for up to ten
    // seconds.
    EXPECT_TRUE(waitFor([&] { return archive->text() == u"書庫4"_s; }, 10000))
        << archive->text().toStdString();
    press("archivePanel");
    // Cleaned because a level's folder may end in a slash, which would spoil the comparison.
    EXPECT_EQ(QDir::cleanPath(m_form->session().levels().topFolder()), works() + u"/PACK"_s);
    EXPECT_EQ(m_form->session().levels().levelCount(), 2);
    press("archivePanel"); // already open: nothing more
    EXPECT_EQ(m_form->session().levels().levelCount(), 2);

    // A page archived from a sub-folder level is counted and shown with the others.
    m_form->session().levels().PopLevel();
    // Loading the level changes neither the tags nor the page shown, so both are refreshed before
    // the panel is pressed to archive the page from Sub.
    ASSERT_TRUE(m_form->session().levels().LoadLevel(works() + u"/Sub"_s, 0, true));
    m_form->session().RebuildTags();
    m_form->session().ShowCurrentPage(true);
    whenShown(tool, [&tool] { tool->archiveButton()->click(); });
    press("toArchivePanel");
    ASSERT_TRUE(QFileInfo::exists(works() + u"/PACK/Sub/page.html"_s));
    EXPECT_TRUE(waitFor([&] { return archive->text() == u"書庫5"_s; }, 10000))
        << archive->text().toStdString();
    press("archivePanel");
    EXPECT_EQ(QDir::cleanPath(m_form->session().levels().topFolder()), works() + u"/PACK"_s);
    // The archived page is listed with its sub-folder, and the five tags match the five on the
    // panel.
    EXPECT_TRUE(m_form->session().levels().top().pages.contains(u"Sub/page.html"_s));
    EXPECT_EQ(tagTexts().size(), 5);
    EXPECT_TRUE(tagTexts().contains(u"下"_s)) << tagTexts().join(u',').toStdString();
}

} // namespace
