#include "app/barpanel.h"
#include "app/browser/browser.h"
#include "app/startup.h"
#include "app/tform1.h"
#include "commands/commandrunner.h"
#include "navigation/tagpane.h"
#include "search/tform4.h"
#include "support/eventwait.h"
#include "support/printers.h"
#include "support/testsupport.h"
#include <QLabel>
#include <QLineEdit>

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::Browser;
using norvix::app::TForm1;
using norvix::search::TForm4;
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
        writeFile(works(), u"a.htm"_s, sjisPage(u"Apple"_s, u"apple pie <A href=\"$NEXT\">next</A>"_s));
        writeFile(works(), u"sub/B.html"_s, sjisPage(u"Banana"_s, u"apple and banana"_s));
        writeFile(works(), u"c.html"_s, sjisPage(u"Cherry"_s, u"apple NOTFIND"_s));
        writeFile(works(), u"d.html"_s, sjisPage(u"Durian"_s, u"Apple pie and Banana, no link here"_s));
        writeFile(works(), u"_index.html"_s, sjisPage(u"cover"_s));
        const auto info = norvix::app::deriveStartup(m_dir.path() + u"/Biology.norvix"_s, {},
                                                     m_dir.path(), QString());
        m_form = std::make_unique<TForm1>(info);
        m_form->setDesktop({[](const QUrl &) { return true; },
                            [](const norvix::platform::Command &) { return true; },
                            [](const norvix::platform::Command &, const QString &) { return true; },
                            [] {}});
        QSignalSpy loaded(m_form->WebBrowser1, &Browser::DocumentComplete);
        m_form->FormShow();
        ASSERT_TRUE(loaded.wait(20000));
    }
    void TearDown() override
    {
        m_form->setWindowTitle(u"終"_s);
        m_form->close();
        m_form.reset();
    }

    QString works() const { return m_dir.path() + u"/Biology"_s; }
    TForm4 *form4() const { return m_form->Form4; }
    bool ready() const { return form4()->isVisible() && !form4()->isBusy(); }
    bool previewShows(const QString &ending) const
    {
        return !form4()->WebBrowser1->isLoading()
               && form4()->WebBrowser1->LocationURL().endsWith(ending);
    }
    void clickHit(int row)
    {
        QListWidget *hits = form4()->HitTitles;
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {},
                          hits->visualItemRect(hits->item(row)).center());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;
};

TEST_F(SearchWindowTest, FooterSearchPreviewAndTagLevel)
{
    bool ran = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        ran = true;
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 3; }));
        EXPECT_EQ(form4()->Label1->text(), u"3"_s);
        EXPECT_TRUE(waitFor([&] { return previewShows(u"/Biology/a.htm"_s); }));

        form4()->Edit1->setText(u"APPLE"_s);
        QTest::mouseClick(form4()->BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return ready(); }));
        ASSERT_EQ(form4()->HitTitles->count(), 3);
        EXPECT_EQ(form4()->HitTitles->item(1)->text(), u"Banana"_s);

        // A click on a hit previews it and makes it the main window's current page.
        clickHit(1);
        EXPECT_TRUE(waitFor([&] { return previewShows(u"/Biology/sub/B.html"_s); }));
        EXPECT_EQ(m_form->state().CurrentPagePath, works() + u"/sub/B.html"_s);
        EXPECT_EQ(form4()->windowTitle(), u"file://"_s + works() + u"/sub/B.html"_s);

        // Link commands do nothing in the preview.
        norvix::app::NavigationRequest command;
        command.address = u"$NEXT"_s;
        form4()->WebBrowser1BeforeNavigate2(command);
        EXPECT_TRUE(command.cancel);
        norvix::app::NavigationRequest plain;
        plain.address = works() + u"/d.html"_s;
        form4()->WebBrowser1BeforeNavigate2(plain);
        EXPECT_FALSE(plain.cancel);

        form4()->Edit1->setText(u"banana"_s);
        QTest::mouseClick(form4()->BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return ready(); }));
        EXPECT_EQ(form4()->HitTitles->count(), 2);
        QTest::mouseClick(form4()->BitBtn2, Qt::LeftButton); // タグ
    });
    QTest::mouseClick(m_form->kensaku2, Qt::LeftButton);
    ASSERT_TRUE(ran);

    const norvix::navigation::Level &level = m_form->state().levels.top();
    EXPECT_EQ(m_form->state().levels.levelCount(), 2);
    EXPECT_EQ(level.folder, works() + u'/');
    EXPECT_EQ(level.pages, QStringList({u"sub/B.html"_s, u"d.html"_s}));
    EXPECT_EQ(m_form->ScrollBox1->count(), 2);
    EXPECT_TRUE(waitFor([&] {
        return !m_form->WebBrowser1->isLoading()
               && m_form->WebBrowser1->LocationURL().endsWith(u"/Biology/sub/B.html"_s);
    }));
}

TEST_F(SearchWindowTest, LookCommandSearchesTitlesAndCloseChangesNothing)
{
    QTimer::singleShot(0, m_form.get(), [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 1; }));
        EXPECT_EQ(form4()->HitTitles->item(0)->text(), u"Banana"_s);
        QTest::mouseClick(form4()->BitBtn3, Qt::LeftButton); // 閉じる
    });
    EXPECT_FALSE(m_form->RunLookSearch(u"nan"_s));
    EXPECT_EQ(m_form->state().levels.levelCount(), 1);
    EXPECT_EQ(form4()->tag(), norvix::search::Titles);

    // Opened again from the footer: the whole listing, from the cache at the works level.
    bool listed = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        listed = waitFor([&] { return ready() && form4()->HitTitles->count() == 3; });
        form4()->BitBtn3->click();
    });
    EXPECT_FALSE(m_form->Form4->kensaku());
    EXPECT_TRUE(listed);
    EXPECT_EQ(m_form->state().ListedFolder, works() + u'/');
}

// The LOOK word of a link command runs the same title search; "タグ" makes its level.
TEST_F(SearchWindowTest, LookWordOfALinkCommandOpensTheHitsAsALevel)
{
    QTimer::singleShot(0, m_form.get(), [&] {
        ASSERT_TRUE(waitFor([&] { return ready() && form4()->HitTitles->count() == 1; }));
        QTest::mouseClick(form4()->BitBtn2, Qt::LeftButton); // タグ
    });
    QString error;
    EXPECT_TRUE(m_form->commands().RunCommand(u"LOOK nan"_s, &error)) << error.toStdString();
    ASSERT_EQ(m_form->state().levels.levelCount(), 2);
    EXPECT_EQ(m_form->state().levels.top().titles, QStringList{u"Banana"_s});
    EXPECT_EQ(m_form->state().levels.topFolder(), works() + u'/');
}

TEST_F(SearchWindowTest, RightClickOnTheFooterPanelOpensTheWebSearchPage)
{
    const QString searchPage = writeFile(m_dir.path(), u"websearch.html"_s, "<html>search</html>");
    qputenv("NORVIX_WEB_SEARCH", QUrl::fromLocalFile(searchPage).toString().toUtf8() + "?q=%1");
    QTest::mouseClick(m_form->kensaku2, Qt::RightButton);
    qunsetenv("NORVIX_WEB_SEARCH");
    EXPECT_TRUE(waitFor([&] {
        return !m_form->WebBrowser1->isLoading()
               && m_form->WebBrowser1->LocationURL().contains(u"websearch.html"_s);
    }));
    EXPECT_FALSE(form4()->isVisible());
    EXPECT_EQ(m_form->state().levels.levelCount(), 1);
}

TEST_F(SearchWindowTest, LookPanelLinksAndUnlinksTheCurrentPage)
{
    // The current page is the first tag, a.htm; d.htm gets the links.
    m_form->state().levels.SetCurrentIndex(2);
    m_form->PLOOKMouseDown(Qt::LeftButton);
    const QString linked = QString::fromLatin1(norvix::test::readBytes(works() + u"/d.html"_s));
    EXPECT_TRUE(linked.contains(u"<A href=\"$LOOK Banana\">Banana</A>"_s));
    EXPECT_TRUE(linked.contains(u"<A href=\"$LOOK Apple\">Apple</A> pie"_s));
    EXPECT_FALSE(linked.contains(u"$LOOK Durian"_s));
    EXPECT_FALSE(form4()->isVisible());
    m_form->PLOOKMouseDown(Qt::RightButton);
    EXPECT_FALSE(QString::fromLatin1(norvix::test::readBytes(works() + u"/d.html"_s)).contains(u"$LOOK"_s));
}

} // namespace
