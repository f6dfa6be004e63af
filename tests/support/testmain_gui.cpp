// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include "browser/rendering.h"
#include "browser/sanitizeroptions.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests meant for a real display run offscreen (and skip) when there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Pages are drawn as the program would draw them on this display.
    if (!norvix::browser::rendering::chooseBeforeApplication())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    norvix::browser::rendering::afterApplication();
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    return RUN_ALL_TESTS();
}
