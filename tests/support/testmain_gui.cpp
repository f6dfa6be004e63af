#include "testsupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include "browser/sanitizeroptions.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests meant for a real display run offscreen (and skip) when there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    return RUN_ALL_TESTS();
}
