// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigation/textconversions.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::navigation {

QString UrlLastSegment(const QString &s)
{
    const qsizetype slash = s.lastIndexOf(u'/');
    return slash < 0 ? s : s.mid(slash + 1);
}

QString UrlToLocalPath(const QString &s)
{
    if (s.contains(u"http://"_s))
        return {};
    const qsizetype at = s.indexOf(u"file:///"_s);
    if (at < 0)
        return s;
    // "file:///home/a.htm" is the local path "/home/a.htm"; a page made on Windows may
    // name "file:///C:/a.htm", which stays "C:/a.htm".
    QString path = s.mid(at + 7);
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':')
        path.remove(0, 1);
    path.replace(u'\\', u'/');
    path.replace(u"%20"_s, u" "_s);
    return path;
}

QString EscapeTitle(const QString &s)
{
    QString r = s;
    // Only the angle brackets are replaced; an ampersand stays as it is.
    r.replace(u"<"_s, u"&lt;"_s);
    r.replace(u">"_s, u"&gt;"_s);
    return r;
}

QString UnescapeTitle(const QString &s)
{
    QString r = s;
    r.replace(u"&lt;"_s, u"<"_s);
    r.replace(u"&gt;"_s, u">"_s);
    return r;
}

} // namespace norvix::navigation
