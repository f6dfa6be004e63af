#pragma once

#include <QString>
#include <QUrl>

namespace norvix::navigation {

// Where a page entry of the top level is found.
struct PageAddress
{
    bool web = false;     // an "http://" entry, navigated as written
    QString path;         // the local file (empty for a web entry)
    QString url;          // CurrentPageURL: the entry as written, or "file://" + path
    QUrl navigation;      // what the browser is pointed at
};

// A bare name resolves in the level folder; an entry holding ":" is a "file:" address
// or a full path of its own.
PageAddress pageAddressFor(const QString &entry, const QString &levelFolder);

// How many pages the archive folder PACK of the works folder holds ("*.htm*").
int archiveCount(const QString &worksFolder);
// The caption of the archive button for that count.
QString archiveCaption(int count);

} // namespace norvix::navigation
