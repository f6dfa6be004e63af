// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "support/eventwait.h"
#include "support/mainwindowstart.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set for the child run on a display of its own, with a window manager that frames and
// places windows as a desktop does.
constexpr const char *kChildSwitch = "NORVIX_WINDOWFIT_CHILD";

// The scaled window at the screen's top-left corner, frame and name panel inside it.
TEST(WindowFitChild, TheWindowAndItsNamePanelLieInsideTheScreen)
{
    if (qEnvironmentVariableIsEmpty(kChildSwitch))
        GTEST_SKIP() << "run by WindowFit on a display with a window manager";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &name : {u"a.htm"_s, u"b.htm"_s})
        norvix::test::writeFile(dir.path() + u"/Biology"_s, name, norvix::test::sjisPage(name));
    auto form = std::make_unique<norvix::app::MainWindow>(
        norvix::test::launcherStart(dir.path(), u"Biology.norvix"_s));
    form->setDesktop(norvix::test::quietDesktop());
    ASSERT_TRUE(norvix::test::startAndWaitForFirstPage(*form));
    // Framed by the window manager.
    ASSERT_TRUE(
        norvix::test::waitFor([&] { return form->frameGeometry() != form->geometry(); }, 10000));
    const QRect available = form->screen()->availableGeometry();
    const auto fits = [&] {
        return form->frameGeometry().topLeft() == available.topLeft() &&
               available.contains(form->frameGeometry());
    };
    // Placed once the window manager has done its own placing.
    norvix::test::waitFor(fits, 4000);
    const QRect frame = form->frameGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1x%2+%3+%4, window %5x%6+%7+%8")
                     .arg(available.width())
                     .arg(available.height())
                     .arg(available.x())
                     .arg(available.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(frame.x())
                     .arg(frame.y())
                     .toStdString());
    EXPECT_TRUE(fits());
    for (const char *name : {"learnerName", "commandBar", "tagPane"}) {
        SCOPED_TRACE(name);
        const QWidget *part = norvix::test::control<QWidget>(*form, name);
        ASSERT_TRUE(part->isVisible());
        EXPECT_TRUE(available.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())));
    }
    norvix::test::closeMainWindow(form);
}

// At 1.25 on a 1600 x 1000 screen the window, 742 high, once stood where the window manager
// put it, its name panel at or past the screen's bottom edge; at 1.5 it is higher than the
// screen.
TEST(WindowFit, TheScaledWindowFitsTheScreenUnderAWindowManager)
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    const QString openbox = QStandardPaths::findExecutable(u"openbox"_s);
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    QProcess server;
    server.setProgram(xvfb);
    server.setArguments({u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s,
                         u"-nolisten"_s, u"tcp"_s});
    server.start();
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(norvix::test::waitFor([&] { return server.canReadLine(); }, 10000));
    const QString display = u':' + QString::fromLatin1(server.readLine().trimmed());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display);
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(openbox, {});
    ASSERT_TRUE(manager.waitForStarted());
    const auto stop = qScopeGuard([&] {
        manager.kill();
        manager.waitForFinished();
        server.kill();
        server.waitForFinished();
    });
    for (const char *scale : {"1.25", "1.5"}) {
        SCOPED_TRACE(scale);
        QProcessEnvironment child = environment;
        child.insert(QString::fromLatin1(kChildSwitch), u"1"_s);
        child.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        child.insert(u"QT_SCALE_FACTOR"_s, QString::fromLatin1(scale));
        QProcess run;
        run.setProcessEnvironment(child);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=WindowFitChild.*"_s});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QByteArray out = run.readAll();
        EXPECT_EQ(run.exitCode(), 0) << out.right(3000).toStdString();
        EXPECT_TRUE(out.contains("[       OK ] WindowFitChild")) << out.right(3000).toStdString();
    }
}

} // namespace
