// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace norvix::app {

// What the main window keeps between events about itself; the book's own state (levels,
// counters, learner) is its session's.
struct MainWindowState
{
    QStringList FolderTools; // ListBox3: tools of the level folder, in tag-menu order

    QString WorksName;
    int TagTextWidth = 20;
    int TagMargin = 2;
    int CoverWidth = 0;
    int RestWidth = 0;
    int WindowHeight = 742;
    bool SnapshotView = false;
    // ActiveBrowser: the page browser takes refresh and "保存"; false while the zoom
    // picture is shown.
    bool pageBrowserActive = false;
    int BatchMode = 0;
};

} // namespace norvix::app
