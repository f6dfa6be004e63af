// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser.h"
#include "browser/browseraddress.h"
#include "loopbackserver.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/testsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::browser::Browser;
using norvix::browser::NavigationRequest;
using norvix::test::waitFor;
using norvix::test::writeUtf8;

namespace {

// Japanese is decoded while a space stays "%20". "%2C" stays too, so it remains distinct from the
// commas between commands. The bytes 93 FA 96 7B are no UTF-8 but read as 日本 in Shift_JIS; FF is
// valid in neither and keeps its escape.
TEST(BrowserAddress, HandlersSeeDecodedTextWithEscapedSpaces)
{
    struct Case
    {
        QByteArray encoded;
        QString expected;
    };
    const Case cases[] = {
        {"file:///tmp/%E8%A6%B3%E5%AF%9F/a%20b.htm", u"file:///tmp/観察/a%20b.htm"_s},
        {"file:///tmp/$+1,$_%E3%80%90%E2%97%8B%E3%80%91", u"file:///tmp/$+1,$_【○】"_s},
        // A Shift_JIS page sends its query in Shift_JIS.
        {"http://127.0.0.1/q?w=%93%FA%96%7B", u"http://127.0.0.1/q?w=日本"_s},
        {"http://127.0.0.1/a%2Cb?x=%FF", u"http://127.0.0.1/a%2Cb?x=%FF"_s},
        // The engine escapes these although the page wrote them plainly.
        {"file:///tmp/$-1,$_%E3%80%90%E2%96%B3%E3%80%91,$%3C-2[_%E3%80%90%C3%97%E3%80%91]",
         u"file:///tmp/$-1,$_【△】,$<-2[_【×】]"_s},
        {"file:///tmp/$a%3Eb%22c%60d%7Be%7Df%7Cg%5Eh%20i", u"file:///tmp/$a>b\"c`d{e}f|g^h%20i"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(norvix::browser::handlerAddress(QUrl::fromEncoded(c.encoded)), c.expected)
            << c.encoded.constData();
}

// An escaped space in a file address is decoded once, backslashes count as slashes, and a bare
// path becomes a file address. A web address passes through unchanged.
TEST(BrowserAddress, NavigateAcceptsPathsAndFileAddresses)
{
    EXPECT_EQ(norvix::browser::navigationUrl(u"file:///tmp/a%20b.htm"_s),
              QUrl::fromLocalFile(u"/tmp/a b.htm"_s));
    EXPECT_EQ(norvix::browser::navigationUrl(u"file:///tmp\\x\\観察.htm"_s),
              QUrl::fromLocalFile(u"/tmp/x/観察.htm"_s));
    EXPECT_EQ(norvix::browser::navigationUrl(u"/tmp/a.htm"_s),
              QUrl::fromLocalFile(u"/tmp/a.htm"_s));
    EXPECT_EQ(norvix::browser::navigationUrl(u"http://127.0.0.1/x"_s).toString(),
              u"http://127.0.0.1/x"_s);
}

// Gives each test its own shown browser and temporary folder. The handler records every navigation
// offered and cancels those that carry a command, so tests can start chains from pages and read
// from m_seen how they arrived, while ordinary pages still load.
class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_browser = std::make_unique<Browser>();
        m_browser->resize(600, 400);
        m_browser->show();
        // The handler answers through the reference, so it must run before the signal returns. The
        // copy is stored before cancel is set and so shows the request as it came in.
        QObject::connect(m_browser.get(), &Browser::BeforeNavigate2, m_browser.get(),
                         [this](NavigationRequest &r) {
                             m_seen.push_back(r);
                             if (r.address.indexOf(u'$', 1) > 0)
                                 r.cancel = true;
                         });
    }
    // Members are destroyed in reverse order, m_seen before m_browser. Without this reset a late
    // navigation could be written to a list that is already gone.
    void TearDown() override { m_browser.reset(); }

    QString page(const QString &name, const QString &body)
    {
        return writeUtf8(m_dir.path(), name,
                         u"<html><head><meta charset=\"utf-8\"><title>t</title></head><body>"_s +
                             body + u"</body></html>"_s);
    }
    bool load(const QString &path)
    {
        // The spy exists before the navigation starts, so a quick completion is not missed. False
        // means that no document completed within twenty seconds.
        QSignalSpy done(m_browser.get(), &Browser::DocumentComplete);
        m_browser->Navigate(path);
        return done.wait(20000);
    }
    // Returns without waiting; the effect has to be awaited through waitSeen or a signal spy.
    void run(const QString &script) { m_browser->RunScript(script, m_browser.get()); }
    // Blocks until the page has answered. Without an answer the test is marked as failed but goes
    // on with an invalid value.
    QVariant evaluate(const QString &script)
    {
        QVariant result;
        if (!norvix::test::runScriptAndWait(m_browser.get(), script, m_browser.get(), &result))
            ADD_FAILURE() << "no script result";
        return result;
    }
    // Runs script and returns the navigation it started.
    NavigationRequest navigationOf(const QString &script)
    {
        // Emptying the list first makes the front entry the one this script caused, provided no
        // earlier navigation is still on its way. On a timeout an empty request comes back and the
        // caller's comparison fails.
        m_seen.clear();
        run(script);
        if (!waitFor([&] { return !m_seen.empty(); }))
            return {};
        return m_seen.front();
    }
    // Waits until the handler has seen a navigation whose address contains part.
    bool waitSeen(const QString &part)
    {
        // Looks through everything recorded since the list was last emptied, not just what comes
        // after the call, so part must not occur in an earlier address.
        return waitFor(
            [&] {
                for (const auto &r : m_seen)
                    if (r.address.contains(part))
                        return true;
                return false;
            },
            10000);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Browser> m_browser;
    std::vector<NavigationRequest> m_seen;
};

TEST_F(BrowserTest, EveryKindOfNavigationIsOfferedAndCancelStopsIt)
{
    const QString start =
        page(u"start.htm"_s, u"<a id=l href=\"$NEXT\">n</a>"
                             "<form id=f action=\"$FORM\"><input name=q value=1></form>"_s);
    page(u"観察 a.htm"_s, u"<p>x</p>"_s);
    ASSERT_TRUE(load(start));
    ASSERT_FALSE(m_seen.empty());
    // Navigate counts as a typed address, which sets it apart from links, forms and scripts in the
    // page.
    EXPECT_EQ(m_seen.back().type, QWebEnginePage::NavigationTypeTyped);

    // Created after the first load, so both spies count from here on.
    QSignalSpy complete(m_browser.get(), &Browser::DocumentComplete);
    QSignalSpy finished(m_browser.get(), &Browser::LoadEnded);
    run(u"document.getElementById('l').click()"_s);
    // Each navigation is awaited before the next begins, since a new one could replace one not yet
    // offered.
    ASSERT_TRUE(waitSeen(u"$NEXT"_s));
    run(u"location.href = '$+1,$_【○】'"_s);
    ASSERT_TRUE(waitSeen(u"$+1,$_【○】"_s));
    run(u"document.getElementById('f').submit()"_s);
    ASSERT_TRUE(waitSeen(u"$FORM"_s));
    // Link, script and form were all cancelled, so the browser must still report the page it
    // started from.
    EXPECT_EQ(m_browser->LocationURL(), QUrl::fromLocalFile(start).toString());

    // An ordinary link goes through; its address has Japanese decoded, spaces escaped.
    // Cancelled navigations finished no document before it.
    run(u"location.href = '観察 a.htm'"_s);
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(complete.last().at(0).toString().endsWith(u"/観察%20a.htm"_s));
    EXPECT_TRUE(m_browser->LocationURL().endsWith(u"/観察%20a.htm"_s));
    EXPECT_GE(finished.count(), 1);
}

TEST_F(BrowserTest, LinksAskingForANewWindowAreSortedTheSameWay)
{
    const QString start = page(u"start.htm"_s, u"<a id=c target=_blank href=\"$VIDEO\">v</a>"
                                               "<a id=o target=_blank href=\"next.htm\">n</a>"_s);
    page(u"next.htm"_s, u"<p id=n>next</p>"_s);
    ASSERT_TRUE(load(start));
    QSignalSpy complete(m_browser.get(), &Browser::DocumentComplete);
    run(u"document.getElementById('c').click()"_s);
    ASSERT_TRUE(waitSeen(u"$VIDEO"_s));
    // waitSeen has just returned true, so the search finds an entry and the iterator may be
    // dereferenced.
    const auto it = std::find_if(m_seen.begin(), m_seen.end(),
                                 [](const auto &r) { return r.address.contains(u"$VIDEO"_s); });
    EXPECT_TRUE(it->newWindow);

    run(u"document.getElementById('o').click()"_s);
    ASSERT_TRUE(complete.wait(20000));
    // The page asked for a new window, yet the same browser shows the target.
    EXPECT_TRUE(m_browser->LocationURL().endsWith(u"/next.htm"_s));
}

TEST_F(BrowserTest, HistoryReportsFailureAndScriptAccessWorks)
{
    // Nothing has been loaded yet, so there is no entry to go to in either direction.
    EXPECT_FALSE(m_browser->GoBack());
    EXPECT_FALSE(m_browser->GoForward());
    EXPECT_FALSE(m_browser->view()->acceptDrops());

    ASSERT_TRUE(load(page(u"a.htm"_s, u"<p>one <b>【○】</b> two</p>"_s)));
    // The tall block pushes the marked text far below the window, which is 400 pixels high, so
    // finding it has to scroll.
    ASSERT_TRUE(load(page(u"b.htm"_s, u"<p>B</p><div style='height:3000px'></div>"
                                      "<p id=end>【×】次へ進む</p>"_s)));
    QString html;
    // The HTML arrives through a callback from the event loop; the waiting macro keeps that loop
    // running.
    m_browser->BodyHtml(m_browser.get(), [&](const QString &h) { html = h; });
    QTRY_VERIFY_WITH_TIMEOUT(!html.isEmpty(), 10000);
    EXPECT_TRUE(html.contains(u"【×】次へ進む"_s));

    // -1 means no answer yet; the callback's bool turns it into 0 for missing or 1 for found.
    int found = -1;
    m_browser->FindText(u"【×】"_s, m_browser.get(), [&](bool f) { found = f; });
    QTRY_VERIFY_WITH_TIMEOUT(found >= 0, 10000);
    EXPECT_EQ(found, 1);
    QVariant scrolled;
    m_browser->RunScript(u"window.scrollY"_s, m_browser.get(),
                         [&](const QVariant &v) { scrolled = v; });
    QTRY_VERIFY_WITH_TIMEOUT(scrolled.isValid(), 10000);
    // The text lies more than 3000 pixels down and the window shows 400, so scrolling it into view
    // takes over 2600; 1000 is a loose bound.
    EXPECT_GT(scrolled.toInt(), 1000);

    QSignalSpy complete(m_browser.get(), &Browser::DocumentComplete);
    ASSERT_TRUE(m_browser->GoBack());
    // GoBack reports that the step began; the address may be compared once the document has
    // completed.
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_TRUE(m_browser->LocationURL().endsWith(u"/a.htm"_s));
    EXPECT_TRUE(m_browser->GoForward());
}

TEST_F(BrowserTest, FindSelectsAndShowsOnlyTextThePageShows)
{
    // Every copy of the marker in here comes before the visible one and must be passed over: a
    // search through the page's source would stop at the first.
    QString unseen;
    // Each string is used for the opening and the closing tag. The attributes end up in the
    // closing tag as well, where the HTML parser ignores them.
    for (const char *tag : {"script", "style", "noscript", "template", "textarea hidden",
                            "div style='display:none'", "span style='visibility:hidden'"})
        unseen += u"<%1>/*【○】*/</%1>"_s.arg(QLatin1String(tag));
    ASSERT_TRUE(load(page(u"a.htm"_s, u"<!--【○】-->"_s + unseen +
                                          u"<div style='height:3000px'></div>"
                                          "<p id=fb>【○】</p><p>正解です。</p>"
                                          "<div style='height:3000px'></div>"_s)));
    int found = -1;
    m_browser->FindText(u"【○】"_s, m_browser.get(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found >= 0; }));
    EXPECT_EQ(found, 1);
    // The feedback paragraph's words are selected and inside the viewport.
    EXPECT_EQ(evaluate(u"(function () { var r = getSelection().getRangeAt(0),"
                       " b = r.getBoundingClientRect();"
                       " return r.startContainer.parentElement.id + ' ' +"
                       " (b.height > 0 && b.top >= 0 && b.bottom <= innerHeight); })()"_s)
                  .toString(),
              u"fb true"_s);

    found = -1;
    m_browser->FindText(u"/*"_s, m_browser.get(), [&](bool f) { found = f; });
    ASSERT_TRUE(waitFor([&] { return found >= 0; }));
    EXPECT_EQ(found, 0);
}

// The engine resolves "../" in a relative target before it is offered, dropping the
// commands in front: handlers get the chain as the page wrote it, and only for the
// navigation that text leads to.
TEST_F(BrowserTest, ChainsArriveAsThePageWroteThem)
{
    // The page lies two folders down so that the "../" steps have folders to climb through.
    QDir().mkpath(m_dir.path() + u"/a/b"_s);
    const QString start = page(
        u"a/b/p.htm"_s,
        u"<a id=js href=\"$JS ../../../tmp/x.txt y=1\">js</a>"
        "<button id=his onclick=\"location.href='$HIS ../../escape,$HISJS a=1'\">his</button>"
        "<button id=made onclick=\"location.href='$HIS ../../' + 'made,$HISJS b=1'\">m</button>"
        "<a id=back href=\"$JS ..\\..\\y.txt z=1\">b</a>"
        "<a id=esc href=\"$_%E3%80%90○%E3%80%91 ../../x\">e</a>"
        "<script>function right() { location.href = \"$+1,$_【○】\"; }</script>"_s);
    ASSERT_TRUE(load(start));
    // The answer to this script comes after the page has completed, which gives the browser time
    // to collect the chains from its text.
    evaluate(u"1"_s); // the page's targets are read by now
    // A move within the page keeps them.
    run(u"location.hash = 'part'"_s);
    ASSERT_TRUE(waitFor([&] { return m_browser->url().fragment() == u"part"_s; }));
    const QString folder = QUrl::fromLocalFile(m_dir.path()).toString();

    struct Case
    {
        QString script;
        QString address;
        bool asWritten;
    };
    // In the first case "$JS .." is a folder name to the engine: the next ".." removes it, the one
    // after removes b, and "/a/tmp/x.txt%20y=1" is left without any command. Backslashes are
    // expected as slashes, and escaped brackets decoded.
    const Case cases[] = {
        {u"document.getElementById('js').click()"_s,
         folder + u"/a/b/$JS%20../../../tmp/x.txt%20y=1"_s, true},
        {u"document.getElementById('his').click()"_s,
         folder + u"/a/b/$HIS%20../../escape,$HISJS%20a=1"_s, true},
        {u"right()"_s, folder + u"/a/b/$+1,$_【○】"_s, true},
        {u"document.getElementById('back').click()"_s, folder + u"/a/b/$JS%20../../y.txt%20z=1"_s,
         true},
        {u"document.getElementById('esc').click()"_s, folder + u"/a/b/$_【○】%20../../x"_s, true},
        // Built by script, so not in the page's text: the engine's form, marked as such.
        {u"document.getElementById('made').click()"_s, u"/made,$HISJS%20b=1"_s, false},
    };
    for (const Case &c : cases) {
        const NavigationRequest r = navigationOf(c.script);
        // A chain taken from the page is compared as a whole. The one joined by script has lost
        // "$HIS" to the engine's resolving, so just its end is compared, and asWritten must be
        // false to let the handler know.
        EXPECT_TRUE(c.asWritten ? r.address == c.address : r.address.endsWith(c.address))
            << r.address.toStdString();
        EXPECT_EQ(r.asWritten, c.asWritten) << c.script.toStdString();
    }

    // A web page's chain keeps the web address in front of it.
    norvix::test::LoopbackServer server;
    ASSERT_TRUE(server.start());
    server.addPage(u"/a/b/w.htm"_s, "<a id=js href=\"$JS ../../../tmp/x.txt y=1\">js</a>");
    ASSERT_TRUE(load(server.address(u"/a/b/w.htm"_s)));
    // As with the file page, the targets must have been read before the link is clicked.
    evaluate(u"1"_s);
    const NavigationRequest web = navigationOf(u"document.getElementById('js').click()"_s);
    EXPECT_EQ(web.address, server.address(u"/a/b/$JS%20../../../tmp/x.txt%20y=1"_s));
}

// The browser goes before the event loop runs again, so the five answers are still outstanding.
// The context object lives on: it is the browser's end, not the context's, that has to drop them.
TEST_F(BrowserTest, ScriptAnswersAfterTheBrowserWentAreDropped)
{
    ASSERT_TRUE(load(page(u"a.htm"_s, u"<p>a</p>"_s)));
    QObject context;
    int answers = 0;
    for (int i = 0; i < 5; ++i)
        m_browser->RunScript(u"1 + 1"_s, &context, [&](const QVariant &) { ++answers; });
    m_browser.reset();
    // Lets the event loop run, so that an answer delivered late would be counted.
    QTest::qWait(100);
    EXPECT_EQ(answers, 0);
}

TEST_F(BrowserTest, AFailingPageProcessIsReported)
{
    QSignalSpy failed(m_browser.get(), &Browser::RenderProcessFailed);
    // Chromium's built-in address for crashing the page process on purpose.
    m_browser->Navigate(u"chrome://crash"_s);
    ASSERT_TRUE(failed.wait(20000));
    EXPECT_TRUE(failed.first().at(0).toString().contains(u"異常終了"_s));
}

} // namespace
