// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs the tests under a QCoreApplication, handing a temporary folder to isolateUserFolders()
// before the first one starts.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    norvix::test::isolateUserFolders(home);
    return RUN_ALL_TESTS();
}
