// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace norvix::navigation {

// Where a page entry of the top level is found.
struct PageAddress
{
    bool web = false; // an "http://" entry, navigated as written
    QString path;     // the local file (empty for a web entry)
    QString url;      // CurrentPageURL: the entry as written, or "file://" + path
    QUrl navigation;  // what the browser is pointed at
};

// A bare name resolves in the level folder; an entry holding ":" is a "file:" address
// or a full path of its own.
PageAddress pageAddressFor(const QString &entry, const QString &levelFolder);

// The pages of the archive folder PACK of the works folder as entries of its level: its own
// pages in tag order, then those of each sub-folder the copies made ("Sub/x.html").
QStringList archivePages(const QString &worksFolder, bool albumMode = false);
// How many pages the archive holds, in its sub-folders too.
int archiveCount(const QString &worksFolder, bool albumMode = false);
// The caption of the archive button for that count.
QString archiveCaption(int count);

} // namespace norvix::navigation
