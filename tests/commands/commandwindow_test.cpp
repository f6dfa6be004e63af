// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "commands/learnerrecord.h"
#include "loopbackserver.h"
#include "navigation/tagpane.h"
#include "search/searchwindow.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/modalsteps.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

using norvix::app::PagePane;
using norvix::test::control;

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::test::waitFor;

namespace {

// Runs the link commands in the real main window with real web pages. A test writes its pages,
// calls start(), then clicks links or sets location.href to a "$" address; the window turns that
// into commands, and the test reads the outcome from the session, the panes and the loaded
// addresses. Pages that replace the standard ones must be written before start(). Page loads and
// scripts finish later, so each step waits for its effect before the next one, and loaded() uses
// up the loads recorded so far.
QString page(const QString &title, const QString &body)
{
    // Both values go in with one arg() call, so a "%1" inside the title or the body is not taken
    // for a placeholder.
    return u"<html><head><title>%1</title></head><body>%2</body></html>"_s.arg(title, body);
}

// Enough text that a page scrolls, with a feedback paragraph at its end.
QString quizBody(const QString &extra)
{
    // The link holds two commands: "+1" raises the score, then "_【○】" looks up the feedback
    // paragraph below.
    QString body = u"<p><a id=\"right\" href=\"$+1,$_【○】\">正解</a></p>"_s;
    for (int i = 0; i < 60; ++i)
        body += u"<p>行 %1</p>"_s.arg(i);
    return body + u"<p>【○】よくできました <a id=\"on\" href=\"$NEXT\">次へ進む</a></p>"_s + extra;
}

// The main window on a works folder "book" with the pages a.htm, b.htm and c.htm.
class CommandWindowTest : public ::testing::Test
{
protected:
    // Writes the pages but does not open the window, so a test can still replace them. The window
    // lists them by file name, which makes a.htm index 0, b.htm index 1 and c.htm index 2.
    void SetUp() override
    {
        works = dir.path() + u"/book"_s;
        write(u"a.htm"_s, page(u"A"_s, u"<a id=\"next\" href=\"$NEXT\">次へ</a>"_s));
        write(u"b.htm"_s, page(u"B"_s, u"<p>b</p>"_s));
        write(u"c.htm"_s, page(u"C"_s, u"<p>c</p>"_s));
    }

    void TearDown() override
    {
        // The browsers go while the event loop still runs.
        form.reset();
        // Works off events that were queued while the window was destroyed, before the next test
        // builds its own.
        QCoreApplication::processEvents();
    }

    void write(const QString &name, const QString &html)
    {
        norvix::test::writeSjis(works, name, html);
    }

    void start()
    {
        form =
            std::make_unique<MainWindow>(norvix::test::launcherStart(dir.path(), u"book.norvix"_s));
        // The spies are attached between building the window and starting it; attached after
        // form->start() they could miss the first load.
        pageLoads = std::make_unique<QSignalSpy>(pageBrowser(), &Browser::DocumentComplete);
        lowerLoads = std::make_unique<QSignalSpy>(lowerBrowser(), &Browser::DocumentComplete);
        form->start();
    }

    // Waits until the page pane has finished loading a document whose address ends so.
    bool loaded(const QString &end)
    {
        // Looks through all recorded loads and not just the last, so pages passed on the way, such
        // as a link page, do not disturb the wait.
        const bool ok = waitFor([&] {
            for (const QList<QVariant> &args : std::as_const(*pageLoads)) {
                if (args.at(0).toString().endsWith(end))
                    return true;
            }
            return false;
        });
        // On a timeout the addresses that did arrive are reported, which shows where the
        // navigation went instead.
        if (!ok)
            for (const QList<QVariant> &args : std::as_const(*pageLoads))
                ADD_FAILURE() << "loaded " << args.at(0).toString().toStdString();
        // Without this a later wait for the same page would succeed at once on the old entry. It
        // also drops other loads recorded up to now.
        pageLoads->clear();
        return ok;
    }

    // Returns without waiting for the script, so the caller has to wait for the effect.
    void run(Browser *browser, const QString &script) { browser->RunScript(script, form.get()); }

    QVariant evaluate(Browser *browser, const QString &script)
    {
        // Stays invalid when no result arrives; the test is then marked failed, but the caller
        // goes on with an empty value.
        QVariant result;
        if (!norvix::test::runScriptAndWait(browser, script, form.get(), &result))
            ADD_FAILURE() << "no script result";
        return result;
    }

    bool noticeShown(const QString &part)
    {
        return waitFor([&] { return norvix::test::shownMessage(*form).contains(part); });
    }

    QTemporaryDir dir;
    QString works;
    // Looks the control up in the window on each call, so it must not be used before start() has
    // built the form.
    Browser *pageBrowser() const { return control<Browser>(*form, "pageBrowser"); }
    Browser *lowerBrowser() const { return control<PagePane>(*form, "pagePane")->lowerBrowser(); }
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<QSignalSpy> pageLoads;
    std::unique_ptr<QSignalSpy> lowerLoads;
};

} // namespace

TEST_F(CommandWindowTest, ALinkOrAScriptWithNextShowsTheNextPage)
{
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    // A real click on the link.
    const QVariantList at =
        evaluate(pageBrowser(), u"(function () { var r = document.getElementById('next')"
                                u".getBoundingClientRect(); return [r.left + r.width / 2,"
                                u" r.top + r.height / 2]; })()"_s)
            .toList();
    // The script returns the centre of the link as [x, y]; anything else means it found no link,
    // and the indexing below would fail.
    ASSERT_EQ(at.size(), 2);
    // The web view draws and takes input in an inner widget, its focus proxy; mouse events sent to
    // the view itself would not reach the page.
    QWidget *surface = pageBrowser()->view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(loaded(u"/b.htm"_s));
    EXPECT_EQ(form->session().levels().CurrentIndex(), 1);
    run(pageBrowser(), u"location.href = '$NEXT'"_s);
    ASSERT_TRUE(loaded(u"/c.htm"_s));
    EXPECT_EQ(form->session().levels().CurrentIndex(), 2);
    // The "$" address is consumed as a command and does not become the address of the page.
    EXPECT_FALSE(pageBrowser()->LocationURL().contains(u'$'));
    // With a single level there is no level above to return to, so the button offers the first tag
    // instead.
    EXPECT_EQ(control<QToolButton>(*form, "levelBackButton")->text(), u"一番上のタグへ"_s);
}

TEST_F(CommandWindowTest, QuizPagesGetTheirLowerCopyAndLoseTheirScrollBars)
{
    write(u"a.htm"_s, page(u"Quiz"_s, quizBody(QString())));
    // The same quiz with the word SCROLL added: this page is expected to keep its scroll bars,
    // checked at the end.
    write(u"b.htm"_s, page(u"Quiz"_s, quizBody(u"<p>SCROLL</p>"_s)));
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    ASSERT_TRUE(waitFor([&] { return !lowerLoads->isEmpty(); }));
    EXPECT_TRUE(lowerLoads->takeFirst().at(0).toString().endsWith(u"/a.htm"_s));
    EXPECT_TRUE(form->session().counters().scrollHidden);
    // The style reaches the page by script some time after the load, so it is polled and not read
    // once.
    EXPECT_TRUE(waitFor([&] {
        return evaluate(pageBrowser(), u"getComputedStyle(document.body).overflow"_s).toString() ==
               u"hidden"_s;
    }));

    // The right answer: the score rises and the lower pane opens on the feedback.
    run(pageBrowser(), u"document.getElementById('right').click()"_s);
    // The lower pane has height 0 until a search opens it.
    ASSERT_TRUE(waitFor([&] { return lowerBrowser()->height() > 0; }));
    EXPECT_EQ(form->session().counters().pageScore, 1);
    // Three tenths of the pane, multiplied before dividing: a height of 505 gives 1515 / 10 = 151,
    // while 3 * (505 / 10) would give 150.
    EXPECT_EQ(lowerBrowser()->height(), 3 * control<QWidget>(*form, "pagePane")->height() / 10);
    // The search leaves its hit selected, so the selection tells that the feedback was found in
    // the lower copy.
    EXPECT_TRUE(waitFor([&] {
        return evaluate(lowerBrowser(), u"String(window.getSelection())"_s).toString() ==
               u"【○】"_s;
    }));

    // The feedback's own link, in the lower pane, moves the page pane on.
    lowerLoads->clear();
    run(lowerBrowser(), u"document.getElementById('on').click()"_s);
    ASSERT_TRUE(loaded(u"/b.htm"_s));
    EXPECT_EQ(form->session().levels().CurrentIndex(), 1);
    // The new quiz page gets its own lower copy; the list was cleared before the click, so this
    // entry is not the old one.
    ASSERT_TRUE(waitFor([&] { return !lowerLoads->isEmpty(); }));
    EXPECT_FALSE(form->session().counters().scrollHidden);
    EXPECT_NE(evaluate(pageBrowser(), u"getComputedStyle(document.body).overflow"_s), u"hidden"_s);
}

TEST_F(CommandWindowTest, ALinkPageWithThreeLinksBecomesALevel)
{
    // The title has parts after "#" and "?"; the back button below is expected to show just the
    // "C" in front of them.
    write(u"c.htm"_s, page(u"C#two?hint"_s, u"<p>c</p>"_s));
    write(u"b.htm"_s,
          page(u"Links"_s,
               u"<p>【リンク】</p><a href=\"linked/x.htm\">エックス</a>"
               u"<a href=\"linked/y.htm\">ワイ</a><a href=\"linked/z.htm\">ゼット</a>"_s));
    for (const QString &name : {u"x"_s, u"y"_s, u"z"_s})
        write(u"linked/"_s + name + u".htm"_s, page(name, u"<p>linked</p>"_s));
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    run(pageBrowser(), u"location.href = '$NEXT'"_s);
    // NEXT leads to b.htm, but its links open as a new level at once, so the page to wait for is
    // the first link's.
    ASSERT_TRUE(loaded(u"/linked/x.htm"_s));
    ASSERT_EQ(form->session().levels().levelCount(), 2);
    // One tag for each link, labelled with the link texts and not with the titles of the linked
    // pages.
    EXPECT_EQ(control<norvix::navigation::TagPane>(*form, "tagPane")->count(), 3);
    EXPECT_EQ(form->session().levels().top().titles,
              (QStringList{u"エックス"_s, u"ワイ"_s, u"ゼット"_s}));
    // The way back leads to the page after the link page.
    EXPECT_EQ(control<QToolButton>(*form, "levelBackButton")->text(), u"C"_s);
    EXPECT_EQ(control<QToolButton>(*form, "levelBackButton")->toolTip(), u"[階層1] に戻る"_s);

    run(pageBrowser(), u"location.href = '$RETURN'"_s);
    ASSERT_TRUE(loaded(u"/c.htm"_s)) << "the level above resumes after the link page";
    EXPECT_EQ(form->session().levels().levelCount(), 1);
}

TEST_F(CommandWindowTest, ALinkPageWithOneDirLinkEntersTheFolder)
{
    // The single link is a command and not a page, so it is carried out instead of becoming a
    // level with one tag.
    write(u"b.htm"_s, page(u"Go"_s, u"<p>【リンク】</p><a href=\"$DIR sub\">sub</a>"_s));
    write(u"sub/s1.htm"_s, page(u"S1"_s, u"<p>s1</p>"_s));
    write(u"sub/s2.htm"_s, page(u"S2"_s, u"<p>s2</p>"_s));
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    run(pageBrowser(), u"location.href = '$NEXT'"_s);
    ASSERT_TRUE(loaded(u"/sub/s1.htm"_s));
    EXPECT_EQ(form->session().levels().levelCount(), 2);
    // Inside the folder TOP leaves the level and goes on in the one above, after b.htm.
    run(pageBrowser(), u"location.href = '$TOP'"_s);
    ASSERT_TRUE(loaded(u"/c.htm"_s)) << "leaving returns past the link page";
}

TEST_F(CommandWindowTest, AWebPageMayMoveButNotRunProgramsOrRecords)
{
    // The page must come from a server: an http address makes it a web page, while the book's own
    // pages are local files.
    norvix::test::LoopbackServer server;
    ASSERT_TRUE(server.start());
    server.addPage(u"/p.html"_s, page(u"web"_s, u"<p>web</p>"_s).toUtf8());
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    // The record commands write the book's files themselves: their entries show what ran.
    const auto recorded = [&](const QByteArray &entry) {
        // The file is opened anew on every call; until the command has created it, open() fails
        // and the answer is false, so this can be polled.
        QFile file(works + u"/f.txt"_s);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(entry);
    };

    // A local page may.
    run(pageBrowser(), u"location.href = '$JS f.txt k=1'"_s);
    // This also shows that the JS command works here, so the missing k=2 further down comes from
    // the page's origin.
    ASSERT_TRUE(waitFor([&] { return recorded("k=1"); }));

    pageBrowser()->Navigate(server.address(u"/p.html"_s));
    ASSERT_TRUE(loaded(u"/p.html"_s));
    run(pageBrowser(), u"location.href = '$JS f.txt k=2'"_s);
    EXPECT_TRUE(noticeShown(u"JS f.txt k=2"_s));
    run(pageBrowser(), u"location.href = '$tool.exe'"_s);
    EXPECT_TRUE(noticeShown(u"tool.exe"_s));
    // Moving on stays allowed from the same web page that was refused twice.
    run(pageBrowser(), u"location.href = '$NEXT'"_s);
    ASSERT_TRUE(loaded(u"/b.htm"_s));
    // Checked after b.htm has loaded, so a wrongly started command would have had time to write.
    EXPECT_FALSE(recorded("k=2"));
}

// "../" after a command's first word would make the engine drop that command: the chain
// runs as the page wrote it, or, built by script out of sight, not at all.
TEST_F(CommandWindowTest, ChainsWithDotDotRunAsWrittenOrNotAtAll)
{
    // The first two addresses stand in the page as written, while made() joins its address from
    // two strings, so the full command is nowhere in the source.
    write(u"a.htm"_s,
          page(u"A"_s, u"<a id=his href=\"$HIS ../../escape,$HISJS a=1\">h</a><script>"
                       "function js() { location.href = '$JS ../../../tmp/x.txt y=1'; }"
                       "function made() { location.href = '$HIS ../../' + 'made,$HISJS b=1'; }"
                       "</script>"_s));
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));
    norvix::session::BookSession &book = form->session();
    // The folder name is derived from the raw argument, so it matches only if the "../" reached
    // the command unchanged.
    const QString learner = u"history/"_s + norvix::commands::learnerNameFor(u"../../escape"_s);
    const auto recorded = [&](const QByteArray &entry) {
        QFile file(norvix::commands::learnerRecordPath(works, learner));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(entry);
    };

    // Both commands ran, the first with its "../" as written.
    run(pageBrowser(), u"document.getElementById('his').click()"_s);
    // The entry is written by the second command into the record chosen by the first, so finding
    // it there proves both ran in order.
    ASSERT_TRUE(waitFor([&] { return recorded("a=1"); }));
    EXPECT_EQ(book.learner().historyFolderName, learner);

    // The JS command got its path as written, and refuses it as outside the book.
    QString refusal;
    // Has to be set up before the script runs: the box is modal and holds up the chain until it is
    // accepted.
    norvix::test::whenShown<QMessageBox>([&](QMessageBox *box) {
        refusal = box->text();
        box->accept();
    });
    run(pageBrowser(), u"js()"_s);
    ASSERT_TRUE(waitFor([&] { return !refusal.isEmpty(); }));
    EXPECT_TRUE(refusal.contains(u"JS ../../../tmp/x.txt y=1"_s)) << refusal.toStdString();

    run(pageBrowser(), u"made()"_s);
    EXPECT_TRUE(noticeShown(u"実行しません"_s));
    // The learner is still the one from the first chain; had "../../made" been run, the name would
    // have changed.
    EXPECT_EQ(book.learner().historyFolderName, learner);
    EXPECT_FALSE(recorded("b=1"));
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
}

TEST_F(CommandWindowTest, FailingAndNestedChainsLeaveTheLevelsIntact)
{
    start();
    ASSERT_TRUE(loaded(u"/a.htm"_s));

    // While the error box of the failing chain is open, the page navigates again.
    int step = 0;
    // A modal box runs its own event loop, in which this timer keeps firing, so the test can act
    // while the chain is held up.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, form.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Step 0 navigates while the box is open, step 1 waits for the notice that a chain is
        // still running and only then closes the box, step 2 is done.
        if (step == 0) {
            run(pageBrowser(), u"location.href = '$NEXT'"_s);
            step = 1;
        } else if (norvix::test::shownMessage(*form).contains(u"実行中"_s)) {
            box->accept();
            step = 2;
        }
    });
    driver.start(20);
    // "+1" succeeds, "=7" is a malformed assignment and stops the chain, and NEXT is not reached:
    // the score ends at 1 and the index at 0.
    run(pageBrowser(), u"location.href = '$+1,$=7,$NEXT'"_s);
    // Closing the box is not the end: the chain still has to unwind before the state may be
    // checked.
    ASSERT_TRUE(waitFor([&] { return step == 2 && !form->session().commands().isRunning(); }));
    driver.stop();
    EXPECT_EQ(form->session().counters().pageScore, 1);
    EXPECT_EQ(form->session().levels().levelCount(), 1);
    EXPECT_EQ(form->session().levels().CurrentIndex(), 0);
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
    // The list was emptied by loaded() above, so an empty list means that neither NEXT loaded a
    // page.
    EXPECT_TRUE(pageLoads->isEmpty());

    // A modal window of a chain (the search window of LOOK) with a navigation meanwhile.
    QTimer poll;
    norvix::test::whenShown<norvix::search::SearchWindow>(
        [&](norvix::search::SearchWindow *window) {
            run(pageBrowser(), u"location.href = '$DIR sub'"_s);
            // The window is the context object, so the connection ends with it; poll is declared
            // outside because it must outlive this callback.
            QObject::connect(&poll, &QTimer::timeout, window, [&, window] {
                if (norvix::test::shownMessage(*form).contains(u"実行中"_s)) {
                    poll.stop();
                    // Accepted only after the notice, so the DIR navigation is certain to have met
                    // a running chain.
                    window->accept();
                }
            });
            poll.start(20);
        });
    run(pageBrowser(), u"location.href = '$LOOK C'"_s);
    ASSERT_TRUE(loaded(u"/c.htm"_s));
    // The search result opens as a level of its own on top of the book's.
    EXPECT_EQ(form->session().levels().levelCount(), 2);
    EXPECT_EQ(form->session().levels().topFolder(), works + u'/');
    EXPECT_FALSE(QFileInfo::exists(works + u"/sub"_s)) << "the nested DIR never ran";
}
