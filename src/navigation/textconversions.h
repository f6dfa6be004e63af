// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::navigation {

// The text after the last "/", or the whole text when it has none.
QString UrlLastSegment(const QString &s);
// A local path for a page address: empty for a web (http://) address, the path of a
// file:// address (only "%20" decoded; the browser wrapper hands other characters over
// decoded already), anything else unchanged.
QString UrlToLocalPath(const QString &s);
// Title text as stored in a page file and as shown.
QString EscapeTitle(const QString &s);
QString UnescapeTitle(const QString &s);

} // namespace norvix::navigation
