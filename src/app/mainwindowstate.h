// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "navigation/levelstack.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace norvix::app {

// Everything the main window keeps between events. The level stack holds PageLists,
// TitleLists, PBanList and DIRList; the rest are the window's own variables with the
// values they start with.
struct MainWindowState
{
    navigation::LevelStack levels;

    QStringList CommandList; // parts of the link command being run
    QStringList FolderTools; // ListBox3: tools of the level folder, in tag-menu order
    QStringList BatchFiles;  // ListBox1: files handed over to be made into pages

    QString WorksName;
    QString WorksFolder;
    int TagTextWidth = 20;
    int TagMargin = 2;
    int CoverWidth = 0;
    int RestWidth = 0;
    int WindowHeight = 742;
    int CentreWidth = 810;
    int LowerPaneHeight = 0;
    std::vector<std::pair<QString, QString>> RecordLines;
    bool ScrollHidden = false;
    QString CurrentPagePath;
    QString CurrentPageURL;
    bool SnapshotView = false;
    int ActiveBrowser = 0;
    int PageScore = 0;
    bool FullShow = false;
    QString FolderHelpFile = QStringLiteral("_help.html");
    QString HelpAddress;
    int LinkPageStep = 0;
    int BrowseDepth = 0;
    QString LastNavigatedURL;
    int BatchMode = 0;
    int FileToolResult = 0;
    QString HistoryFolderName = QStringLiteral("history/Norvix");
    // The level folder and learner the history pages were last pointed for.
    QString HistoryPagesPointedFor;
    // The search window's listing cache key; "xxx" marks the listing out of date.
    QString ListedFolder = QStringLiteral("xxx");
    // How often the key was reset: a listing read ahead before a reset is out of date.
    quint64 listingResets = 0;

    void invalidateSearchListing()
    {
        ListedFolder = QStringLiteral("xxx");
        ++listingResets;
    }
};

} // namespace norvix::app
