// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barpanel.h"
#include "app/mainwindow.h"
#include "app/mainwindowstate.h"
#include "app/pageoutput.h"
#include "app/pagepane.h"
#include "app/startup.h"
#include "app/windowscale.h"
#include "browser/browser.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "output/zoompicture.h"
#include "platform/processes.h"
#include "platform/settings.h"
#include "support/eventwait.h"
#include "support/fulldisk.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include "pdfmeasure.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::BarPanel;
using norvix::app::MainWindow;
using norvix::app::PageOutput;
using norvix::browser::Browser;
using norvix::output::ZoomPicture;
using norvix::test::control;
using norvix::test::sjisPage;
using norvix::test::waitFor;
using norvix::test::writeFile;

namespace {

// Starts a main window over a small textbook folder in a temporary directory and drives its bar
// buttons, checking what copying, printing, saving, zooming and help leave behind. The fixture
// writes the pages; start() builds the window, swaps the dialogs for recording lambdas and waits
// until the first page is painted. Those lambdas note what the window asked for in members such as
// m_jobTitle and m_suggested, and read m_savePath and m_failInDialog when called, so a test may
// change these after start(). Results are judged by colours in grabbed pictures, by files and by
// shown messages.
const QColor kTopLeft(255, 0, 0), kTopRight(0, 160, 0), kBottomLeft(0, 0, 255),
    kBottomRight(255, 255, 0);

// Four coloured quarters of the view, so a picture of it shows where each part went.
QString quarters()
{
    QString body;
    const auto quarter = [&body](const char *where, const QColor &colour) {
        body += u"<div style=\"position:fixed;%1;width:50%;height:50%;background:%2\"></div>"_s.arg(
            QString::fromLatin1(where), colour.name());
    };
    quarter("left:0;top:0", kTopLeft);
    quarter("right:0;top:0", kTopRight);
    quarter("left:0;bottom:0", kBottomLeft);
    quarter("right:0;bottom:0", kBottomRight);
    return body;
}

// Each channel may differ by less than 30, which absorbs small rendering differences. The quarter
// colours stay apart: red and yellow, for example, differ by 255 in green.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 &&
           qAbs(a.blue() - b.blue()) < 30;
}

// SetUp() writes the pages but builds no window, so a test can add pages or change the environment
// before it calls start(). The accessors look the widgets up in m_form and must not be used before
// that.
class PageOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(works(), u"a.htm"_s, sjisPage(u"Apple"_s, quarters()));
        writeFile(works(), u"b.htm"_s,
                  sjisPage(u"Banana"_s, u"<p>banana</p><img src=\"pic.png\">"_s));
        // The picture lies beside b.htm because the page names it by a relative address. The save
        // test looks for its copy.
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::magenta);
        ASSERT_TRUE(pic.save(works() + u"/pic.png"_s));
    }
    // Also called in the middle of a test to end one run of the window before start() begins the
    // next over the same folder.
    void TearDown() override { norvix::test::closeMainWindow(m_form); }

    QString works() const { return m_dir.path() + u"/Biology"_s; }
    Browser *pageBrowser() const { return control<Browser>(*m_form, "pageBrowser"); }
    QWidget *pane() const { return control<QWidget>(*m_form, "pagePane"); }
    BarPanel *panel(const char *name) const { return control<BarPanel>(*m_form, name); }
    ZoomPicture *snapshot() const { return control<ZoomPicture>(*m_form, "snapshot"); }
    // The normal state of the pane's bottom edge. Output swaps the bar for the footer for a while,
    // so both halves are checked: a bar that returned beside a footer still showing would not
    // pass.
    bool barShown() const
    {
        return control<QWidget>(*m_form, "commandBar")->isVisible() &&
               !control<QWidget>(*m_form, "footer")->isVisible();
    }

    // The launcher name selects what is opened; the default opens the Biology folder, whose first
    // page is expected to be a.htm.
    void start(const QString &launcher = u"Biology.norvix"_s)
    {
        m_form = std::make_unique<MainWindow>(norvix::test::launcherStart(m_dir.path(), launcher));
        norvix::app::MainWindow::Desktop desktop =
            norvix::test::recordingDesktop(m_opened, m_openWorks);
        PageOutput::Dialogs dialogs;
        // Every job gets a new printer that writes a PDF to m_pdf, so no real printer or queue is
        // needed and the result can be measured afterwards.
        dialogs.print.printer = [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_pdf);
            printer->setResolution(300);
            return printer;
        };
        dialogs.print.choosePrinter = [this](QPrinter &printer, QWidget *) {
            ++m_printDialogs;
            m_jobTitle = printer.docName();
            // The footer is read while the dialog is open, the one moment at which a test can see
            // that it has already taken the bar's place. An empty text means it was hidden.
            m_footerDuringDialog = control<QLabel>(*m_form, "footer")->isVisible()
                                       ? control<QLabel>(*m_form, "footer")->text()
                                       : QString();
            // The folder does not exist, so the job fails only after the dialog was accepted, when
            // the window has already changed over for printing.
            if (m_failInDialog)
                printer.setOutputFileName(m_dir.filePath(u"no/such/folder/out.pdf"_s));
            return true;
        };
        dialogs.print.choosePdfFile = [](QWidget *, const QString &) { return QString(); };
        dialogs.chooseSavePath = [this](QWidget *, const QString &suggested) {
            m_suggested = suggested;
            return m_savePath;
        };
        // The replaced dialogs must be in place before the window starts, since the tests press
        // buttons as soon as start() returns.
        desktop.pageDialogs = std::move(dialogs);
        m_form->setDesktop(std::move(desktop));
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*m_form));
        // The page is painted when its top-left quarter shows in a picture of the pane.
        ASSERT_TRUE(waitFor(
            [this] { return near(pane()->grab().toImage().pixelColor(10, 10), kTopLeft); }));
    }

    // Presses and releases without moving, so one call is one use of a button. The widget is
    // looked up again for each event.
    void press(const char *panelName, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(panel(panelName), button);
        QTest::mouseRelease(panel(panelName), button);
    }

    // Navigation ends later than the click that began it. Waiting for both the address and the end
    // of loading keeps a test from reading a page that is still on its way.
    bool shows(const QString &ending)
    {
        return waitFor([&] {
            return !pageBrowser()->isLoading() && pageBrowser()->LocationURL().endsWith(ending);
        });
    }

    // Must stay above m_pdf, whose initialiser calls filePath() on it: members are initialised in
    // the order of their declaration. It also outlives m_form, which is destroyed earlier.
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;
    QList<QUrl> m_opened;
    // What the recording desktop answers when asked to open an address; the help test turns it off
    // after the window has started.
    bool m_openWorks = true;
    QString m_pdf = m_dir.filePath(u"print.pdf"_s);
    int m_printDialogs = 0;
    QString m_jobTitle;
    QString m_footerDuringDialog;
    bool m_failInDialog = false;
    // Empty unless a test sets it, which stands for a cancelled save dialog.
    QString m_savePath;
    QString m_suggested;
};

TEST_F(PageOutputTest, RightClickCopiesThePaneWithTheAddressInPlaceOfTheBar)
{
    start();
    // Emptied first so that the picture read below can come only from this press.
    QApplication::clipboard()->clear();
    press("printPanel", Qt::RightButton);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(m_printDialogs, 0);
    EXPECT_TRUE(barShown());
    // The copied picture counts device pixels and the pane counts logical ones, so sizes are
    // divided by the ratio before they are compared; the margin of 1 allows for rounding. The
    // picture is expected 17 pixels narrower than the pane.
    const qreal ratio = copied.devicePixelRatio();
    EXPECT_NEAR(copied.width() / ratio, pane()->width() - 17, 1);
    EXPECT_NEAR(copied.height() / ratio, pane()->height(), 1);
    EXPECT_TRUE(near(copied.pixelColor(10, 10), kTopLeft));
    EXPECT_TRUE(near(copied.pixelColor(copied.width() - 10, 10), kTopRight));
    // The bottom strip is the white footer, not the teal command bar.
    EXPECT_TRUE(near(copied.pixelColor(3, copied.height() - 3), Qt::white));
    // What was done is said, and the saying is not part of the next picture.
    const QString said = norvix::test::shownMessage(*m_form);
    EXPECT_TRUE(said.contains(u"クリップボードにコピーしました"_s)) << said.toStdString();
    QApplication::clipboard()->clear();
    press("printPanel", Qt::RightButton);
    const QImage again = QApplication::clipboard()->image();
    ASSERT_FALSE(again.isNull());
    EXPECT_TRUE(near(again.pixelColor(10, 10), kTopLeft));
    // This point lies near the border between the red and green quarters, so it is compared with
    // the first copy and not with a fixed colour.
    EXPECT_TRUE(
        near(again.pixelColor(again.width() / 2, 30), copied.pixelColor(again.width() / 2, 30)));
}

TEST_F(PageOutputTest, PrintPutsThePanePictureAtItsFixedPlace)
{
    start();
    press("printPanel");
    EXPECT_EQ(m_printDialogs, 1);
    EXPECT_EQ(m_jobTitle, u"Biology"_s);
    // The address was already in the footer when the dialog opened, so the swap comes before the
    // dialog and not just before painting.
    EXPECT_TRUE(m_footerDuringDialog.endsWith(u"a.htm"_s)) << m_footerDuringDialog.toStdString();
    EXPECT_TRUE(barShown());
    norvix::test::PdfPicture seen;
    EXPECT_TRUE(norvix::test::printedAsPagePicture(m_pdf, &seen));
    // The white footer at the bottom of the picture leaves no ink.
    EXPECT_GT(seen.inkMm.height(), 100);
}

// An album has no textbook name: its print jobs are named after the page.
TEST_F(PageOutputTest, AnAlbumPrintJobIsNamedAfterThePage)
{
    // Written beside the Biology folder, not into it, with the quarters as its body because
    // start() waits for the red one.
    writeFile(m_dir.path(), u"trip.html"_s, sjisPage(u"遠足の写真"_s, quarters()));
    start(u"_trip.norvix"_s);
    press("printPanel");
    EXPECT_EQ(m_printDialogs, 1);
    EXPECT_EQ(m_jobTitle, u"遠足の写真"_s);
    EXPECT_TRUE(QFile::exists(m_pdf));
}

TEST_F(PageOutputTest, CommandBarComesBackWhenPrintingFails)
{
    start();
    m_failInDialog = true;
    press("printPanel");
    EXPECT_EQ(m_printDialogs, 1);
    // The bar has to return on the failing path too, or the window would be left with the footer
    // in its place.
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(QFile::exists(m_pdf));
    const QString said = norvix::test::shownMessage(*m_form);
    EXPECT_TRUE(said.contains(u"印刷"_s)) << said.toStdString();
}

TEST_F(PageOutputTest, ZoomPictureDoublesAroundTheClickedPointAndGoesBack)
{
    start();
    press("zoomPanel");
    ZoomPicture *zoom = snapshot();
    ASSERT_TRUE(zoom->isVisible());
    const QSize size = zoom->size();
    // Seven tenths across lies in the yellow quarter at normal size. After doubling around one
    // quarter it shows the point at 0.25 + 0.45 / 2 = 0.475, which is still red, while nine tenths
    // shows 0.25 + 0.65 / 2 = 0.575, which is yellow.
    const QPoint lowerRight(size.width() * 7 / 10, size.height() * 7 / 10);
    const QPoint farCorner(size.width() * 9 / 10, size.height() * 9 / 10);
    EXPECT_TRUE(near(zoom->grab().toImage().pixelColor(lowerRight), kBottomRight));
    // Doubled around the middle of the red quarter, red reaches three quarters across.
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(size.width() / 4, size.height() / 4));
    QImage seen = zoom->grab().toImage();
    EXPECT_TRUE(near(seen.pixelColor(lowerRight), kTopLeft));
    EXPECT_TRUE(near(seen.pixelColor(farCorner), kBottomRight));
    // A second click at the same point doubles again and does not undo the first: nine tenths now
    // shows 0.25 + 0.65 / 4 = 0.41, so the far corner turns red as well.
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(size.width() / 4, size.height() / 4));
    seen = zoom->grab().toImage();
    EXPECT_TRUE(near(seen.pixelColor(farCorner), kTopLeft));

    // "保存" has nothing to save while the picture is shown.
    m_savePath = m_dir.filePath(u"zoomed.htm"_s);
    press("savePanel");
    // m_suggested is filled only by the save dialog, so an empty text shows that the dialog was
    // not opened.
    EXPECT_TRUE(m_suggested.isEmpty());

    press("zoomPanel");
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_TRUE(near(pane()->grab().toImage().pixelColor(lowerRight), kBottomRight));
    // The page browser takes "保存" again.
    press("savePanel");
    EXPECT_FALSE(m_suggested.isEmpty());
}

TEST_F(PageOutputTest, SaveWritesThePageWithItsFiles)
{
    start();
    // The spy is made before Navigate() so that a quick load cannot finish unseen.
    QSignalSpy loaded(pageBrowser(), &Browser::DocumentComplete);
    pageBrowser()->Navigate(QUrl::fromLocalFile(works() + u"/b.htm"_s));
    ASSERT_TRUE(loaded.wait(20000));
    // Leaving the zoom picture makes "保存" work again at once.
    press("zoomPanel");
    press("zoomPanel");
    m_savePath = m_dir.filePath(u"saved/banana.htm"_s);
    // A folder of its own, so that the listing below finds nothing but what the save made.
    QDir().mkpath(m_dir.filePath(u"saved"_s));
    QSignalSpy saved(&*control<norvix::app::PagePane>(*m_form, "pagePane"),
                     &norvix::app::PagePane::pageSaved);
    press("savePanel");
    EXPECT_EQ(m_suggested, u"b.htm"_s);
    // Saving finishes after the press has returned, so the files are read only once the signal has
    // come. Its second argument tells whether the save worked.
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_TRUE(saved.at(0).at(1).toBool());
    QFile page(m_savePath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("banana"));
    const QStringList files =
        QDir(m_dir.filePath(u"saved"_s)).entryList({u"*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
    // The name of the folder for the page's files is not fixed here. Exactly one must exist, and
    // its name is taken from the listing to reach the picture.
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(QImage(m_dir.filePath(u"saved/"_s + files.at(0) + u"/pic.png"_s)).isNull());
}

// Shift + "印刷": the whole page, also what lies below the view, as text with its links.
TEST_F(PageOutputTest, ShiftPrintPutsTheWholePageIntoThePdfAsText)
{
    // The tall empty block pushes BOTTOMWORD out of the view, so a print of the visible part alone
    // would lack it.
    writeFile(works(), u"c.htm"_s,
              sjisPage(u"Cherry"_s,
                       u"<p>TOPWORD</p><div style=\"height:3000px\"></div>"
                       u"<p><a href=\"https://example.org/target\">BOTTOMWORD</a></p>"_s));
    start();
    QSignalSpy loaded(pageBrowser(), &Browser::DocumentComplete);
    pageBrowser()->Navigate(QUrl::fromLocalFile(works() + u"/c.htm"_s));
    ASSERT_TRUE(loaded.wait(20000));
    QSignalSpy printed(&*control<norvix::app::PagePane>(*m_form, "pagePane"),
                       &norvix::app::PagePane::wholePagePrinted);
    QTest::mousePress(panel("printPanel"), Qt::LeftButton, Qt::ShiftModifier);
    // A second print while the engine works would never finish: it is refused aloud.
    QTest::mousePress(panel("printPanel"), Qt::LeftButton, Qt::ShiftModifier);
    // Still one after two presses: the refused print must not reach the dialog.
    EXPECT_EQ(m_printDialogs, 1);
    EXPECT_TRUE(norvix::test::shownMessage(*m_form).contains(u"前の印刷が終わるまで"_s));
    ASSERT_TRUE(printed.wait(30000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    const QString text = norvix::test::pdfText(m_pdf);
    EXPECT_TRUE(text.contains(u"TOPWORD"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"BOTTOMWORD"_s)) << text.toStdString();
    QFile pdf(m_pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The link target is searched in the raw bytes, because pdftotext gives the visible words and
    // not the address behind them.
    EXPECT_TRUE(pdf.readAll().contains("https://example.org/target"));

    // Once the engine is done, the next print goes through.
    ASSERT_TRUE(waitFor([&] {
        // The press is repeated inside the wait because the engine may still be busy just after
        // the signal. A refused press leaves the count at 1; the first accepted one makes it 2 and
        // ends the loop.
        QTest::mousePress(panel("printPanel"), Qt::LeftButton, Qt::ShiftModifier);
        return m_printDialogs == 2;
    }));
    ASSERT_TRUE(printed.wait(30000));
    EXPECT_TRUE(printed.at(1).at(0).toBool());
}

// Ctrl + wheel and Ctrl + "+"/"-"/"0" in the page zoom the page itself, not the window,
// and the textbook keeps its zoom for the next run.
TEST_F(PageOutputTest, PageZoomStepsAndIsRememberedPerTextbook)
{
    writeFile(works(), u"d.htm"_s,
              sjisPage(u"Date"_s, u"<div style=\"position:fixed;left:0;top:0;width:200px;"
                                  u"height:100px;background:#ff0000\"></div>"_s));
    // Counts red pixels from the left edge along row 20. The block is 200 px wide at 100%, so the
    // count is the zoom times 200.
    const auto redWidth = [this] {
        const QImage seen = pageBrowser()->grab().toImage();
        int x = 0;
        while (x < seen.width() && near(seen.pixelColor(x, 20), kTopLeft))
            ++x;
        return x;
    };
    const auto showD = [&] {
        QSignalSpy loaded(pageBrowser(), &Browser::DocumentComplete);
        pageBrowser()->Navigate(QUrl::fromLocalFile(works() + u"/d.htm"_s));
        return loaded.wait(20000);
    };
    start();
    ASSERT_TRUE(showD());
    ASSERT_TRUE(waitFor([&] { return qAbs(redWidth() - 200) <= 2; })) << redWidth();
    // The web view hands its input to an inner widget; wheel and key events have to be sent there
    // to reach the page.
    QWidget *input = pageBrowser()->view()->focusProxy();
    ASSERT_NE(input, nullptr);
    // An angle of 120 is one notch of a wheel, so it makes one step, from 100% to 110%, or 220
    // pixels of red.
    QWheelEvent wheel(QPointF(50, 50), QPointF(input->mapToGlobal(QPoint(50, 50))), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(input, &wheel);
    EXPECT_TRUE(waitFor([&] { return qAbs(redWidth() - 220) <= 2; })) << redWidth();
    QTest::keyClick(input, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return qAbs(redWidth() - 200) <= 2; })) << redWidth();
    QTest::keyClick(input, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 100% lead to 80%, hence 160 pixels.
    EXPECT_TRUE(waitFor([&] { return qAbs(redWidth() - 160) <= 2; })) << redWidth();
    // No window scale may have been stored for this textbook: the zoom belongs to the page.
    EXPECT_EQ(norvix::app::windowscale::rememberedText(u"scale"_s, works()), QString());

    // Closes the window and starts another over the same folder, as the next run would. No key is
    // pressed this time, so a width of 160 can only come from the remembered zoom.
    TearDown();
    start();
    ASSERT_TRUE(showD());
    EXPECT_TRUE(waitFor([&] { return qAbs(redWidth() - 160) <= 2; })) << redWidth();
}

// After a tag click (the keyboard on the tag, not in the page) Ctrl + "+"/"-"/"0" still zoom
// the page, at once and visibly, and leave the window scale alone.
TEST_F(PageOutputTest, ZoomKeysOutsideThePageZoomThePageAndShowTheLevel)
{
    namespace settings = norvix::platform::settings;
    // Kept to compare at the end, since the setting may already hold a value when the test begins.
    const QString scaleBefore = settings::SettingsFile().value(settings::Key::WindowScale);
    start();
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    auto *tags = control<norvix::navigation::TagPane>(*m_form, "tagPane");
    QTest::mouseClick(tags->button(0), Qt::LeftButton);
    ASSERT_TRUE(shows(u"a.htm"_s));
    // The test depends on the keyboard being on the tag. With the focus in the page, the keys
    // would take the other route.
    ASSERT_EQ(QApplication::focusWidget(), tags->button(0));
    auto *level = control<QLabel>(*m_form, "zoomLevel");
    // The steps build on each other: 1.0 to 1.1, 1.25, back to 1.1, then the reset. The "=" key
    // counts as "+".
    const struct
    {
        Qt::Key key;
        double zoom;
        const char *shown;
    } steps[] = {{Qt::Key_Plus, 1.1, "110%"},
                 {Qt::Key_Equal, 1.25, "125%"},
                 {Qt::Key_Minus, 1.1, "110%"},
                 {Qt::Key_0, 1.0, "100%"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.shown);
        // Sent to the window and not to a widget, so that the key passes through Qt's own delivery
        // to whatever has the focus.
        QTest::keyClick(m_form->windowHandle(), step.key, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(pageBrowser()->Zoom(), step.zoom);
        ASSERT_TRUE(level->isVisible());
        EXPECT_EQ(level->text(), QString::fromLatin1(step.shown));
        // Seen over the page: inside the pane, drawn dark over the page's red quarter.
        const QRect where(level->mapTo(pane(), QPoint(0, 0)), level->size());
        EXPECT_TRUE(pane()->rect().contains(where));
        EXPECT_TRUE(near(pane()->grab().toImage().pixelColor(where.topLeft() + QPoint(2, 2)),
                         QColor(0x30, 0x30, 0x30)));
    }
    EXPECT_EQ(QApplication::focusWidget(), tags->button(0));
    EXPECT_FALSE(control<QWidget>(*m_form, "waitPanel")->isVisible());
    EXPECT_EQ(settings::SettingsFile().value(settings::Key::WindowScale), scaleBefore);
    EXPECT_EQ(norvix::app::windowscale::rememberedText(u"scale"_s, works()), QString());
    // The level goes after a moment.
    EXPECT_TRUE(waitFor([&] { return !level->isVisible(); }, 5000));
}

// The page zoom is written at every step; on a full disk the step says it was not remembered
// and the settings file stays as it was.
TEST_F(PageOutputTest, ZoomStepsOnAFullDiskSayTheyWereNotRemembered)
{
    norvix::test::FullDisk disk;
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // The settings are moved to the small disk before start(), so the window uses them from the
    // beginning. The guard puts the variable back even when an assertion leaves the test early.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", config); });
    const QByteArray old = "[programs]\neditor=gedit\n";
    const QString path = writeFile(disk.path(), u"norvix/norvix.conf"_s, old);
    start();
    // Filled only after the start, so the window comes up normally and the zoom step is the write
    // that runs out of room.
    disk.fill();
    const auto says = [&](const QString &text) {
        return waitFor([&] {
            const QString said = norvix::test::shownMessage(*m_form);
            // The system's reason is asked for only when the disk is a tmpfs; otherwise the
            // message alone has to do.
            return said.contains(text) && (!disk.isTmpfs() || said.contains(disk.reason()));
        });
    };
    QTest::keyClick(pageBrowser()->view()->focusProxy(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(says(u"ページの拡大率を覚えられませんでした"_s))
        << norvix::test::shownMessage(*m_form).toStdString();
    disk.release();
    // Compared byte for byte: a failed write must neither shorten the old file nor leave part of a
    // new one.
    EXPECT_EQ(norvix::test::readBytes(path), old);
}

TEST_F(PageOutputTest, HelpShowsTheFolderHelpInRedAndBack)
{
    writeFile(works(), u"_help.html"_s, sjisPage(u"help"_s, u"<p>folder help</p>"_s));
    start();
    // The help comes up also from the zoom picture, where it can be seen.
    press("zoomPanel");
    press("helpPanel");
    ASSERT_TRUE(shows(u"_help.html"_s));
    EXPECT_FALSE(snapshot()->isVisible());
    // Red marks that the help is showing; the second press returns to the page shown before and to
    // black.
    EXPECT_EQ(panel("helpPanel")->textColor(), QColor(Qt::red));
    press("helpPanel");
    ASSERT_TRUE(shows(u"a.htm"_s));
    EXPECT_EQ(panel("helpPanel")->textColor(), QColor(Qt::black));
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(PageOutputTest, WithoutHelpFileTheHelpAddressOpensOnTheDesktop)
{
    start();
    // Until a help address is set, the button opens nothing and says where to set one.
    press("helpPanel");
    EXPECT_TRUE(m_opened.isEmpty());
    const QString hint = norvix::test::shownMessage(*m_form);
    EXPECT_TRUE(hint.contains(u"「設定」"_s) && hint.contains(u"ヘルプのアドレス"_s))
        << hint.toStdString();
    EXPECT_EQ(panel("helpPanel")->textColor(), QColor(Qt::black));

    // Set while the window is running, so the address has to be looked up at each press and not
    // once at the start.
    qputenv("NORVIX_HELP_ADDRESS", "https://help.example.org/norvix/");
    const auto unset = qScopeGuard([] { qunsetenv("NORVIX_HELP_ADDRESS"); });
    press("helpPanel");
    // Exactly one address, since the press before the variable was set must have added none.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.at(0), QUrl(u"https://help.example.org/norvix/"_s));
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"a.htm"_s));
    EXPECT_EQ(panel("helpPanel")->textColor(), QColor(Qt::black));

    // The desktop now refuses to open the address, and the user must be told so.
    m_openWorks = false;
    press("helpPanel");
    const QString said = norvix::test::shownMessage(*m_form);
    EXPECT_TRUE(said.contains(u"ヘルプのページを開けません"_s)) << said.toStdString();
}

} // namespace
