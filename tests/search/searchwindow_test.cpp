// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "navigation/tagpane.h"
#include "search/searchwindow.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/printers.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using norvix::app::BarPanel;
using norvix::test::control;

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::search::SearchWindow;
using norvix::test::sjisPage;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

class SearchWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(works(), u"a.htm"_s,
                  sjisPage(u"Apple"_s, u"apple pie <A href=\"$NEXT\">next</A>"_s));
        writeFile(works(), u"sub/B.html"_s, sjisPage(u"Banana"_s, u"apple and banana"_s));
        writeFile(works(), u"c.html"_s, sjisPage(u"Cherry"_s, u"apple NOTFIND"_s));
        writeFile(works(), u"d.html"_s,
                  sjisPage(u"Durian"_s, u"Apple pie and Banana, no link here"_s));
        writeFile(works(), u"_index.html"_s, sjisPage(u"cover"_s));
        m_form = std::make_unique<MainWindow>(
            norvix::test::launcherStart(m_dir.path(), u"Biology.norvix"_s));
        m_form->setDesktop(norvix::test::quietDesktop());
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
        ASSERT_TRUE(waitFor([&] { return form4() != nullptr; }));
    }
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    QString works() const { return m_dir.path() + u"/Biology"_s; }
    // The search window: made after the first page, to read the listing ahead.
    SearchWindow *form4() const { return m_form->findChild<SearchWindow *>(); }
    // A panel of the command bar pressed with button, as the user presses it.
    void press(const char *panel, Qt::MouseButton button = Qt::LeftButton)
    {
        auto *widget = control<QWidget>(*m_form, panel);
        QTest::mousePress(widget, button);
        QTest::mouseRelease(widget, button);
    }
    bool ready() const { return form4()->isVisible() && !form4()->isBusy(); }
    bool previewShows(const QString &ending) const
    {
        return !form4()->previewBrowser->isLoading() &&
               form4()->previewBrowser->LocationURL().endsWith(ending);
    }
    void clickHit(int row)
    {
        QListWidget *hits = form4()->HitTitles;
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {},
                          hits->visualItemRect(hits->item(row)).center());
    }

    // Declared before m_form so that it is destroyed after it: the folder must outlast the window
    // that works on its files.
    QTemporaryDir m_dir;
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    std::unique_ptr<MainWindow> m_form;
};

// The search window, made after the first page to read the listing ahead, makes its
// preview browser when it first shows: the start makes only the browsers on screen.
TEST_F(SearchWindowTest, TheStartMakesOnlyTheBrowsersOnScreen)
{
    QStringList made;
    for (const Browser *browser : m_form->findChildren<Browser *>())
        made << browser->objectName();
    made.sort();
    EXPECT_EQ(made, (QStringList{u"coverBrowser"_s, u"pageBrowser"_s}));
    EXPECT_EQ(form4()->previewBrowser, nullptr);
}

TEST_F(SearchWindowTest, FooterSearchPreviewAndTagLevel)
{
    bool ran = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        ran = true;
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 3; }));
        EXPECT_EQ(form4()->hitCount->text(), u"3"_s);
        EXPECT_TRUE(waitFor([&] { return previewShows(u"/Biology/a.htm"_s); }));

        form4()->wordEdit->setText(u"APPLE"_s);
        QTest::mouseClick(form4()->searchButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return ready(); }));
        ASSERT_EQ(form4()->HitTitles->count(), 3);
        EXPECT_EQ(form4()->HitTitles->item(1)->text(), u"Banana"_s);

        // A click on a hit previews it and makes it the main window's current page.
        clickHit(1);
        EXPECT_TRUE(waitFor([&] { return previewShows(u"/Biology/sub/B.html"_s); }));
        EXPECT_EQ(QUrl(m_form->session().currentPageURL()).toLocalFile(),
                  works() + u"/sub/B.html"_s);
        EXPECT_EQ(form4()->windowTitle(), u"file://"_s + works() + u"/sub/B.html"_s);

        // Link commands do nothing in the preview.
        norvix::browser::NavigationRequest command;
        command.address = u"$NEXT"_s;
        form4()->onPreviewNavigation(command);
        EXPECT_TRUE(command.cancel);
        norvix::browser::NavigationRequest plain;
        plain.address = works() + u"/d.html"_s;
        form4()->onPreviewNavigation(plain);
        EXPECT_FALSE(plain.cancel);

        form4()->wordEdit->setText(u"banana"_s);
        QTest::mouseClick(form4()->searchButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return ready(); }));
        EXPECT_EQ(form4()->HitTitles->count(), 2);
        QTest::mouseClick(form4()->tagButton, Qt::LeftButton); // タグ
    });
    QTest::mouseClick(control<BarPanel>(*m_form, "searchPanel"), Qt::LeftButton);
    ASSERT_TRUE(ran);

    const norvix::navigation::Level &level = m_form->session().levels().top();
    EXPECT_EQ(m_form->session().levels().levelCount(), 2);
    EXPECT_EQ(level.folder, works() + u'/');
    EXPECT_EQ(level.pages, QStringList({u"sub/B.html"_s, u"d.html"_s}));
    EXPECT_EQ(control<norvix::navigation::TagPane>(*m_form, "tagPane")->count(), 2);
    EXPECT_TRUE(waitFor([&] {
        return !pageBrowser()->isLoading() &&
               pageBrowser()->LocationURL().endsWith(u"/Biology/sub/B.html"_s);
    }));
}

// Enter in the box searches, as the button does; the hit page then shows the searched
// words marked where the pupil can see them (the first one scrolled into view).
TEST_F(SearchWindowTest, EnterSearchesAndThePreviewMarksTheWords)
{
    QString filler;
    for (int i = 0; i < 80; ++i)
        filler += u"<P>line %1</P>"_s.arg(i);
    writeFile(works(), u"e.html"_s,
              sjisPage(u"Eggplant"_s, filler + u"<P>a KIWI and a kiwi, ki<B>wi</B></P>"_s));
    bool checked = false;
    const auto steps = [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 4; }));
        QLineEdit *box = form4()->wordEdit;
        box->setFocus();
        box->setText(u"kiwi"_s);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->hitCount->text() == u"1"_s; }));
        EXPECT_EQ(form4()->HitTitles->item(0)->text(), u"Eggplant"_s);
        ASSERT_TRUE(waitFor([&] { return previewShows(u"/Biology/e.html"_s); }));

        // Both written forms are marked, the one split by markup is not; the first mark
        // lies inside the preview's viewport on a yellow ground.
        QVariant seen;
        const QString look = uR"JS((function () {
  var marks = document.querySelectorAll('mark[data-norvix-found]');
  if (marks.length === 0) return '';
  var r = marks[0].getBoundingClientRect();
  var inView = r.top >= 0 && r.bottom <= window.innerHeight && r.height > 0;
  return Array.prototype.map.call(marks, function (m) { return m.textContent; }).join('|') +
    ';' + inView + ';' + getComputedStyle(marks[0]).backgroundColor;
})())JS"_s;
        EXPECT_TRUE(waitFor([&] {
            norvix::test::runScriptAndWait(form4()->previewBrowser, look, form4(), &seen);
            return !seen.toString().isEmpty();
        }));
        EXPECT_EQ(seen.toString(), u"KIWI|kiwi;true;rgb(255, 255, 0)"_s);
        checked = true;
    };
    QTimer::singleShot(0, m_form.get(), [&] {
        steps(); // the window closes however the steps end
        waitFor([&] { return ready(); });
        form4()->closeButton->click();
    });
    EXPECT_FALSE(form4()->searchPages());
    ASSERT_TRUE(checked);
}

// The window as the user finds it: the bar one row high, the preview filling the left,
// the hit list on the right behind a visible splitter; titles read as their tags do; and
// the size the user gave it comes back at the next opening.
TEST_F(SearchWindowTest, LayoutHitTextsAndRememberedSize)
{
    // One title tries the markup at once: the quoted "!" becomes a check mark, &lt; reads as <,
    // and the text from # on is not shown, leaving "Egg<plant". With the next page the listing
    // grows from three hits to five.
    writeFile(works(), u"e.html"_s, sjisPage(u"\"!\"Egg&lt;plant#second line?a hint"_s));
    writeFile(works(), u"f.html"_s, sjisPage(u"\"leaf.png\"Fig"_s));
    // Saved among the pages because the title of f.html names it as its icon.
    QImage leaf(8, 8, QImage::Format_RGB32);
    leaf.fill(Qt::green);
    ASSERT_TRUE(leaf.save(works() + u"/leaf.png"_s));
    // The widgets may have different parents, so their rectangles are mapped to the window before
    // they are compared.
    const auto inWindow = [this](QWidget *w) {
        return QRect(w->mapTo(form4(), QPoint(0, 0)), w->size());
    };
    bool checked = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 5; }));
        EXPECT_TRUE(waitFor([&] { return previewShows(u"/Biology/e.html"_s); }));
        const QRect window = form4()->rect();
        const QRect bar = inWindow(form4()->searchButton->parentWidget());
        const QRect preview = inWindow(form4()->previewBrowser);
        const QRect hits = inWindow(form4()->HitTitles);
        EXPECT_EQ(window.size(), QSize(911, 600));
        // A bar lower than two buttons has room for a single row of them.
        EXPECT_LT(bar.height(), 2 * form4()->searchButton->height()) << "bar " << bar.height();
        EXPECT_GE(preview.width(), window.width() / 2);
        EXPECT_GE(preview.height(), window.height() - bar.height() - 4);
        EXPECT_LT(preview.right(), hits.left());
        EXPECT_GE(hits.width(), 150);
        EXPECT_GE(hits.left() - preview.right(), 4); // the splitter's handle between them
        EXPECT_TRUE(form4()->previewBrowser->isVisible());

        QStringList shown;
        for (int i = 0; i < form4()->HitTitles->count(); ++i)
            shown << form4()->HitTitles->item(i)->text();
        // In the order of the titles as written (a quote comes first).
        EXPECT_EQ(shown,
                  QStringList({u"Egg<plant"_s, u"Fig"_s, u"Apple"_s, u"Banana"_s, u"Durian"_s}));
        EXPECT_FALSE(form4()->HitTitles->item(0)->icon().isNull()); // the check mark
        EXPECT_FALSE(form4()->HitTitles->item(1)->icon().isNull()); // leaf.png
        // Beside them the other texts start in the same column.
        const auto textLeft = [this](int row) {
            QListWidget *list = form4()->HitTitles;
            const QRect cell = list->visualItemRect(list->item(row));
            const QImage pixels = list->viewport()->grab(cell).toImage();
            // Scans column by column for the first dark pixel, taken as the left edge of the text.
            // The green leaf does not count: qGray of pure green is 255 * 16 / 32 = 127, above the
            // limit of 100. A cell with no dark pixel gives -1, which fails the check for row 2.
            for (int x = 0; x < pixels.width(); ++x)
                for (int y = 0; y < pixels.height(); ++y)
                    if (qGray(pixels.pixel(x, y)) < 100)
                        return x;
            return -1;
        };
        // Row 2, Apple, has no icon, yet its text must start at least 16 pixels in, level with
        // Fig, which has one.
        EXPECT_GE(textLeft(2), 16);
        EXPECT_NEAR(textLeft(1), textLeft(2), 3);
        EXPECT_NEAR(textLeft(2), textLeft(3), 3);
        // Writes a picture of the window only when the variable names a folder; otherwise nothing
        // is saved.
        if (const QString dir = qEnvironmentVariable("NORVIX_SCREENSHOT_DIR"); !dir.isEmpty())
            form4()->grab().save(dir + u"/search-window.png"_s);

        form4()->resize(1000, 640);
        // Reached only if the assertions that leave the lambda early have passed, so the check
        // after the search also catches those.
        checked = true;
        form4()->closeButton->click();
    });
    // False because the window was ended by its close button and not by the tag button.
    EXPECT_FALSE(form4()->searchPages());
    ASSERT_TRUE(checked);
    // The data behind the list are the titles as written.
    EXPECT_TRUE(form4()->session().Hits.titles.contains(u"\"!\"Egg&lt;plant#second line?a hint"_s));

    QSize reopened;
    // Created after the first opening, so it counts only results of the second; the size is read
    // once that result is shown.
    QSignalSpy shown(form4(), &SearchWindow::resultShown);
    QTimer::singleShot(0, m_form.get(), [&] {
        if (waitFor([&] { return ready() && shown.count() > 0; }))
            reopened = form4()->size();
        form4()->closeButton->click();
    });
    form4()->searchPages();
    EXPECT_EQ(reopened, QSize(1000, 640));
}

TEST_F(SearchWindowTest, LookCommandSearchesTitlesAndCloseChangesNothing)
{
    QTimer::singleShot(0, m_form.get(), [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 1; }));
        EXPECT_EQ(form4()->HitTitles->item(0)->text(), u"Banana"_s);
        QTest::mouseClick(form4()->closeButton, Qt::LeftButton); // 閉じる
    });
    // The LOOK command, as a page runs it.
    EXPECT_TRUE(m_form->session().commands().RunLinkCommands(u"LOOK nan,"_s,
                                                             norvix::commands::Sender::Local));
    EXPECT_EQ(m_form->session().levels().levelCount(), 1);
    EXPECT_EQ(form4()->mode(), norvix::search::Titles);

    // Opened again from the footer: the whole listing, from the cache at the works level.
    bool listed = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        listed = waitFor([&] { return ready() && form4()->HitTitles->count() == 3; });
        form4()->closeButton->click();
    });
    press("searchPanel");
    EXPECT_EQ(m_form->session().levels().levelCount(), 1);
    EXPECT_TRUE(listed);
    EXPECT_EQ(m_form->session().listing().listedFolder, works() + u'/');
}

// The LOOK word of a link command runs the same title search; "タグ" makes its level.
TEST_F(SearchWindowTest, LookWordOfALinkCommandOpensTheHitsAsALevel)
{
    QTimer::singleShot(0, m_form.get(), [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 1; }));
        QTest::mouseClick(form4()->tagButton, Qt::LeftButton); // タグ
    });
    QString error;
    EXPECT_TRUE(m_form->session().commands().RunCommand(u"LOOK nan"_s, &error))
        << error.toStdString();
    ASSERT_EQ(m_form->session().levels().levelCount(), 2);
    EXPECT_EQ(m_form->session().levels().top().titles, QStringList{u"Banana"_s});
    EXPECT_EQ(m_form->session().levels().topFolder(), works() + u'/');
}

TEST_F(SearchWindowTest, RightClickOnTheFooterPanelOpensTheWebSearchPage)
{
    const QString searchPage = writeFile(m_dir.path(), u"websearch.html"_s, "<html>search</html>");
    qputenv("NORVIX_WEB_SEARCH", QUrl::fromLocalFile(searchPage).toString().toUtf8() + "?q=%1");
    QTest::mouseClick(control<BarPanel>(*m_form, "searchPanel"), Qt::RightButton);
    qunsetenv("NORVIX_WEB_SEARCH");
    EXPECT_TRUE(waitFor([&] {
        return !pageBrowser()->isLoading() &&
               pageBrowser()->LocationURL().contains(u"websearch.html"_s);
    }));
    EXPECT_FALSE(form4()->isVisible());
    EXPECT_EQ(m_form->session().levels().levelCount(), 1);
}

TEST_F(SearchWindowTest, LookPanelLinksAndUnlinksTheCurrentPage)
{
    // The current page is the first tag, a.htm; d.htm gets the links.
    m_form->session().levels().SetCurrentIndex(2);
    press("lookPanel");
    const QString linked = QString::fromLatin1(norvix::test::readBytes(works() + u"/d.html"_s));
    EXPECT_TRUE(linked.contains(u"<A href=\"$LOOK Banana\">Banana</A>"_s));
    EXPECT_TRUE(linked.contains(u"<A href=\"$LOOK Apple\">Apple</A> pie"_s));
    EXPECT_FALSE(linked.contains(u"$LOOK Durian"_s));
    EXPECT_FALSE(form4()->isVisible());
    EXPECT_EQ(norvix::test::shownMessage(*m_form), QString());
    press("lookPanel", Qt::RightButton);
    EXPECT_FALSE(
        QString::fromLatin1(norvix::test::readBytes(works() + u"/d.html"_s)).contains(u"$LOOK"_s));

    // c.html holds no other page's title (its "apple" is not "Apple"): that is said.
    m_form->session().levels().SetCurrentIndex(1);
    ASSERT_TRUE(m_form->session().levels().top().pages.at(1).startsWith(u"c."_s));
    press("lookPanel");
    EXPECT_TRUE(norvix::test::shownMessage(*m_form).contains(u"リンクを作りませんでした"_s))
        << norvix::test::shownMessage(*m_form).toStdString();
}

} // namespace
