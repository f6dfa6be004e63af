// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "app/startup.h"
#include "browser/browser.h"
#include "loopbackserver.h"
#include "navigation/tagbutton.h"
#include "navigation/tagpane.h"
#include "platform/processes.h"
#include "session/booksession.h"
#include "session/commandrunner.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using norvix::app::MainWindow;
using norvix::browser::Browser;
using norvix::test::control;
using norvix::test::waitFor;

namespace {

// The main window on a works folder "book", its first page a.htm, the desktop's opener
// watched.
class FileWindowTest : public ::testing::Test
{
protected:
    // The window is destroyed here rather than with the fixture's members: `opened` is declared
    // after `form`, so it would be gone first while the window still held the callback that
    // appends to it. The temporary folder also outlives the window this way.
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
    }

    // Tools and environment variables a test needs are put in place before this call. It returns
    // void because ASSERT_TRUE leaves the function with a plain return.
    void start()
    {
        works = dir.path() + u"/book"_s;
        // The embedded project has a space in its name, which later shows whether the path reaches
        // the program as one argument. It is also the name the MicroWorlds button's caption must
        // give.
        norvix::test::writeSjis(works, u"a.htm"_s,
                                u"<html><head><title>A</title></head><body>"
                                u"<embed src=\"my game.mwx\"></body></html>"_s);
        norvix::test::writeSjis(works, u"b.htm"_s,
                                u"<html><head><title>B</title></head><body>b</body></html>"_s);
        form =
            std::make_unique<MainWindow>(norvix::test::launcherStart(dir.path(), u"book.norvix"_s));
        MainWindow::Desktop desktop;
        // Addresses are recorded and reported as opened, so no real browser starts during the
        // test.
        desktop.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        // Programs are really started, unlike addresses; the tests run shell scripts as their
        // tools.
        desktop.startDetached = [](const norvix::platform::Command &c) {
            return norvix::platform::startDetached(c);
        };
        desktop.runAndWait = [](const norvix::platform::Command &c, const QString &folder) {
            return norvix::platform::runAndWait(c, folder);
        };
        desktop.beep = [] {};
        form->setDesktop(desktop);
        ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*form));
    }

    Browser *pageBrowser() const { return control<Browser>(*form, "pageBrowser"); }

    QTemporaryDir dir;
    QString works;
    std::unique_ptr<MainWindow> form;
    QList<QUrl> opened;
};

TEST_F(FileWindowTest, AFailingFileWordStopsTheChainWithItsMessage)
{
    qputenv("NORVIX_PAINT", (dir.path() + u"/no-such-painter"_s).toUtf8());
    start();
    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, form.get(), [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    answer.start(20);
    QSignalSpy loads(pageBrowser(), &Browser::DocumentComplete);
    pageBrowser()->RunScript(u"location.href = '$PAINT pic,$NEXT'"_s, form.get());
    ASSERT_TRUE(
        waitFor([&] { return !message.isEmpty() && !form->session().commands().isRunning(); }));
    qunsetenv("NORVIX_PAINT");
    EXPECT_TRUE(message.contains(u"絵を描くプログラムを起動できません"_s)) << message.toStdString();
    // NEXT never ran.
    EXPECT_EQ(form->session().levels().CurrentIndex(), 0);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
    // The picture was made before the painter failed, and stays for the next try.
    EXPECT_TRUE(QFile::exists(works + u"/pic.bmp"_s));
}

TEST_F(FileWindowTest, CopyOutsideTheBookAsksWithTheFullPathAndDefaultsToNo)
{
    start();
    const QString target = dir.path() + u"/outside/a.htm"_s;
    QStringList questions, errors;
    bool yes = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, form.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box->icon() == QMessageBox::Question) {
            questions << box->text();
            QAbstractButton *no = box->defaultButton();
            EXPECT_EQ(no, box->button(QMessageBox::No));
            (yes ? box->button(QMessageBox::Yes) : no)->click();
        } else {
            errors << box->text();
            box->accept();
        }
    });
    answer.start(20);
    const auto copy = [&] {
        pageBrowser()->RunScript(u"location.href = '$COPY a.htm %1,$NEXT'"_s.arg(target),
                                 form.get());
        return waitFor(
            [&] { return !questions.isEmpty() && !form->session().commands().isRunning(); });
    };
    ASSERT_TRUE(copy());
    EXPECT_TRUE(questions[0].contains(target)) << questions[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(u"書き込みを取りやめました"_s));
    EXPECT_EQ(form->session().levels().CurrentIndex(), 0);

    questions.clear();
    yes = true;
    ASSERT_TRUE(copy());
    EXPECT_TRUE(waitFor([&] { return form->session().levels().CurrentIndex() == 1; }));
    EXPECT_EQ(norvix::test::readBytes(target), norvix::test::readBytes(works + u"/a.htm"_s));
}

// SAVE from a page, through the window's worker and progress dialog: written whole, the caption
// given back and the chain going on.
TEST_F(FileWindowTest, SaveFromAPageWritesTheWholeFileAndTheChainGoesOn)
{
    norvix::test::LoopbackServer server;
    ASSERT_TRUE(server.start());
    QByteArray body(300000, 'x');
    body.prepend("<html>");
    server.addPage(u"/file.bin"_s, body);
    start();
    const QString address = server.address(u"/file.bin"_s).mid(7); // SAVE adds "http://"
    pageBrowser()->RunScript(u"location.href = '$SAVE %1 got/file.bin,$NEXT'"_s.arg(address),
                             form.get());
    ASSERT_TRUE(waitFor([&] { return form->session().levels().CurrentIndex() == 1; }));
    EXPECT_EQ(norvix::test::readBytes(works + u"/got/file.bin"_s), body);
    EXPECT_FALSE(form->windowTitle().contains(u"Byte"_s)) << form->windowTitle().toStdString();
}

TEST_F(FileWindowTest, AWaitedProgramKeepsTheWindowPaintingButDisabled)
{
    // A tool that adds a page and ends only when the test lets it.
    const QString tool = norvix::test::writeFile(
        dir.path() + u"/book"_s, u"TOOL.EXE"_s,
        "#!/bin/sh\ncp \"$(dirname \"$0\")/b.htm\" \"$(dirname \"$0\")/c.htm\"\n"
        "touch \"$0.running\"\nwhile [ ! -e \"$0.go\" ]; do sleep 0.02; done\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    start();
    auto *tags = control<norvix::navigation::TagPane>(*form, "tagPane");
    ASSERT_EQ(tags->count(), 2);

    bool sawDisabled = false;
    QImage painted;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, form.get(), [&] {
        if (!QFileInfo::exists(tool + u".running"_s) || QFileInfo::exists(tool + u".go"_s))
            return;
        sawDisabled = !form->isEnabled();
        painted = form->grab().toImage();
        // A click on the second tag while the tool runs is dropped.
        QTest::mouseClick(tags->button(1), Qt::LeftButton);
        norvix::test::writeFile(dir.path() + u"/book"_s, u"TOOL.EXE.go"_s, "");
    });
    watch.start(20);
    QSignalSpy loads(pageBrowser(), &Browser::DocumentComplete);
    pageBrowser()->RunScript(u"location.href = '$TOOL.EXE'"_s, form.get());
    ASSERT_TRUE(
        waitFor([&] { return !loads.isEmpty() && !form->session().commands().isRunning(); }));
    watch.stop();
    EXPECT_TRUE(sawDisabled);
    EXPECT_FALSE(painted.isNull());
    EXPECT_TRUE(form->isEnabled());
    // The level was read again: the tool's page is a tag, the page shown is still the first.
    EXPECT_EQ(tags->count(), 3);
    EXPECT_EQ(form->session().levels().CurrentIndex(), 0);
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
}

TEST_F(FileWindowTest, TheWebBrowserPanelAndTheMicroWorldsButtonStartTheirPrograms)
{
    // A stand-in MicroWorlds EX that writes its arguments.
    const QString mwex =
        norvix::test::writeFile(dir.path() + u"/book/MWEX"_s, u"mwex.exe"_s,
                                "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    // The script prints one argument per line, so a path split at its space would show up as two
    // lines.
    QFile::setPermissions(mwex, QFile::permissions(mwex) | QFile::ExeOwner);
    start();

    // A press without a release is enough for the panel.
    QTest::mousePress(control<QLabel>(*form, "webBrowserPanel"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(pageBrowser()->LocationURL()));
    EXPECT_EQ(control<QLabel>(*form, "waitCaption")->text(),
              pageBrowser()->LocationURL() + u"を起動中!!"_s);

    auto *button = control<QToolButton>(*form, "microWorldsButton");
    ASSERT_TRUE(button->isVisibleTo(form.get()));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(control<QLabel>(*form, "waitCaption")->text(),
              u"マイクロワールドEXの my game.mwx を起動中!!"_s);
    // The shell creates the output file before printf fills it, so the wait is for its size, not
    // its existence.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(mwex + u".args"_s).size() > 0; }));
    EXPECT_EQ(norvix::test::readBytes(mwex + u".args"_s), (works + u"/my game.mwx\n"_s).toUtf8());

    // A link to a project file starts it on that project.
    norvix::test::writeFile(works, u"sub/other.MWX"_s, "project");
    // Without this the next wait would end at once on the output of the first start.
    QFile::remove(mwex + u".args"_s);
    pageBrowser()->RunScript(u"location.href = 'sub/other.MWX'"_s, form.get());
    ASSERT_TRUE(waitFor([&] { return QFileInfo(mwex + u".args"_s).size() > 0; }));
    EXPECT_EQ(norvix::test::readBytes(mwex + u".args"_s), (works + u"/sub/other.MWX\n"_s).toUtf8());
    EXPECT_TRUE(pageBrowser()->LocationURL().endsWith(u"/a.htm"_s));
}

} // namespace
