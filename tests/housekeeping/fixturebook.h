// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace norvix::test {

// A small textbook made the way teachers' folders come from Windows: mixed-case names,
// "\" and %20 in references, an HREF in capitals, a picture shared by pages of two
// folders, a picture only the cover uses, pages embedding each other, files no page uses.
struct FixtureBook
{
    QString works;
    // What no page uses: the names orphan clean-up must offer, relative to works.
    QStringList unused;
};
FixtureBook makeFixtureBook(const QString &works);

// The files under folder (relative paths, sorted) with their bytes, to compare a folder
// with what it was.
QStringList folderSnapshot(const QString &folder);

} // namespace norvix::test
