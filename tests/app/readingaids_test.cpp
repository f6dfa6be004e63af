// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/commandbar.h"
#include "app/mainwindow.h"
#include "app/pagepane.h"
#include "app/readingaids.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "platform/processes.h"
#include "readability/readingpanel.h"
#include "reading/pagereading.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using norvix::app::BarPanel;
using norvix::app::MainWindow;
using norvix::app::ReadingAids;
using norvix::browser::Browser;
using norvix::readability::ReadingPanel;
using norvix::test::control;
using namespace Qt::Literals::StringLiterals;

namespace {

class ReadingAidsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    QString works() const { return m_dir.path() + u"/Sample"_s; }

    void startSample()
    {
        if (!QFileInfo::exists(works()))
            norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, works());
        start();
    }
    void start()
    {
        m_form = std::make_unique<MainWindow>(
            norvix::test::launcherStart(m_dir.path(), u"Sample.norvix"_s));
        m_form->setDesktop(norvix::test::quietDesktop());
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
        QApplication::setActiveWindow(m_form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    norvix::app::PagePane &pane() const
    {
        return *control<norvix::app::PagePane>(*m_form, "pagePane");
    }
    ReadingAids &aids() const { return *control<ReadingAids>(*m_form, "readingAids"); }
    ReadingPanel &panel() const { return aids().panel(); }
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    norvix::navigation::TagButton *tag(int i) const
    {
        return control<norvix::navigation::TagPane>(*m_form, "tagPane")->button(i);
    }
    QVariant script(Browser *browser, const QString &text) const
    {
        QVariant result;
        EXPECT_TRUE(norvix::test::runScriptAndWait(browser, text, m_form.get(), &result));
        return result;
    }
    // The page as the engine draws it.
    QImage pageOnScreen() const { return pageBrowser()->view()->grab().toImage(); }
    void keys(std::initializer_list<int> list) const
    {
        for (const int key : list) {
            QWidget *to = QApplication::focusWidget();
            ASSERT_TRUE(to) << "no widget has the keyboard";
            QTest::keyClick(to, Qt::Key(key));
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;
};

// Within what a style's shading of a face leaves of its colour.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 40;
}

// Share of pixels in image of (about) colour.
double shareOf(const QImage &image, const QColor &colour)
{
    int hits = 0, all = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2, ++all)
            hits += near(image.pixelColor(x, y), colour);
    return all ? double(hits) / all : 0;
}

bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour))
                return true;
    return false;
}

} // namespace

// Each scheme reaches the page on the screen, the tags and the bar; the page's own HTML,
// its style sheets and the documents of other browsers see only what they should.
TEST_F(ReadingAidsTest, SchemesColourThePageTheTagsAndTheBar)
{
    startSample();
    const QVariant htmlBefore = script(pageBrowser(), u"document.documentElement.outerHTML"_s);
    const QVariant sheetsBefore = script(pageBrowser(), u"document.styleSheets.length"_s);
    const QImage plain = pageOnScreen();
    ASSERT_GT(shareOf(plain, Qt::white), 0.5);

    struct Case
    {
        const char *radio;
        QColor background, text;
    };
    const Case cases[] = {{"whiteOnBlack", QColor(0, 0, 0), QColor(255, 255, 255)},
                          {"blackOnCream", QColor(0xff, 0xf8, 0xd0), QColor(0, 0, 0)},
                          {"blueBackground", QColor(0xd8, 0xec, 0xff), QColor(0, 0, 0x33)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radio);
        control<QRadioButton>(panel(), c.radio)->click();
        // Most of the page is the scheme's background, its text in the scheme's colour.
        ASSERT_TRUE(norvix::test::waitFor(
            [&] { return shareOf(pageOnScreen(), c.background) > 0.5; }, 10000));
        EXPECT_TRUE(hasColour(pageOnScreen(), c.text));
        // A tag that is not the current one: face and caption.
        const QImage tagImage = tag(3)->grab().toImage();
        EXPECT_GT(shareOf(tagImage, c.background), 0.4);
        EXPECT_TRUE(hasColour(tagImage, c.text));
        const QImage barImage =
            control<norvix::app::CommandBar>(*m_form, "commandBar")->grab().toImage();
        EXPECT_GT(shareOf(barImage, c.background), 0.4);
        EXPECT_TRUE(hasColour(barImage, c.text));
    }

    // Nothing of it is in the document: a save or a read of the body sees the page as made.
    EXPECT_EQ(script(pageBrowser(), u"document.documentElement.outerHTML"_s), htmlBefore);
    EXPECT_EQ(script(pageBrowser(), u"document.styleSheets.length"_s), sheetsBefore);

    // The page's links still run their commands: "次へ進む" shows the next page.
    QSignalSpy next(pageBrowser(), &Browser::DocumentComplete);
    script(pageBrowser(), u"Array.from(document.links).find(a => a.textContent.includes("
                          u"'次へ進む')).click(); true"_s);
    ASSERT_TRUE(next.wait(20000));
    EXPECT_TRUE(pageBrowser()->LocationURL().contains(u"02_"_s))
        << pageBrowser()->LocationURL().toStdString();

    // The lower pane and a browser made later (the search preview) show it from the start.
    const QString rule = u"getComputedStyle(document.body).backgroundColor"_s;
    Browser *lower = pane().lowerBrowser();
    QSignalSpy lowerLoaded(lower, &Browser::DocumentComplete);
    pane().loadLower(works() + u"/03_花.htm"_s);
    ASSERT_TRUE(lowerLoaded.wait(20000));
    EXPECT_EQ(script(lower, rule).toString(), u"rgb(216, 236, 255)"_s);
    Browser later;
    QSignalSpy laterLoaded(&later, &Browser::DocumentComplete);
    later.Navigate(works() + u"/04_根.htm"_s);
    ASSERT_TRUE(laterLoaded.wait(20000));
    EXPECT_EQ(script(&later, rule).toString(), u"rgb(216, 236, 255)"_s);

    // The page's own colours back.
    control<QRadioButton>(panel(), "pageColours")->click();
    ASSERT_TRUE(
        norvix::test::waitFor([&] { return shareOf(pageOnScreen(), Qt::white) > 0.5; }, 10000));
    EXPECT_EQ(script(lower, rule).toString(), script(&later, rule).toString());
    EXPECT_NE(script(lower, rule).toString(), u"rgb(216, 236, 255)"_s);
    EXPECT_LT(shareOf(tag(3)->grab().toImage(), QColor(0xd8, 0xec, 0xff)), 0.1);
}

// Larger text reflows the page within its width, pictures keep their size; line spacing
// and font follow the choice.
TEST_F(ReadingAidsTest, EnlargedTextReflowsSpacingAndFontFollow)
{
    norvix::test::writeFile(
        works(), u"01_a.htm"_s,
        norvix::test::sjisPage(u"文字"_s,
                               u"<p id=p style=\"font-size:120%\">"_s + QString(300, u'葉') +
                                   u"</p><p id=px style=\"font-size:20px\">決まった大きさ</p>"
                                   u"<style>#pt { font-size: 18pt }</style><p id=pt>シートの字</p>"
                                   u"<img id=i src=\"x.png\" width=80 height=40>"_s));
    start();
    const QString measure =
        u"(function(){var p=document.getElementById('p'), r=p.getBoundingClientRect();"
        u"return [parseFloat(getComputedStyle(p).fontSize), r.height,"
        u" document.getElementById('i').getBoundingClientRect().width,"
        u" document.documentElement.scrollWidth - document.documentElement.clientWidth,"
        u" parseFloat(getComputedStyle(document.getElementById('px')).fontSize),"
        u" parseFloat(getComputedStyle(document.getElementById('pt')).fontSize)];})()"_s;
    const QVariantList before = script(pageBrowser(), measure).toList();
    ASSERT_EQ(before.size(), 6);
    control<QComboBox>(panel(), "textSize")->setCurrentIndex(4); // 200 %
    QVariantList after;
    ASSERT_TRUE(norvix::test::waitFor(
        [&] {
            after = script(pageBrowser(), measure).toList();
            return after.size() == 6 && after[0].toDouble() >= 2 * before[0].toDouble() - 0.5;
        },
        10000))
        << before[0].toDouble();
    EXPECT_GT(after[1].toDouble(), 1.8 * before[1].toDouble()); // more and taller lines
    EXPECT_EQ(after[2].toDouble(), before[2].toDouble());       // the picture as it was
    EXPECT_LE(after[3].toDouble(), 0);                          // nothing beyond the width
    // Sizes the page fixed in px or pt, inline or in its sheet, grow alike.
    EXPECT_EQ(before[4].toDouble(), 20);
    EXPECT_NEAR(after[4].toDouble(), 40, 0.5);
    EXPECT_EQ(before[5].toDouble(), 24);
    EXPECT_NEAR(after[5].toDouble(), 48, 0.5);
    // The page zoom stays the page's own.
    EXPECT_EQ(pageBrowser()->Zoom(), 1.0);
    // A page shown afterwards grows as it loads.
    Browser later;
    QSignalSpy laterLoaded(&later, &Browser::DocumentComplete);
    later.Navigate(works() + u"/01_a.htm"_s);
    ASSERT_TRUE(laterLoaded.wait(20000));
    QVariantList shownLater;
    EXPECT_TRUE(norvix::test::waitFor(
        [&] {
            shownLater = script(&later, measure).toList();
            return shownLater.size() == 6 && qAbs(shownLater[4].toDouble() - 40) < 0.5 &&
                   qAbs(shownLater[5].toDouble() - 48) < 0.5;
        },
        10000));

    // Line spacing and font reach the page as chosen.
    auto *fonts = control<QComboBox>(panel(), "fontFamily");
    ASSERT_GT(fonts->count(), 1) << "no Japanese font offered";
    const QString family = fonts->itemData(1).toString();
    fonts->setCurrentIndex(1);
    control<QComboBox>(panel(), "lineSpacing")->setCurrentIndex(3); // 2 times
    const QString text = u"(function(){var s=getComputedStyle(document.getElementById('p'));"
                         u"return [s.fontFamily, parseFloat(s.lineHeight) /"
                         u" parseFloat(s.fontSize)];})()"_s;
    QVariantList shown;
    ASSERT_TRUE(norvix::test::waitFor(
        [&] {
            shown = script(pageBrowser(), text).toList();
            return shown.size() == 2 && shown[0].toString().contains(family);
        },
        10000));
    EXPECT_NEAR(shown[1].toDouble(), 2.0, 0.05);
}

// Every action of the command bar and the tag menu with the keyboard alone, the keyboard's
// place always visible.
TEST_F(ReadingAidsTest, KeyboardAloneReachesTheBarTheTagMenuAndThePanel)
{
    startSample();
    norvix::app::CommandBar &bar = *control<norvix::app::CommandBar>(*m_form, "commandBar");
    // The bar's requests are only listened to here: what they start is tested elsewhere.
    bar.disconnect();

    // F6 takes the keyboard from pane to pane: tags, bar, page and round again. On the
    // current tag the menu key opens its menu.
    QList<QWidget *> visited;
    for (int i = 0; i < 4 && QApplication::focusWidget() != tag(0); ++i) {
        keys({Qt::Key_F6});
        visited << QApplication::focusWidget();
    }
    ASSERT_EQ(QApplication::focusWidget(), tag(0));
    if (visited.size() > 1) {
        EXPECT_EQ(visited.at(visited.size() - 2), pageBrowser()->view()->focusProxy());
    }
    keys({Qt::Key_Menu});
    auto *menu = control<QMenu>(*m_form, "tagMenu");
    ASSERT_TRUE(norvix::test::waitFor([&] { return menu && menu->isVisible(); }, 5000));
    for (int i = 0; i < 12 && !(menu->activeAction() &&
                                menu->activeAction()->text().contains(u"ページのソース"_s));
         ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->activeAction());
    // The page source opens in an editor, or through the desktop where none is set.
    QStringList opened;
    norvix::app::MainWindow::Desktop desktop = norvix::test::quietDesktop();
    desktop.startDetached = [&opened](const norvix::platform::Command &c) {
        opened << c.arguments.join(u' ');
        return true;
    };
    desktop.openUrl = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    m_form->setDesktop(desktop);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(norvix::test::waitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_TRUE(opened[0].contains(u"01_"_s)) << opened[0].toStdString();

    // F6 again: the bar's first panel, then Tab along the bar. Enter is the left button,
    // the menu key the right one where a panel has one.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), tag(0), 3000);
    keys({Qt::Key_F6});
    const QStringList order{
        u"backPanel"_s,    u"refreshPanel"_s,   u"forwardPanel"_s, u"webBrowserPanel"_s,
        u"zoomPanel"_s,    u"blankPagePanel"_s, u"folderPanel"_s,  u"brokenImagesPanel"_s,
        u"printPanel"_s,   u"savePanel"_s,      u"mergePanel"_s,   u"toArchivePanel"_s,
        u"archivePanel"_s, u"searchPanel"_s,    u"lookPanel"_s,    u"helpPanel"_s};
    const QStringList signalOf{
        u"backPressed"_s,    u"refreshPressed"_s,   u"forwardPressed"_s, u"webBrowserPressed"_s,
        u"zoomPressed"_s,    u"blankPagePressed"_s, u"folderPressed"_s,  u"brokenImagesPressed"_s,
        u"printPressed"_s,   u"savePressed"_s,      u"mergePressed"_s,   u"toArchivePressed"_s,
        u"archivePressed"_s, u"searchPressed"_s,    u"lookPressed"_s,    u"helpPressed"_s};
    const QMetaObject &meta = *bar.metaObject();
    for (qsizetype i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].toStdString());
        auto *panelControl = control<BarPanel>(bar, order[i].toUtf8().constData());
        ASSERT_EQ(QApplication::focusWidget(), panelControl);
        // The focus band in the highlight colour, which the panel shows only while focused.
        const QColor band = panelControl->palette().color(QPalette::Highlight);
        EXPECT_TRUE(hasColour(panelControl->grab().toImage(), band));
        QMetaMethod signal;
        for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
            if (meta.method(m).name() == signalOf[i].toUtf8())
                signal = meta.method(m);
        ASSERT_TRUE(signal.isValid());
        QSignalSpy pressed(&bar, signal);
        keys({Qt::Key_Return});
        ASSERT_EQ(pressed.count(), 1);
        if (signal.parameterCount() == 1) {
            EXPECT_EQ(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
            keys({Qt::Key_Menu});
            ASSERT_EQ(pressed.count(), 2);
            EXPECT_EQ(pressed.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        }
        keys({Qt::Key_Tab});
        EXPECT_FALSE(hasColour(panelControl->grab().toImage(), band));
    }

    // The reading button follows the bar; Enter opens the panel, as F7 does from anywhere.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), u"readingPanelButton"_s);
    EXPECT_TRUE(QApplication::focusWidget()->toolTip().contains(u"F7"_s));
    keys({Qt::Key_Return});
    ASSERT_TRUE(norvix::test::waitFor([&] { return panel().isVisible(); }, 5000));
    panel().hide();
    QApplication::setActiveWindow(m_form.get());
    keys({Qt::Key_F7});
    ASSERT_TRUE(norvix::test::waitFor([&] { return panel().isVisible(); }, 5000));
    // In the panel: the colours' choices walk with the arrow keys.
    QApplication::setActiveWindow(&panel());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel()));
    ASSERT_EQ(QApplication::focusWidget(), control<QRadioButton>(panel(), "pageColours"));
    keys({Qt::Key_Down});
    EXPECT_TRUE(control<QRadioButton>(panel(), "whiteOnBlack")->isChecked());
    EXPECT_EQ(aids().choice().scheme, norvix::readability::Scheme::WhiteOnBlack);
}

// Two pupils at one machine: each gets their own choice back, now and after a restart;
// one who chose nothing reads by the machine's default.
TEST_F(ReadingAidsTest, EachLearnerGetsTheirChoiceBack)
{
    startSample();
    const auto learner = [this](const QString &name) {
        QString error;
        ASSERT_TRUE(m_form->session().commands().RunCommand(u"HIS "_s + name, &error))
            << error.toStdString();
    };
    const auto tagFace = [this] { return tag(3)->grab().toImage(); };
    control<QComboBox>(panel(), "textSize")->setCurrentIndex(1); // the machine's: 125 %
    learner(u"hana"_s);
    EXPECT_EQ(aids().choice().textPercent, 125);
    control<QRadioButton>(panel(), "whiteOnBlack")->click();
    learner(u"taro"_s);
    EXPECT_EQ(aids().choice().scheme, norvix::readability::Scheme::PageOwn);
    EXPECT_LT(shareOf(tagFace(), Qt::black), 0.1);
    control<QRadioButton>(panel(), "blackOnCream")->click();
    learner(u"hana"_s);
    EXPECT_TRUE(control<QRadioButton>(panel(), "whiteOnBlack")->isChecked());
    EXPECT_GT(shareOf(tagFace(), Qt::black), 0.4);

    norvix::test::closeMainWindow(m_form);
    start();
    EXPECT_EQ(aids().choice().textPercent, 125);
    EXPECT_EQ(aids().choice().scheme, norvix::readability::Scheme::PageOwn);
    learner(u"taro"_s);
    EXPECT_EQ(aids().choice().scheme, norvix::readability::Scheme::BlackOnCream);
    EXPECT_GT(shareOf(tagFace(), QColor(0xff, 0xf8, 0xd0)), 0.4);
}

// The panel drives the page's furigana and read-aloud; a learner's furigana and speed come
// back with the rest of their choice.
TEST_F(ReadingAidsTest, PanelDrivesFuriganaAndReadAloud)
{
    startSample();
    auto *reading = m_form->findChild<norvix::reading::PageReading *>(u"pageReading"_s);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(control<QPushButton>(panel(), "readAloudStart")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(panel(), "readAloudPause")->isEnabled());
    control<QComboBox>(panel(), "furiganaGrade")->setCurrentIndex(3);
    control<QCheckBox>(panel(), "furiganaOn")->click();
    control<QSlider>(panel(), "readAloudSpeed")->setValue(150);
    EXPECT_TRUE(reading->furiganaShown());
    EXPECT_EQ(reading->furiganaGrade(), 3);
    EXPECT_DOUBLE_EQ(reading->readingRate(), 1.5);

    QString error;
    ASSERT_TRUE(m_form->session().commands().RunCommand(u"HIS taro"_s, &error))
        << error.toStdString();
    EXPECT_TRUE(reading->furiganaShown()); // the machine's default, where taro begins
    control<QCheckBox>(panel(), "furiganaOn")->click();
    control<QSlider>(panel(), "readAloudSpeed")->setValue(70);
    EXPECT_FALSE(reading->furiganaShown());
    ASSERT_TRUE(m_form->session().commands().RunCommand(u"HIS Norvix"_s, &error))
        << error.toStdString();
    EXPECT_TRUE(reading->furiganaShown());
    EXPECT_EQ(reading->furiganaGrade(), 3);
    EXPECT_DOUBLE_EQ(reading->readingRate(), 1.5);
    EXPECT_TRUE(control<QCheckBox>(panel(), "furiganaOn")->isChecked());
}
