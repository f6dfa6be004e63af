// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/mainwindow.h"
#include "app/mainwindowmedia.h"
#include "app/pageauthoring.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "app/uilanguage.h"
#include "app/windowscale.h"
#include "authoring/pageeditorwindow.h"
#include "browser/browser.h"
#include "commands/commandtypes.h"
#include "housekeeping/bookcheckwindow.h"
#include "media/playerwindow.h"
#include "media/recorderwindow.h"
#include "media/testmedia.h"
#include "media/voicenotes.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "navigation/tagtitle.h"
#include "platform/processes.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <tuple>

// The media module linked in, as the program loads it on its first media command.
Q_IMPORT_PLUGIN(MediaPlugin)

using norvix::app::PagePane;
using norvix::test::control;

using namespace Qt::Literals::StringLiterals;
using norvix::app::BarPanel;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::navigation::FitTagText;
using norvix::test::sjisPage;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

// Whether this process has started the engine: its language is fixed from then on.
bool engineStarted = false;

// Fixture for driving a real MainWindow over a temporary folder. A test writes its pages first,
// since start() reads the folder as the window comes up, then calls start(), which also puts
// recorders in place of the desktop's actions, and then works the window by mouse, keys, menus or
// its session. m_form is declared after m_dir, so a window still alive at the end is destroyed
// before its folder is removed.
class MainWindowTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written into a
    // folder that could not be made. TearDown still runs then.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // m_form may be null here: some tests never start a window, and some skip before they do.
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    // The folder has the launcher's base name, Biology for Biology.norvix, which is how the
    // program pairs the two. It does not exist until a test writes a file into it or the program
    // makes it.
    QString works() const { return m_dir.path() + u"/Biology"_s; }
    // A window the main window opened stands over its middle, not at the screen's corner.
    bool standsOverTheMainWindow(const QWidget &window) const
    {
        // The distance is the sum of both offsets, so centres 25 px across and 10 px down apart
        // (35) pass, while 30 and 10 (40) fail.
        const QPoint offset = window.frameGeometry().center() - m_form->frameGeometry().center();
        return m_form->frameGeometry().contains(window.frameGeometry().center()) &&
               offset.manhattanLength() < 40;
    }
    // The name may hold a sub-folder, as "unit/b.htm" does in the book check test. Without a title
    // the tag takes its caption from the file name.
    void page(const QString &name, const QString &title = QString(), const QString &body = {})
    {
        writeFile(works(), name, sjisPage(title, body));
    }

    // Starts the program as Biology.norvix beside the works folder and waits until the
    // first page has loaded.
    void start(const QString &launcher = u"Biology.norvix"_s)
    {
        // Kept as a member because a test compares the title worked out from the launcher with the
        // folder's name.
        m_info = norvix::test::launcherStart(m_dir.path(), launcher);
        // Set before the window is built, because its browsers start the engine. The language test
        // reads this flag and skips itself when the engine is already running.
        engineStarted = true;
        // The new window is built before the assignment destroys an old one, so a test that starts
        // more than once calls m_form.reset() in between.
        m_form = std::make_unique<MainWindow>(m_info);
        // Installed before the window is started, so that nothing it does from then on reaches the
        // real desktop. The handlers record their argument and return true at once, so the program
        // believes that the action succeeded: addresses go to m_opened, programs left running to
        // m_started, programs it waits for to m_waited, and beeps are counted.
        m_form->setDesktop({
            [this](const QUrl &url) {
                m_opened << url;
                return true;
            },
            [this](const norvix::platform::Command &c) {
                m_started.push_back(c);
                return true;
            },
            [this](const norvix::platform::Command &c, const QString &) {
                // Nothing is run, so the wait is over at once and the window goes on as after a
                // program that has ended. The second argument is not recorded.
                m_waited.push_back(c);
                return true;
            },
            [this] { ++m_beeps; },
        });
        // A failed ASSERT returns from start() only, not from the test that called it, which
        // carries on with its next statement.
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    }

    // Three plain pages, the window active with the keyboard on the first tag.
    void startOnThreeTags()
    {
        // The names sort in the order written, so tags 0, 1 and 2 stand for a.htm, b.htm and
        // c.htm, and a.htm is the page shown first.
        for (const QString &name : {u"a.htm"_s, u"b.htm"_s, u"c.htm"_s})
            page(name);
        start();
        activate();
    }

    // hasFocus() is true only for the application's focus widget, and there is none while no
    // window of the program is active. Tests that check the focus therefore need this step first.
    void activate()
    {
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    // Every bar panel lies wholly inside the bar, apart from the others, its caption
    // drawn whole.
    void expectBarReadable() const
    {
        // geometry() is given in the parent's coordinates. The comparisons with the bar's rect and
        // between two panels therefore hold only while the panels are direct children of the bar.
        const QList<BarPanel *> panels =
            control<QWidget>(*m_form, "commandBar")->findChildren<BarPanel *>();
        for (BarPanel *a : panels) {
            SCOPED_TRACE(a->text().toStdString());
            EXPECT_TRUE(control<QWidget>(*m_form, "commandBar")->rect().contains(a->geometry()));
            // fitCaption gets the width left after a margin on either side. If the caption did not
            // fit there, the text it returns would differ from the panel's own.
            EXPECT_EQ(norvix::app::fitCaption(a->font(), a->text(),
                                              a->width() - 2 * BarPanel::captionMargin)
                          .text,
                      a->text());
            // Each pair is compared in both directions, and a panel is left out against itself,
            // since it would always intersect its own geometry.
            for (BarPanel *b : panels)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << b->text().toStdString();
        }
    }

    // Both conditions are needed: the address alone could match while the page is still loading,
    // and a finished load could still be the page before. Callers pass the ending with its slash,
    // so "/b.htm" does not match a file named ab.htm. The result is false when 10 seconds pass
    // without a match.
    bool waitShown(const QString &ending)
    {
        return waitFor(
            [&] {
                return !pageBrowser()->isLoading() && pageBrowser()->LocationURL().endsWith(ending);
            },
            10000);
    }

    // Looked up on each call instead of being kept, because the browser can go before the window
    // does: after a quit from the menu this returns null, which the closing test checks.
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    QMenu *tagMenu() const { return control<QMenu>(*m_form, "tagMenu"); }
    norvix::navigation::TagPane *tags() const
    {
        return control<norvix::navigation::TagPane>(*m_form, "tagPane");
    }
    norvix::navigation::TagButton *tag(int i) const { return tags()->button(i); }
    // The session's index, which is neither the page on screen nor read from the focus. In the
    // keyboard test it is already 2 while a.htm is still shown.
    int current() const { return m_form->session().levels().CurrentIndex(); }
    int tagPaneWidth() const { return control<QWidget>(*m_form, "tagColumn")->width(); }
    int coverPaneWidth() const { return control<QWidget>(*m_form, "coverPane")->width(); }
    void pressTagWidthSwitch()
    {
        QTest::mousePress(control<QWidget>(*m_form, "tagWidthSwitch"), Qt::LeftButton);
        QTest::mouseRelease(control<QWidget>(*m_form, "tagWidthSwitch"), Qt::LeftButton);
    }
    // A divider of the panes dragged by dx, as the user drags it (handle 1: the cover's,
    // 2: the tags').
    void dragDivider(int handle, int dx)
    {
        // A QSplitter has one handle for each pane, and handle 0 is always hidden, so handle 1 is
        // the first one a user can drag. A positive dx moves it to the right, which narrows the
        // tags right of handle 2 and widens the cover left of handle 1.
        QSplitterHandle *h = control<QSplitter>(*m_form, "paneSplitter")->handle(handle);
        const QPoint from = h->rect().center();
        // The global position is worked out again for each event from where the handle stands at
        // that moment, as the handle moves with the drag.
        const auto send = [h](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, h->mapToGlobal(at), button, buttons, {});
            QApplication::sendEvent(h, &event);
        };
        // The two button arguments follow Qt's rules: the button that changed, then those held
        // after the event. A move changes none but must report the left button as held, or the
        // splitter handle ignores it; the release names the left button and leaves none held.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
    }

    QTemporaryDir m_dir;
    norvix::app::StartupInfo m_info;
    std::unique_ptr<MainWindow> m_form;
    QList<QUrl> m_opened;
    std::vector<norvix::platform::Command> m_started;
    std::vector<norvix::platform::Command> m_waited;
    int m_beeps = 0;
};

// The pages have no title, so the captions come from the base names "a" and "b". The first half
// checks the start, the second a change of page by mouse and an index that points past the pages.
TEST_F(MainWindowTest, StartShowsTheWorksFolderAsTagsAndItsFirstPage)
{
    page(u"a.htm"_s);
    page(u"b.htm"_s);
    start();
    EXPECT_EQ(m_info.applicationTitle, u"Biology"_s);
    ASSERT_EQ(tags()->count(), 2);
    EXPECT_EQ(tag(0)->text(), FitTagText(u"a"_s, 20));
    EXPECT_EQ(tag(1)->text(), FitTagText(u"b"_s, 20));
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/Biology/a.htm"_s));
    EXPECT_EQ(m_form->windowTitle(), u"file://"_s + works() + u"/a.htm"_s);
    EXPECT_EQ(QUrl(m_form->session().currentPageURL()).toLocalFile(), works() + u"/a.htm"_s);
    // The current tag stands out.
    EXPECT_EQ(tag(0)->x(), 2 - 4);
    EXPECT_EQ(tag(0)->textColor(), QColor(0, 0, 255));
    EXPECT_EQ(tag(1)->x(), 2);
    EXPECT_EQ(tag(1)->width(), tags()->width() - 4);
    // Together with the x positions this gives the shape of the column. In a pane 120 px wide a
    // plain tag runs from 2 to 118, while the current one starts at -2, is 114 wide and ends at
    // 112, so it sticks out to the left and stops short on the right.
    EXPECT_EQ(tag(0)->width(), tags()->width() - 6);
    // An ordinary start leaves this true. A right press on a tag turns it false, and the tag's
    // caption is then black instead of blue, as the test of the tag menu shows.
    EXPECT_TRUE(m_form->session().counters().fullShow);

    QTest::mousePress(tag(1), Qt::LeftButton);
    ASSERT_TRUE(waitShown(u"/b.htm"_s));
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(tag(1)->textColor(), QColor(0, 0, 255));
    EXPECT_EQ(tag(0)->textColor(), QColor(Qt::black));
    // This book has no MWEX program, so the button is hidden; the notice test has one and expects
    // it shown. isVisibleTo asks about the button's own state, whether or not the window itself is
    // on screen.
    EXPECT_FALSE(control<QToolButton>(*m_form, "microWorldsButton")->isVisibleTo(m_form.get()));

    // Pages were deleted behind the index: the first page is shown instead.
    m_form->session().levels().SetCurrentIndex(5);
    // With two pages the valid indexes are 0 and 1, so 5 falls back to 0. The index is corrected
    // within this call and can be checked at once, while the page itself has to be waited for.
    m_form->session().ShowCurrentPage(true);
    EXPECT_EQ(current(), 0);
    ASSERT_TRUE(waitShown(u"/a.htm"_s));
    EXPECT_EQ(tag(0)->textColor(), QColor(0, 0, 255));
}

// The lower pane's browser is made when first loaded: it then shows under the page at the
// height asked for, and the wait panel still lies over it.
TEST_F(MainWindowTest, LowerPaneMadeOnFirstUseShowsUnderThePage)
{
    page(u"a.htm"_s);
    page(u"b.htm"_s, u"花"_s, u"<P>下の欄</P>"_s);
    start();
    auto *pane = control<PagePane>(*m_form, "pagePane");
    // Made before the load begins, so that the signal cannot be missed however soon it comes.
    QSignalSpy lowerLoaded(pane, &PagePane::lowerPageLoaded);
    // All but the top of the area: the wait panel lies within the lower pane.
    const int height = control<QWidget>(*m_form, "browserArea")->height() - 100;
    pane->setLowerHeight(height);
    pane->loadLower(works() + u"/b.htm"_s);
    ASSERT_TRUE(lowerLoaded.wait(20000));

    Browser *lower = pane->lowerBrowser();
    ASSERT_TRUE(lower->isVisible());
    // The two browsers need not share a parent, so both rectangles are mapped into the window's
    // coordinates before they are compared.
    const QRect pageRect(pageBrowser()->mapTo(m_form.get(), QPoint()), pageBrowser()->size());
    const QRect lowerRect(lower->mapTo(m_form.get(), QPoint()), lower->size());
    EXPECT_EQ(lowerRect.height(), height);
    // QRect::bottom() is top + height - 1, the last row inside. A page from row 30 with 100 rows
    // has its bottom at 129, so a lower pane that touches it without a gap starts at 130.
    EXPECT_EQ(lowerRect.top(), pageRect.bottom() + 1);
    EXPECT_EQ(lowerRect.left(), pageRect.left());
    EXPECT_EQ(lowerRect.width(), pageRect.width());

    // The duration has to be at least 1500 ms for the wait panel to appear at all; a shorter
    // notice would leave nothing to look for over the lower pane.
    control<norvix::app::PagePane>(*m_form, "pagePane")->showNotice(u"お待ちください"_s, 2000);
    auto *wait = control<QWidget>(*m_form, "waitPanel");
    const QPoint centre = wait->mapTo(m_form.get(), wait->rect().center());
    ASSERT_TRUE(lowerRect.contains(centre));
    // childAt returns the topmost visible child at the point. That may be a label inside the wait
    // panel, so a descendant counts as well; if the lower browser were drawn over the panel,
    // neither condition would hold.
    QWidget *top = m_form->childAt(centre);
    EXPECT_TRUE(top == wait || wait->isAncestorOf(top));
}

TEST_F(MainWindowTest, NoticesShowForLongTimesOnly)
{
    // The program is found in any letter case, as links and commands find it.
    writeFile(works(), u"MWEX/MWEX.EXE"_s, "MZ");
    page(u"a.htm"_s);
    start();
    EXPECT_TRUE(control<QToolButton>(*m_form, "microWorldsButton")->isVisibleTo(m_form.get()));
    // The limit is tested from both sides: at 1499 ms the timer runs but no panel shows, at 1500
    // ms the panel and its shadow do. The timer must run in both cases.
    control<norvix::app::PagePane>(*m_form, "pagePane")->showNotice(u"ダウンロード中"_s, 1499);
    EXPECT_FALSE(control<QWidget>(*m_form, "waitPanel")->isVisible());
    EXPECT_TRUE(control<QTimer>(*m_form, "noticeTimer")->isActive());
    control<norvix::app::PagePane>(*m_form, "pagePane")->showNotice(u"ダウンロード中"_s, 1500);
    EXPECT_TRUE(control<QWidget>(*m_form, "waitPanel")->isVisible());
    EXPECT_TRUE(control<QWidget>(*m_form, "waitShadow")->isVisible());
    EXPECT_EQ(control<QLabel>(*m_form, "waitCaption")->text(), u"ダウンロード中"_s);
    // The panel hides by itself when the time is up, so the test only polls. The 5 seconds leave
    // room beyond the 1500 ms asked for.
    QTRY_VERIFY_WITH_TIMEOUT(!control<QWidget>(*m_form, "waitPanel")->isVisible(), 5000);
    EXPECT_FALSE(control<QTimer>(*m_form, "noticeTimer")->isActive());
    // Outside a batch start the timer does not close the window.
    EXPECT_TRUE(m_form->isVisible());
}

// Two starts in one test: the first without any works folder, the second with the folder that the
// first one made, into which a help page is then written.
TEST_F(MainWindowTest, EmptyOrMissingFolderShowsHelp)
{
    // No works folder: it is made and the program's explanation is shown.
    start();
    EXPECT_TRUE(QFileInfo(works()).isDir());
    EXPECT_EQ(tags()->count(), 0);
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/newfolder.html"_s));
    // The help panel's caption turns red while the explanation stands in for a page.
    EXPECT_EQ(control<BarPanel>(*m_form, "helpPanel")->textColor(), QColor(255, 0, 0));
    // The program's own page is titled with the book's name, not its address.
    EXPECT_TRUE(waitFor([&] { return !pageBrowser()->isLoading(); }));
    EXPECT_EQ(m_form->windowTitle(), u"Biology"_s);
    // The window is taken down before the folder changes, so that the help page is found by a
    // fresh start and not by a window already running.
    m_form.reset();

    // A folder of its own help page shows that one.
    writeFile(works(), u"_help.html"_s, sjisPage(u"help"_s));
    start();
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/Biology/_help.html"_s));
}

// Few tags are spread over the column's height, while many keep the smallest pitch of 28 px and
// scroll.
TEST_F(MainWindowTest, PitchFollowsThePageCount)
{
    for (int n : {3, 30}) {
        SCOPED_TRACE(n);
        // The folder is emptied so that the page count is n and nothing from the round before is
        // counted.
        QDir(works()).removeRecursively();
        // The number is padded to two digits, 00.htm to 29.htm, so that the order of the names is
        // the order of the numbers.
        for (int i = 0; i < n; ++i)
            page(u"%1.htm"_s.arg(i, 2, 10, QLatin1Char('0')));
        start();
        const int h = tags()->height();
        // With three pages the height beyond four slots of 28 px is shared among four slots, one
        // more than there are tags. For a height of 600 that is 28 + (600 - 112) / 4 = 150. Thirty
        // tags need 30 * 28 = 840 px and stay at 28.
        const int pitch = n == 3 ? 28 + (h - 4 * 28) / 4 : 28;
        ASSERT_EQ(tags()->count(), n);
        EXPECT_EQ(tags()->pitch(), pitch);
        for (int i : {0, 1, n - 1}) {
            EXPECT_EQ(tag(i)->y(), i * pitch);
            // One pixel of the pitch is left free as the gap to the next tag.
            EXPECT_EQ(tag(i)->height(), pitch - 1);
        }
        // Only the long list may have anything to scroll; a maximum of 0 means that the whole
        // column fits.
        EXPECT_EQ(tags()->verticalScrollBar()->maximum() > 0, n == 30);
        m_form->setWindowTitle(u"終"_s);
        m_form.reset();
    }
}

// A title carries several parts: a leading quoted word chooses a picture, "#" starts a new line in
// the caption, and "?" begins the hint. So "1"Leaves#and roots?Chapter 2 review gives a check
// picture, two lines of caption and a hint. A quote later in the title is plain text, as in the
// fifth page.
TEST_F(MainWindowTest, TitlesGiveCaptionsHintsAndPictures)
{
    // Writing an empty file first makes the works folder. QImage::save makes no folders and would
    // fail without it; it then replaces the empty file with the real picture.
    writeFile(works(), u"leaf.png"_s, QByteArray());
    QImage leaf(16, 12, QImage::Format_RGB32);
    leaf.fill(Qt::green);
    leaf.save(works() + u"/leaf.png"_s);
    page(u"1.htm"_s, u"Leaves?Read first"_s);
    page(u"2.htm"_s, u"\"1\"Leaves#and roots?Chapter 2 review"_s);
    page(u"3.htm"_s, u"\"leaf.png\"葉"_s);
    page(u"4.htm"_s, u"\"ok\"Roots"_s);
    page(u"5.htm"_s, u"Say \"hi"_s);
    start();
    ASSERT_EQ(tags()->count(), 5);
    EXPECT_EQ(tag(0)->text(), FitTagText(u"Leaves"_s, 20));
    EXPECT_EQ(tag(0)->toolTip(), u"Read first"_s);
    EXPECT_TRUE(tag(0)->picture().isNull());
    EXPECT_EQ(tag(1)->text(),
              FitTagText(u"Leaves"_s, 20) + u"\r\n"_s + FitTagText(u"and roots"_s, 20));
    EXPECT_EQ(tag(1)->toolTip(), u"Chapter 2 review"_s);
    // Pixmaps offer no comparison of their contents, so both sides are turned into images. "1"
    // selects the picture for false, and "ok" further down the one for true.
    EXPECT_EQ(tag(1)->picture().toImage(),
              norvix::navigation::TagPane::checkPicture(false).toImage());
    EXPECT_EQ(tag(2)->picture().size(), QSize(16, 12));
    EXPECT_TRUE(tag(2)->toolTip().isEmpty());
    EXPECT_EQ(tag(3)->picture().toImage(),
              norvix::navigation::TagPane::checkPicture(true).toImage());
    // Two null images compare equal, so without this line the check of the fourth tag would also
    // pass if no picture were drawn at all.
    EXPECT_FALSE(norvix::navigation::TagPane::checkPicture(true).isNull());
    EXPECT_TRUE(tag(4)->text().startsWith(u"Say \"hi"_s));
}

TEST_F(MainWindowTest, RightClickShowsThePagePlainlyAndOpensTheMenu)
{
    page(u"a.htm"_s);
    page(u"index2.htm"_s);
    writeFile(works(), u"calc.exe"_s, "MZ");
    start();
    // Separators become "-", so one list comparison covers the items, their order and their
    // grouping. The menu is asked for on each call, so the helper always reads the one belonging
    // to the latest right press.
    const auto menuTexts = [this] {
        QStringList out;
        for (QAction *a : tagMenu()->actions())
            out << (a->isSeparator() ? u"-"_s : a->text());
        return out;
    };

    norvix::test::pressTag(*m_form, 0, Qt::RightButton);
    ASSERT_TRUE(tagMenu());
    EXPECT_TRUE(tagMenu()->isVisible());
    // The right press shows the page without the full treatment, which is why the caption is black
    // here although this is the current tag.
    EXPECT_FALSE(m_form->session().counters().fullShow);
    EXPECT_EQ(tag(0)->textColor(), QColor(Qt::black));
    EXPECT_EQ(menuTexts(), (QStringList{u"！  タグチェックのオン，オフ"_s,
                                        u"-"_s,
                                        u"⊿　タグの表示順を変える"_s,
                                        u"abc タグをファイル名順に表示"_s,
                                        u"-"_s,
                                        u"[ ]  ページの修正"_s,
                                        u"■  ページのソース"_s,
                                        u"/~　削除/名前変換"_s,
                                        u"-"_s,
                                        u"-"_s,
                                        u"calc"_s,
                                        u"-"_s,
                                        u"貼り付け"_s,
                                        u"クラスの記録…"_s,
                                        u"授業配信…"_s,
                                        u"-"_s,
                                        u"✓　教科書の点検"_s,
                                        u"◎　設定"_s,
                                        u"-"_s,
                                        u"×　終了"_s}));
    tagMenu()->close();

    // "◎　設定" opens the settings window over the main window.
    QString settingsTitle;
    // Triggering the item does not return while the settings window is open. The timer is
    // therefore queued first and fires inside that window's own event loop, where it reads the
    // title and closes the window. If no modal window came up, the title would stay empty and the
    // check after the trigger would fail.
    QTimer::singleShot(0, m_form.get(), [&settingsTitle] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            settingsTitle = modal->windowTitle();
            modal->close();
        }
    });
    // Counted from the end, so that the number of tools does not matter: the last three entries
    // are the settings, a separator and the quit item. With the 20 entries above this is index 17.
    tagMenu()->actions().at(tagMenu()->actions().size() - 3)->trigger();
    EXPECT_EQ(settingsTitle, u"設定"_s);

    norvix::test::pressTag(*m_form, 1, Qt::RightButton);
    EXPECT_FALSE(menuTexts().contains(u"⊿　タグの表示順を変える"_s));
    EXPECT_TRUE(menuTexts().contains(u"[ ]  ページの修正"_s));
    tagMenu()->close();

    // A level of web links: only the tools and the quit item.
    norvix::navigation::Level web;
    // The level keeps a folder although its page is a web address. Nothing needs to answer at that
    // address, because only the menu and the window title are checked.
    web.folder = works() + u"/"_s;
    web.pages = QStringList{u"http://127.0.0.1:1/x.htm"_s};
    web.titles = QStringList{u"web"_s};
    m_form->session().levels().PushLevel(web);
    // Pushing a level changes the session's data; the buttons follow with this call, after which
    // tag 0 stands for the web link instead of a.htm.
    m_form->session().RebuildTags();
    norvix::test::pressTag(*m_form, 0, Qt::RightButton);
    EXPECT_EQ(menuTexts(), (QStringList{u"-"_s, u"calc"_s, u"-"_s, u"貼り付け"_s,
                                        u"クラスの記録…"_s, u"授業配信…"_s, u"-"_s,
                                        u"✓　教科書の点検"_s, u"◎　設定"_s, u"-"_s, u"×　終了"_s}));
    EXPECT_EQ(m_form->windowTitle(), u"http://127.0.0.1:1/x.htm"_s);
    tagMenu()->close();
}

// Up, Down, Left and Tab move the focus and the session's index together but leave the page alone.
// Return and Space open the focused tag's page, and Escape goes back to the first page.
TEST_F(MainWindowTest, KeyboardWalksThroughTheTagsAndStopsAtTheEnds)
{
    startOnThreeTags();
    ASSERT_TRUE(tag(0)->hasFocus());

    QTest::keyClick(tag(0), Qt::Key_Up);
    // That nothing happens cannot be polled for, so the test gives a focus change 50 ms to show
    // itself before it checks that there was none.
    QTest::qWait(50);
    EXPECT_TRUE(tag(0)->hasFocus());
    EXPECT_EQ(current(), 0);

    QTest::keyClick(tag(0), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(tag(1)->hasFocus(), 5000);
    EXPECT_EQ(current(), 1);
    QTest::keyClick(tag(1), Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(tag(2)->hasFocus(), 5000);
    EXPECT_EQ(current(), 2);
    // Focus alone does not show the page; Enter does.
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
    // On the last tag Tab must neither wrap round to the first nor carry the focus out of the
    // column.
    QTest::keyClick(tag(2), Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_TRUE(tag(2)->hasFocus());
    QTest::keyClick(tag(2), Qt::Key_Return);
    ASSERT_TRUE(waitShown(u"/c.htm"_s));

    QTest::keyClick(tag(2), Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(tag(1)->hasFocus(), 5000);
    QTest::keyClick(tag(1), Qt::Key_Space);
    ASSERT_TRUE(waitShown(u"/b.htm"_s));
    QTest::keyClick(tag(1), Qt::Key_Escape);
    ASSERT_TRUE(waitShown(u"/a.htm"_s));
    EXPECT_EQ(current(), 0);
}

TEST_F(MainWindowTest, ArchiveCounterAndHistoryButtons)
{
    page(u"a.htm"_s);
    start();
    EXPECT_EQ(control<BarPanel>(*m_form, "archivePanel")->text(), u"書庫0"_s);
    EXPECT_EQ(control<BarPanel>(*m_form, "archivePanel")->textColor(), QColor(0xC0, 0xC0, 0xC0));
    writeFile(m_dir.path(), u"Biology/PACK/a.htm"_s, "x");
    writeFile(m_dir.path(), u"Biology/PACK/b.html"_s, "x");
    // The two files in the PACK sub-folder were written behind the program's back, so the count is
    // refreshed only by showing the page again. It goes from 0, drawn grey, to 2, drawn black.
    m_form->session().ShowCurrentPage(false);
    EXPECT_EQ(control<BarPanel>(*m_form, "archivePanel")->text(), u"書庫2"_s);
    EXPECT_EQ(control<BarPanel>(*m_form, "archivePanel")->textColor(), QColor(Qt::black));

    // Nothing to go back or forward to: a beep and nothing else.
    QTest::mousePress(control<BarPanel>(*m_form, "backPanel"), Qt::LeftButton);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(control<BarPanel>(*m_form, "backPanel")->innerBevel(),
              norvix::app::BarPanel::Bevel::Lowered);
    // The beep comes with the press. The release only raises the bevel again, so after both
    // buttons the count is 2 and not more.
    QTest::mouseRelease(control<BarPanel>(*m_form, "backPanel"), Qt::LeftButton);
    EXPECT_EQ(control<BarPanel>(*m_form, "backPanel")->innerBevel(),
              norvix::app::BarPanel::Bevel::Raised);
    QTest::mousePress(control<BarPanel>(*m_form, "forwardPanel"), Qt::LeftButton);
    QTest::mouseRelease(control<BarPanel>(*m_form, "forwardPanel"), Qt::LeftButton);
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));

    // A page in the lower pane starts its own count of navigations.
    m_form->session().counters().browseDepth = 5;
    // The spy is set up before Navigate, so the completion is caught even if it comes quickly. The
    // depth of 5 set before is just a value other than 0, so that the reset can be seen.
    QSignalSpy lower(control<PagePane>(*m_form, "pagePane")->lowerBrowser(),
                     &Browser::DocumentComplete);
    control<PagePane>(*m_form, "pagePane")->lowerBrowser()->Navigate(works() + u"/a.htm"_s);
    ASSERT_TRUE(lower.wait(20000));
    EXPECT_EQ(m_form->session().counters().browseDepth, 0);
}

// Runs the same start with a cover page named _index.html, with one named _index.htm, and with
// none, because the kind of cover decides the pane's width and the place of its buttons.
TEST_F(MainWindowTest, CoverPaneFollowsTheCoverPage)
{
    struct Case
    {
        // An empty name means that no cover page is written.
        const char *cover; // files to write
        int coverWidth;
        int windowWidth;
    };
    // The window is in each case 930 px wider than its cover pane: 340 + 930 = 1270, 190 + 930 =
    // 1120 and 45 + 930 = 975. A change to one column has to be matched in the other.
    const Case cases[] = {{"_index.html", 340, 1270}, {"_index.htm", 190, 1120}, {"", 45, 975}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cover);
        // Without this the cover page of the round before would still be found, above all in the
        // last case, which needs a folder without one.
        QDir(works()).removeRecursively();
        page(u"a.htm"_s);
        const QString cover = QString::fromLatin1(c.cover);
        if (!cover.isEmpty())
            writeFile(works(), cover, sjisPage(u"cover"_s, u"<p>cover</p>"_s));
        start();
        EXPECT_EQ(control<QWidget>(*m_form, "coverPane")->width(), c.coverWidth);
        EXPECT_EQ(control<QWidget>(*m_form, "tagColumn")->width(), 120);
        // The design's width, as far as the screen holds it.
        EXPECT_EQ(m_form->frameGeometry().width(),
                  qMin(c.windowWidth, m_form->screen()->availableGeometry().width()));
        EXPECT_EQ(control<QWidget>(*m_form, "coverPane")->width(), c.coverWidth);
        EXPECT_EQ(control<QWidget>(*m_form, "tagColumn")->width(), 120);
        // In the narrow pane the record button stands below the home button with a gap of 6 px; in
        // the two wider ones it stands beside it with a gap of 4 px.
        const QToolButton *top = control<QToolButton>(*m_form, "homeButton"),
                          *record = control<QToolButton>(*m_form, "recordButton");
        if (cover.isEmpty()) {
            EXPECT_FALSE(control<Browser>(*m_form, "coverBrowser")->isVisible());
            EXPECT_EQ(record->x(), top->x());
            EXPECT_EQ(record->y(), top->y() + top->height() + 6);
        } else {
            EXPECT_EQ(record->y(), top->y());
            EXPECT_EQ(record->x(), top->x() + top->width() + 4);
            QTRY_VERIFY_WITH_TIMEOUT(
                control<Browser>(*m_form, "coverBrowser")->LocationURL().endsWith(cover), 10000);
            // The cover page has no scroll bars.
            QString overflow;
            // The script's answer comes later through the callback, so each poll starts the script
            // again and then tests the newest answer received so far. The comma makes both steps
            // one condition.
            QTRY_VERIFY_WITH_TIMEOUT(
                (control<Browser>(*m_form, "coverBrowser")
                     ->RunScript(u"getComputedStyle(document.body).overflow"_s, m_form.get(),
                                 [&](const QVariant &v) { overflow = v.toString(); }),
                 overflow == u"hidden"_s),
                10000);
        }
        m_form->setWindowTitle(u"終"_s);
        m_form.reset();
    }
}

// The cover starts loading only once the first page's first frame is on screen: a load
// started beside it would delay that frame.
TEST_F(MainWindowTest, TheCoverLoadsOnceTheFirstPageIsOnScreen)
{
    // The window is built by hand instead of with start(), because the signals have to be
    // connected between making the window and starting it; start() returns only when the first
    // page has loaded.
    page(u"a.htm"_s);
    writeFile(works(), u"_index.html"_s, sjisPage(u"cover"_s, u"<p>cover</p>"_s));
    m_form = std::make_unique<MainWindow>(
        norvix::test::launcherStart(m_dir.path(), u"Biology.norvix"_s));
    m_form->setDesktop(norvix::test::quietDesktop());
    Browser *cover = control<Browser>(*m_form, "coverBrowser");
    // Whether the cover was let load when the page loaded, then when it painted.
    QList<bool> coverAt;
    // The load and the first frame each add one entry, so two entries mean that both moments have
    // passed. The cover must still be hidden at both, and its load is awaited separately at the
    // end.
    QObject::connect(pageBrowser(), &Browser::LoadEnded, m_form.get(),
                     [&] { coverAt << cover->isVisible(); });
    QObject::connect(pageBrowser(), &Browser::FirstFramePainted, m_form.get(),
                     [&] { coverAt << cover->isVisible(); });
    ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
    ASSERT_TRUE(waitFor([&] { return coverAt.size() == 2; }));
    EXPECT_EQ(coverAt, (QList<bool>{false, false}));
    EXPECT_TRUE(waitFor([&] { return cover->LocationURL().endsWith(u"/_index.html"_s); }));
}

TEST_F(MainWindowTest, CommandBarAndSplitters)
{
    page(u"a.htm"_s, u"葉のつくり#葉脈"_s);
    page(u"b.htm"_s, u"Roots"_s);
    start();
    // The design's widths where they fit (B/40 and B/13); where the last panel would be cut
    // off (693 px: 5 × 17 + 11 × 53 + gaps overflow by 9 px) the panels take what their
    // captions need instead. Nothing overlaps, nothing is cut off or elided.
    for (const int bar : {1400, 693, 560}) {
        SCOPED_TRACE(bar);
        // The bar itself is resized, not the window, so the three widths are tested whatever the
        // size of the screen.
        control<QWidget>(*m_form, "commandBar")->resize(bar, 24);
        // Integer division gives 35, 17 and 14 px for the three bars. Where that is less than the
        // zoom panel's caption needs, the caption's need becomes the expected width of the back
        // panel.
        const int small = qMax(bar / 40, control<BarPanel>(*m_form, "zoomPanel")->narrowestWidth());
        EXPECT_EQ(control<BarPanel>(*m_form, "backPanel")->geometry(), QRect(2, 1, small, 22));
        // Only the widest bar is sure to keep the design's share, here 1400 / 13 = 107 px; the
        // narrower ones may give the width their captions need.
        if (bar == 1400) {
            EXPECT_EQ(control<BarPanel>(*m_form, "helpPanel")->width(), bar / 13);
        }
        expectBarReadable();
    }

    // The tag pane dragged to 12 px snaps to 30 and shows one character per line.
    dragDivider(2, tagPaneWidth() - 12);
    // From the starting width of 120 px the drag is 120 - 12 = 108 px to the right, which would
    // leave 12, and the pane takes 30 instead.
    EXPECT_EQ(tagPaneWidth(), 30);
    EXPECT_EQ(control<BarPanel>(*m_form, "tagWidthSwitch")->text(), u"□"_s);
    EXPECT_EQ(control<BarPanel>(*m_form, "tagWidthSwitch")->toolTip(), u"タグを大きく"_s);
    EXPECT_EQ(tag(0)->text(), u"葉\r\n葉"_s);
    EXPECT_EQ(tag(1)->text(), u"R"_s);

    // The switch toggles between the two widths, 30 to 120 and back, and its caption and hint name
    // the way that is open next. The tag captions are fitted again on each change.
    pressTagWidthSwitch();
    EXPECT_EQ(tagPaneWidth(), 120);
    EXPECT_EQ(control<BarPanel>(*m_form, "tagWidthSwitch")->text(), u"｜"_s);
    EXPECT_EQ(control<BarPanel>(*m_form, "tagWidthSwitch")->toolTip(), u"タグを小さく"_s);
    EXPECT_EQ(tag(1)->text(), FitTagText(u"Roots"_s, 20));
    pressTagWidthSwitch();
    EXPECT_EQ(tagPaneWidth(), 30);
    EXPECT_EQ(tag(1)->text(), u"R"_s);

    // For a cover pane 45 px wide dx is 8 - 45 = -37. The 8 px left over are not kept either: the
    // pane ends at 5.
    dragDivider(1, 8 - coverPaneWidth());
    EXPECT_EQ(coverPaneWidth(), 5);
}

TEST_F(MainWindowTest, HomeButtonReloadsOrRestarts)
{
    page(u"a.htm"_s);
    page(u"b.htm"_s);
    start();
    QTest::mousePress(tag(1), Qt::LeftButton);
    ASSERT_TRUE(waitShown(u"/b.htm"_s));
    // Written after the start, and its name sorts before a.htm, so reading the folder again moves
    // the other pages down by one.
    page(u"0.htm"_s, u"new"_s);

    // Right: the folder is read again, the current index kept.
    QTest::mousePress(control<QToolButton>(*m_form, "homeButton"), Qt::RightButton);
    // The index stays 1 but now means a.htm, since the folder reads 0.htm, a.htm, b.htm. The page
    // on screen therefore changes from b.htm to a.htm.
    EXPECT_EQ(tags()->count(), 3);
    EXPECT_EQ(current(), 1);
    ASSERT_TRUE(waitShown(u"/a.htm"_s));

    norvix::navigation::Level extra;
    extra.folder = works() + u"/"_s;
    extra.pages = QStringList{u"b.htm"_s};
    extra.titles = QStringList{u"b"_s};
    // A second level and a listing marked up to date give the left press something to undo: it
    // must drop the level, go back to index 0 and clear the mark.
    m_form->session().levels().PushLevel(extra);
    m_form->session().listing().upToDate = true;
    // Left: only the works folder remains, at its first page.
    QTest::mousePress(control<QToolButton>(*m_form, "homeButton"), Qt::LeftButton);
    EXPECT_EQ(m_form->session().levels().levelCount(), 1);
    EXPECT_EQ(current(), 0);
    EXPECT_FALSE(m_form->session().listing().upToDate);
    ASSERT_TRUE(waitShown(u"/0.htm"_s));
}

TEST_F(MainWindowTest, LinkCommandsAreCancelledOrdinaryLinksFollowed)
{
    page(u"a.htm"_s, u"a"_s, u"<a id=c href=\"$NEXT\">n</a><a id=o href=\"b.htm\">b</a>"_s);
    page(u"b.htm"_s, u"b"_s);
    start();
    std::vector<QString> seen;
    // Connected after start(), so the first address recorded belongs to the click on the command
    // link and not to the load of the first page.
    QObject::connect(pageBrowser(), &Browser::BeforeNavigate2, m_form.get(),
                     [&](norvix::browser::NavigationRequest &r) { seen.push_back(r.address); });
    pageBrowser()->RunScript(u"document.getElementById('c').click()"_s, m_form.get());
    QTRY_VERIFY_WITH_TIMEOUT(!seen.empty(), 10000);
    pageBrowser()->RunScript(u"document.getElementById('o').click()"_s, m_form.get());
    ASSERT_TRUE(waitShown(u"/b.htm"_s));
    EXPECT_TRUE(seen.front().endsWith(u"$NEXT"_s));
}

// Follows three ways out of the window, each ending in a different recorder: a tool the program
// waits for, the folder handed to the desktop, and an editor that is started and left to run.
TEST_F(MainWindowTest, ToolsEditorAndFolderWindow)
{
    page(u"a.htm"_s);
    writeFile(works(), u"tool.exe"_s, "#!/bin/sh\n");
    QFile::setPermissions(works() + u"/tool.exe"_s,
                          QFile::permissions(works() + u"/tool.exe"_s) | QFile::ExeOwner);
    start();
    norvix::test::pressTag(*m_form, 0, Qt::RightButton);
    QAction *tool = nullptr;
    for (QAction *a : tagMenu()->actions())
        if (a->text() == u"tool"_s)
            tool = a;
    // Closing the menu only hides it, so the action found above is still valid and can be
    // triggered afterwards.
    tagMenu()->close();
    ASSERT_TRUE(tool);
    // The page is shown again once the tool has ended. As the recorder returns at once, this can
    // happen very soon after the trigger, so the spy has to exist first.
    QSignalSpy reshown(pageBrowser(), &Browser::DocumentComplete);
    tool->trigger();
    ASSERT_EQ(m_waited.size(), 1u);
    EXPECT_EQ(m_waited[0].program, works() + u"/tool.exe"_s);
    EXPECT_EQ(m_waited[0].arguments, QStringList{u"file://"_s + works() + u"/a.htm"_s});
    EXPECT_TRUE(reshown.wait(20000));

    QTest::mousePress(control<BarPanel>(*m_form, "folderPanel"), Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(works() + u"/"_s));
    // The user may change files in the folder window, so opening it marks the titles as needing to
    // be read again.
    EXPECT_TRUE(m_form->session().levels().titleStale());

    // The variable is split at the space: the first word becomes the program, the rest its
    // arguments, and the page's path is added last. It has to stay set until the menu item has
    // been chosen.
    qputenv("NORVIX_EDITOR", "myeditor --new-window");
    // Set to true by hand, so that the check at the end can see the editor's start clear it.
    m_form->session().listing().upToDate = true;
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 0, u"■  ページのソース"_s));
    qunsetenv("NORVIX_EDITOR");
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].program, u"myeditor"_s);
    EXPECT_EQ(m_started[0].arguments, (QStringList{u"--new-window"_s, works() + u"/a.htm"_s}));
    EXPECT_FALSE(m_form->session().listing().upToDate);
}

TEST_F(MainWindowTest, ClosingAsksUnlessQuitFromTheMenu)
{
    page(u"a.htm"_s);
    start();
    QString asked;
    // close() asks in a message box and does not return until it is answered. The timer is queued
    // beforehand and presses the button from inside the box's event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    // QWidget::close() returns false when the close was refused, here by the answer No. The window
    // and its browser must then be left as they were.
    EXPECT_FALSE(m_form->close());
    EXPECT_EQ(asked, u"Norvixを終了してもいいですか"_s);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_NE(pageBrowser(), nullptr);

    QSignalSpy closed(m_form.get(), &MainWindow::closed);
    // No answer is prepared this time. A question would leave the test waiting in the box, so
    // coming back from this call already shows that none was asked.
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 0, u"×　終了"_s));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_form->isVisible());
    // The browsers went before the window.
    EXPECT_EQ(pageBrowser(), nullptr);
}

} // namespace

namespace {

// The page commands reached from the window: the tag menu's edit item opens the real
// editor, whose "保存" writes the page and refreshes its tag; the check-mark item marks the
// tag; "合体" with nothing checked tells so and writes nothing.
TEST_F(MainWindowTest, TagMenuEditsAndChecksPages)
{
    page(u"a.htm"_s, u"葉"_s, u"<H1>見出し</H1>\n<P>本文</P>"_s);
    page(u"b.htm"_s, u"花"_s);
    start();

    // Registered before the menu item is chosen, because the choice does not return until the
    // editor is done. The word template is needed since the type of editor depends on the generic
    // lambda's parameter.
    norvix::test::whenShown<norvix::authoring::PageEditorWindow>([](auto *editor) {
        editor->template findChild<QLineEdit *>(u"Edit1"_s)->setText(u"葉のつくり"_s);
        editor->onSaveClicked();
    });
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 0, u"[ ]  ページの修正"_s));
    const auto saved = norvix::platform::readTextFile(works() + u"/a.htm"_s);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->text.contains(u"<TITLE>葉のつくり</TITLE>"_s));
    EXPECT_TRUE(saved->text.contains(u"本文"_s));
    // The title on disk and the title in the session are separate copies, and saving must bring
    // both up to date, as the tag is drawn from the session's.
    EXPECT_EQ(m_form->session().levels().top().titles.at(0), u"葉のつくり"_s);

    // A check is stored in the title itself: "!" in quotes is put before the old text, in the
    // place where a title's picture is named.
    ASSERT_TRUE(norvix::test::chooseFromTagMenu(*m_form, 1, u"！  タグチェックのオン，オフ"_s));
    EXPECT_EQ(m_form->session().levels().top().titles.at(1), u"\"!\"花"_s);

    // Takes the check mark off again by replacing the file with an unmarked one and reading the
    // level anew. Otherwise the merge below would find a checked page.
    QFile::remove(works() + u"/b.htm"_s);
    page(u"b.htm"_s, u"花"_s);
    m_form->session().levels().LoadLevel(works(), 0, false);
    const QStringList before = QDir(works()).entryList(QDir::Files);
    // Accepts whichever message box is open, without reading its text. It is queued first because
    // the press on the merge panel does not return while the box is up.
    QTimer::singleShot(0, m_form.get(), [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                box->accept();
    });
    QTest::mousePress(control<BarPanel>(*m_form, "mergePanel"), Qt::LeftButton);
    EXPECT_EQ(QDir(works()).entryList(QDir::Files), before);
}

TEST_F(MainWindowTest, FocusedTagShowsAFrameInTheTagsColours)
{
    startOnThreeTags();
    ASSERT_TRUE(tag(0)->hasFocus());
    // The frame runs 2 px wide just inside the bevel, in the caption's colour.
    const auto frameAt = [](norvix::navigation::TagButton *t) {
        // grab() draws the tag into an image, from which one point is taken on the left side and
        // one at the top, both 3 px in and halfway along, so they hit the frame and stay clear of
        // the corners.
        const QImage image = t->grab().toImage();
        return std::pair{image.pixelColor(3, t->height() / 2), image.pixelColor(t->width() / 2, 3)};
    };
    const QColor blue(0, 0, 255), black(Qt::black);
    EXPECT_EQ(frameAt(tag(0)), std::pair(blue, blue));
    // The second tag has no focus and serves as the sample of a tag without a frame. It must not
    // be black, or the black frame expected further down could not be told from no frame.
    const auto plain = frameAt(tag(1));
    EXPECT_NE(plain.first, black);
    EXPECT_NE(plain.second, black);

    // Walking on: the focused tag is framed, the current page's tag keeps its highlight
    // without the frame, and Enter opens the framed one.
    QTest::keyClick(tag(0), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(tag(1)->hasFocus(), 5000);
    EXPECT_EQ(frameAt(tag(1)), std::pair(black, black));
    // The current tag that has lost the focus must look like the unframed sample at these points,
    // although its blue caption and its shift to the left stay.
    EXPECT_EQ(frameAt(tag(0)), plain);
    EXPECT_EQ(tag(0)->x(), 2 - 4);
    EXPECT_EQ(tag(0)->textColor(), blue);
    QTest::keyClick(tag(1), Qt::Key_Return);
    ASSERT_TRUE(waitShown(u"/b.htm"_s));
    EXPECT_EQ(frameAt(tag(1)), std::pair(blue, blue));
}

TEST_F(MainWindowTest, CaptionsFitHintsShowAndTagsFollowTheWindowSize)
{
    page(u"a.htm"_s, u"葉のつくり?最初に読む"_s);
    page(u"b.htm"_s);
    page(u"c.htm"_s);
    start();
    for (const QSize size : {QSize(1024, 640), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        m_form->resize(size);
        // A resize posts its layout requests to the event queue. They are delivered here, or the
        // geometry read below could still be the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The tags spread over the new height.
        EXPECT_EQ(tags()->pitch(), norvix::navigation::tagPitch(3, tags()->height()));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tag(i)->y(), i * tags()->pitch());
            EXPECT_EQ(tag(i)->height(), tags()->pitch() - 1);
        }
        expectBarReadable();
    }

    // The back button's caption is drawn whole (smaller) instead of "一番…グへ": its
    // pixels match a button showing the same caption in the smaller font.
    QToolButton *back = control<QToolButton>(*m_form, "levelBackButton");
    const QImage drawn = back->grab().toImage();
    // Drawn beside it, so that palette and window state are the same.
    QToolButton reference(back->parentWidget());
    reference.setIcon(back->icon());
    reference.setToolButtonStyle(back->toolButtonStyle());
    reference.setPalette(back->palette());
    reference.setFocusPolicy(back->focusPolicy());
    QFont smaller = back->font();
    // The QFont must have been set in pixels for this: pixelSize() is -1 for a font given in
    // points.
    smaller.setPixelSize(back->font().pixelSize() - 2);
    reference.setFont(smaller);
    reference.setText(back->text());
    reference.resize(back->size());
    // The two buttons share icon, style, palette, size and text, so equal images mean that the
    // original was drawn with the font 2 px smaller and with the whole caption.
    EXPECT_EQ(reference.grab().toImage(), drawn);

    // Hints show when the mouse rests on a control, even with no window active (a bare
    // display, or another program in front).
    QApplication::setActiveWindow(nullptr);
    // One control from each part of the window. The tag's hint is the text after "?" in the first
    // page's title.
    for (QWidget *w :
         std::initializer_list<QWidget *>{back, control<BarPanel>(*m_form, "helpPanel"),
                                          control<QToolButton>(*m_form, "homeButton"),
                                          control<BarPanel>(*m_form, "learnerName"), tag(0)}) {
        SCOPED_TRACE(w->toolTip().toStdString());
        ASSERT_FALSE(w->toolTip().isEmpty());
        QTest::mouseMove(w, QPoint(3, 3));
        QTest::mouseMove(w, QPoint(4, 4));
        // A visible hint is not enough, as the one of the control before may still be fading; the
        // text has to be this control's own.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == w->toolTip(), 5000);
        EXPECT_EQ(QToolTip::text(), w->toolTip());
        QToolTip::hideText();
    }
}

// The window scale is the setting "窓の倍率" (or NORVIX_SCALE); Ctrl + "+" is the page's.
TEST_F(MainWindowTest, WindowScaleIsTheSetting)
{
    namespace ws = norvix::app::windowscale;
    namespace settings = norvix::platform::settings;
    // The variable wins over the setting, so it must be out of the way before the default of 1.0
    // and the saved 1.75 can be seen.
    qunsetenv("NORVIX_SCALE");
    EXPECT_EQ(ws::startScale(), 1.0);
    QString error;
    ASSERT_TRUE(
        settings::SettingsFile().save({{settings::Key::WindowScale, u"1.75"_s}}, false, &error))
        << error.toStdString();
    EXPECT_EQ(ws::startScale(), 1.75);
    // A factor once remembered for a textbook would keep it from following the setting.
    ASSERT_TRUE(ws::rememberText(u"scale"_s, works(), u"2"_s, &error)) << error.toStdString();
    EXPECT_EQ(ws::startScale(), 1.75);
    qputenv("NORVIX_SCALE", "2.5");
    EXPECT_EQ(ws::startScale(), 2.5);
    // A setting out of range or unreadable is no setting.
    for (const char *bad : {"0.5", "4", "abc", "nan", ""}) {
        qputenv("NORVIX_SCALE", bad);
        // The expected value is the saved 1.75 and not 1.0: an unusable variable is passed over as
        // if it were not set, and the setting still counts.
        EXPECT_EQ(ws::startScale(), 1.75) << bad;
    }
    // The variable would stay set for the tests that follow in this process, so it is removed, and
    // the setting is saved with no value.
    qunsetenv("NORVIX_SCALE");
    ASSERT_TRUE(
        settings::SettingsFile().save({{settings::Key::WindowScale, QString()}}, false, &error));
}

// The text the page shows, once it shows any. The answers may come after the wait has
// ended, so they go into storage that outlives it.
QString shownText(Browser *browser)
{
    auto text = std::make_shared<QString>();
    waitFor(
        [&] {
            // The text arrives by callback while waitFor lets events run, so each poll asks again
            // and tests the answers received so far. If the page stays blank for 10 seconds, the
            // blank text is returned and the caller's comparison fails.
            browser->page()->toPlainText([text](const QString &t) { *text = t; });
            return !text->trimmed().isEmpty();
        },
        10000);
    return *text;
}

TEST_F(MainWindowTest, QtDialogsAndEnginePagesSpeakJapanese)
{
    // Whatever the desktop's language (the tests run under LANG=C).
    if (engineStarted)
        GTEST_SKIP() << "the engine started earlier in this process; ctest runs each test alone";
    // Marked from here on, because this test starts the engine without going through start().
    engineStarted = true;
    norvix::browser::Browser::prepareEngineLanguage("ja");
    // Installed before the message box is built, since the box takes the texts of its standard
    // buttons when they are made.
    QTranslator *translator = norvix::app::uilanguage::installTranslations(*qApp);
    ASSERT_TRUE(translator) << "qt6-translations-l10n is missing";
    norvix::browser::Browser::setEngineLanguage(u"ja"_s);
    {
        QMessageBox box(QMessageBox::Question, u"Norvix"_s, u"?"_s,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"キャンセル"_s);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"はい(&Y)"_s);
    }

    // The engine's error page for a server that is not there.
    auto browser = std::make_unique<Browser>();
    browser->resize(600, 400);
    browser->show();
    QSignalSpy finished(browser->page(), &QWebEnginePage::loadFinished);
    // The test counts on nothing listening on this local port. loadFinished is also sent for a
    // load that fails, so the spy still fires.
    browser->Navigate(QUrl(u"http://127.0.0.1:9/"_s));
    ASSERT_TRUE(finished.wait(20000));
    const QString text = shownText(browser.get());
    // Both are checked: the English wording must be gone and the Japanese one present, so that an
    // empty page cannot pass.
    EXPECT_FALSE(text.contains(u"This site can"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"このサイトにアクセスできません"_s)) << text.toStdString();
    // The browser goes first, then the translator is taken out of the application before it is
    // deleted.
    browser.reset();
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST_F(MainWindowTest, AHistoryPageOnScreenShowsTheNewLearnersRecord)
{
    writeFile(works(), u"history/Norvix.txt"_s, "sNAME=\"Norvix\"\r\n");
    writeFile(works(), u"history/A1.txt"_s, "sNAME=\"A1\"\r\n");
    page(u"09_history.html"_s, u"記録"_s,
         u"<SCRIPT SRC=\"history/Norvix.txt\"></SCRIPT>\n<P id=\"who\">-</P>\n"
         "<SCRIPT>document.getElementById('who').textContent = sNAME;</SCRIPT>"_s);
    start();
    const auto shownName = [this] { return shownText(pageBrowser()).trimmed(); };
    EXPECT_EQ(shownName(), u"Norvix"_s);
    QSignalSpy reloaded(pageBrowser(), &Browser::DocumentComplete);
    QString error;
    // The page was written with a script address naming Norvix.txt. If it shows A1 after the
    // reload, the program has supplied the new learner's record in its place.
    ASSERT_TRUE(m_form->session().commands().RunCommand(u"HIS A1"_s, &error))
        << error.toStdString();
    ASSERT_TRUE(reloaded.wait(20000));
    EXPECT_EQ(shownName(), u"A1"_s);
    EXPECT_EQ(control<BarPanel>(*m_form, "learnerName")->text(), u"A1"_s);
}

// The checker from the tag menu: a click on a problem in a sub-folder shows that page.
TEST_F(MainWindowTest, BookCheckFromTheTagMenuShowsAProblemsPage)
{
    page(u"a.htm"_s, u"A"_s);
    page(u"unit/b.htm"_s, u"B"_s, u"<img src=\"gone.png\">"_s);
    start();
    norvix::test::pressTag(*m_form, 0, Qt::RightButton);
    ASSERT_TRUE(tagMenu());
    QAction *item = nullptr;
    for (QAction *a : tagMenu()->actions())
        if (a->text() == u"✓　教科書の点検"_s)
            item = a;
    ASSERT_TRUE(item);
    // The action outlives the closed menu, so it can be triggered once the menu is out of the way.
    tagMenu()->close();
    item->trigger();
    auto *checker = m_form->findChild<norvix::housekeeping::BookCheckWindow *>();
    ASSERT_TRUE(checker);
    QSignalSpy checked(checker, &norvix::housekeeping::BookCheckWindow::checked);
    EXPECT_TRUE(checker->isVisible());
    EXPECT_TRUE(standsOverTheMainWindow(*checker));
    EXPECT_EQ(checker->windowTitle(), u"教科書の点検"_s);
    // wait() only notices signals that come after it is called. The check may already have
    // finished during the lines above, so the list is looked at first and the wait is entered only
    // while it is empty.
    while (checked.isEmpty())
        ASSERT_TRUE(checked.wait(10000));
    QTreeWidget *tree = checker->problemTree();
    // The tree has two levels: one group for the kind of problem, and under it the page with the
    // missing picture. A click on the group would not name a page, so the child is taken.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *entry = tree->topLevelItem(0)->child(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(0), u"unit/b.htm"_s);
    QSignalSpy loaded(pageBrowser(), &Browser::DocumentComplete);
    // Items are not widgets, so the click goes to the viewport, at the middle of the rectangle the
    // item takes up there.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(QUrl(m_form->session().currentPageURL()).toLocalFile(), works() + u"/unit/b.htm"_s);
    // The page lies in a sub-folder, so the session moves to that folder as well, not only to the
    // page.
    EXPECT_EQ(m_form->session().levels().topFolder(), works() + u"/unit/"_s);
    checker->close();
}

// The class's records from the learner panel's menu.
TEST_F(MainWindowTest, ClassRecordsFromTheLearnerPanelsMenu)
{
    page(u"a.htm"_s);
    // The file's base name is the learner's name and its line sets one value. The table is
    // expected to show them as the first two cells of row 0.
    writeFile(
        works(), u"history/花子.txt"_s,
        norvix::platform::encodeText(u"sDAT[1]=2\r\n"_s, norvix::platform::TextEncoding::ShiftJis));
    start();
    auto *item = m_form->findChild<QAction *>(u"classRecordsAction"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), u"クラスの記録…"_s);
    item->trigger();
    QWidget *window = nullptr;
    // The window is found by its title. isWindow() leaves out embedded widgets.
    for (QWidget *w : m_form->findChildren<QWidget *>())
        if (w->isWindow() && w->windowTitle() == u"クラスの記録"_s)
            window = w;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(standsOverTheMainWindow(*window));
    auto *table = window->findChild<QTableView *>(u"recordTable"_s);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), u"花子"_s);
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), u"2"_s);
    window->close();
}

} // namespace

TEST_F(MainWindowTest, CoverButtonsRecordPlayAndDeleteTheShownPagesVoiceNote)
{
    QTemporaryDir home;
    // Comes before the window is started, so that deleting the recording moves it into a trash
    // folder below home, where the test can look for it, and not into the user's own.
    norvix::test::isolateUserFolders(home);
    page(u"01_my page.htm"_s);
    page(u"03_intro.htm"_s);
    page(u"05_intro.htm"_s);
    // The outside recorder "records" a tone into the file it is given.
    const QString tone = m_dir.filePath(u"tone.wav"_s);
    norvix::test::writeToneWav(tone);
    // Stands in for a recorder: it copies the tone to the path it gets as its first argument, so
    // the recording can be compared byte for byte. It needs the execute permission set below.
    const QString script = writeFile(m_dir.path(), u"rec.sh"_s,
                                     "#!/bin/sh\ncp \"" + QFile::encodeName(tone) + "\" \"$1\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("NORVIX_RECORDER", QFile::encodeName(script));
    start();
    auto *play = control<QToolButton>(*m_form, "playButton");
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->toolTip(), u"録音した音の再生"_s);

    // The name comes from the page shown, "%20" decoded.
    QTest::mouseClick(control<QToolButton>(*m_form, "recordButton"), Qt::LeftButton);
    // Not before this point: the program reads the variable when the record button is clicked.
    qunsetenv("NORVIX_RECORDER");
    // The leading number and underscore are dropped from the page's name: "01_my page.htm" gives
    // "my page.wav".
    const QString recording = works() + u"/my page.wav"_s;
    EXPECT_EQ(norvix::test::readBytes(recording), norvix::test::readBytes(tone));
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(play->toolTip(), u"左：再生／右：消去"_s);

    // Playing needs a sound server. Without one only this part is left out, and the deletion below
    // is still tested.
    if (norvix::test::soundServerAnswers()) {
        QTest::mouseClick(play, Qt::LeftButton);
        QMediaPlayer *player = control<QMediaPlayer>(*m_form, "voiceNotePlayer");
        ASSERT_TRUE(player);
        EXPECT_EQ(player->source(), QUrl::fromLocalFile(recording));
        ASSERT_TRUE(waitFor([&] { return player->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    }

    QString question;
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QTest::mouseClick(play, Qt::RightButton);
    EXPECT_EQ(question, recording + u"を削除してもいいですか"_s);
    EXPECT_FALSE(QFileInfo::exists(recording));
    // The recording is moved to the trash, so a wrong Yes can be undone from there.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(u"data/Trash/files/my page.wav"_s)));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->toolTip(), u"録音した音の再生"_s);

    // Two pages that share a recording name say so, naming both, before recording.
    m_form->session().levels().SetCurrentIndex(1);
    // 03_intro.htm and 05_intro.htm both give intro.wav once their numbers are dropped. The answer
    // No must leave the folder without that file.
    m_form->session().ShowCurrentPage(true);
    ASSERT_TRUE(waitShown(u"/03_intro.htm"_s));
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(control<QToolButton>(*m_form, "recordButton"), Qt::LeftButton);
    EXPECT_TRUE(question.contains(u"03_intro.htm"_s) && question.contains(u"05_intro.htm"_s) &&
                question.contains(u"intro.wav"_s))
        << question.toStdString();
    EXPECT_FALSE(QFileInfo::exists(works() + u"/intro.wav"_s));
}

TEST_F(MainWindowTest, TheRecordButtonRecordsASecondThatThePlayButtonPlays)
{
    if (!norvix::test::soundServerAnswers())
        GTEST_SKIP() << "No sound server with an input and an output answers; "
                        "./dev.sh test starts a private one.";
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    page(u"02_leaf.htm"_s);
    start();
    norvix::test::whenShown<norvix::media::RecorderWindow>([](norvix::media::RecorderWindow *w) {
        // Connected before the record button is pressed, so no report of the time is missed. At
        // the first report of 1000 ms or more the keep button ends the recording.
        QObject::connect(w, &norvix::media::RecorderWindow::elapsedChanged, w, [w](qint64 ms) {
            if (ms >= 1000)
                control<QPushButton>(*w, "keepButton")->click();
        });
        control<QPushButton>(*w, "recordButton")->click();
    });
    // Returns only when the recorder window is done, so the file and the play button can be
    // checked straight after it.
    QTest::mouseClick(control<QToolButton>(*m_form, "recordButton"), Qt::LeftButton);
    auto *play = control<QToolButton>(*m_form, "playButton");
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(QDir(works()).entryList({u"*.wav"_s}), QStringList{u"leaf.wav"_s});

    QTest::mouseClick(play, Qt::LeftButton);
    QMediaPlayer *player = control<QMediaPlayer>(*m_form, "voiceNotePlayer");
    ASSERT_TRUE(player);
    ASSERT_TRUE(waitFor([&] { return player->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    // The limit is 900 ms and not 1000, which allows for a little sound lost at either end.
    EXPECT_GE(player->duration(), 900);
}

TEST_F(MainWindowTest, VideoLinksPlayInThePlayerWindowUntilAPageIsShown)
{
    page(u"a.htm"_s, u"a"_s, u"<a id=v href=\"clip.avi\">v</a>"_s);
    page(u"b.htm"_s, u"b"_s);
    if (!norvix::test::writeNumberedVideo(works() + u"/clip.avi"_s))
        GTEST_SKIP() << "gst-launch-1.0 (gstreamer1.0-tools) is needed to make the video";
    start();
    pageBrowser()->RunScript(u"document.getElementById('v').click()"_s, m_form.get());
    // There may be no player window until the link is followed, so each poll searches for it again
    // and accepts that none is found yet.
    ASSERT_TRUE(waitFor([&] {
        const auto *player = m_form->findChild<norvix::media::PlayerWindow *>();
        return player && player->isVisible();
    }));
    norvix::media::PlayerWindow *player = m_form->findChild<norvix::media::PlayerWindow *>();
    EXPECT_EQ(player->windowTitle(), u"clip.avi"_s);
    EXPECT_EQ(player->player()->source(), QUrl::fromLocalFile(works() + u"/clip.avi"_s));
    EXPECT_EQ(player->geometry().size(), QSize(320, 294));
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));

    // Showing another page through the session must stop the film and hide its window within the
    // call, so nothing is waited for. The window is hidden and not destroyed, which keeps the
    // pointer usable.
    m_form->session().levels().SetCurrentIndex(1);
    m_form->session().ShowCurrentPage(true);
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(player->player()->playbackState(), QMediaPlayer::StoppedState);
}

// A player closed with its × or with Esc opens again from the same link, and the page
// behind it stays drawn while it plays.
TEST_F(MainWindowTest, AClosedPlayerOpensAgainFromTheSameLink)
{
    page(u"a.htm"_s, u"a"_s,
         u"<div style=\"background:#00ff00;height:400px\"><a id=v href=\"clip.avi\">v</a></div>"_s);
    if (!norvix::test::writeNumberedVideo(works() + u"/clip.avi"_s))
        GTEST_SKIP() << "gst-launch-1.0 (gstreamer1.0-tools) is needed to make the video";
    start();
    // The point (20, 20) lies beyond a browser's usual 8 px page margin and inside the 400 px high
    // green block. If the page behind the player were not drawn, another colour would be found
    // there.
    const auto pageIsGreen = [&] {
        const QImage shown = pageBrowser()->grab().toImage();
        return !shown.isNull() && shown.pixelColor(20, 20) == QColor(0, 255, 0);
    };
    ASSERT_TRUE(waitFor(pageIsGreen));
    const auto playerShown = [&] {
        const auto *player = m_form->findChild<norvix::media::PlayerWindow *>();
        return player && player->isVisible();
    };
    // Each round opens the player from the link and closes it in one way. The second round thus
    // also proves the reopening after a plain close, and the click after the loop proves it after
    // Esc.
    for (const char *how : {"close", "escape"}) {
        pageBrowser()->RunScript(u"document.getElementById('v').click()"_s, m_form.get());
        ASSERT_TRUE(waitFor(playerShown)) << "before " << how;
        norvix::media::PlayerWindow *player = m_form->findChild<norvix::media::PlayerWindow *>();
        EXPECT_TRUE(waitFor(pageIsGreen)) << "the page behind the player, before " << how;
        if (std::string(how) == "close") {
            player->close();
        } else {
            // Made active first, so that Esc meets the player as it would for a user who has it in
            // front.
            player->activateWindow();
            QTest::keyClick(player, Qt::Key_Escape);
        }
        EXPECT_TRUE(waitFor([&] { return !player->isVisible(); })) << how;
    }
    pageBrowser()->RunScript(u"document.getElementById('v').click()"_s, m_form.get());
    EXPECT_TRUE(waitFor(playerShown)) << "after Esc";
}
