// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/servedpage.h"

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

namespace {

// Edits pages as bytes on their way to the browser and handles the commands they send back. One
// part puts the runtime script in or points a page at a record; the other cuts the chain out of a
// link target and wraps the answer. The search folds only ASCII letters, so positions found also
// hold in the original bytes.
qsizetype indexOfAscii(const QByteArray &bytes, QByteArrayView what, qsizetype from = 0)
{
    const QByteArray lower = bytes.toLower();
    return lower.indexOf(what.toByteArray().toLower(), from);
}

} // namespace

QByteArray withRuntime(const QByteArray &page)
{
    const QByteArray tag = QByteArray("<script src=\"") + runtimeScript + "\"></script>";
    qsizetype at = indexOfAscii(page, "<head");
    if (at >= 0) {
        const qsizetype end = page.indexOf('>', at);
        if (end >= 0)
            return QByteArray(page).insert(end + 1, tag);
    }
    at = indexOfAscii(page, "<html");
    if (at >= 0) {
        const qsizetype end = page.indexOf('>', at);
        if (end >= 0)
            return QByteArray(page).insert(end + 1, "<head>" + tag + "</head>");
    }
    // With neither tag complete, the script goes in front of the whole page.
    return tag + page;
}

QByteArray pointedAtRecord(const QByteArray &page, const QByteArray &address)
{
    const QByteArray marker = "script src=\"";
    const qsizetype at = indexOfAscii(page, marker);
    if (at < 0)
        return page;
    const qsizetype start = at + marker.size();
    const qsizetype end = page.indexOf('"', start);
    if (end < 0)
        return page;
    return QByteArray(page).replace(start, end - start, address);
}

bool isHistoryPage(const QString &fileName)
{
    return fileName.contains(u"history"_s, Qt::CaseInsensitive);
}

QString chainOf(const QString &target)
{
    const qsizetype at = target.indexOf(u'$');
    // Covers both no "$" and one at the very start. "a$b$c" gives "b$c,".
    if (at <= 0)
        return {};
    return target.mid(at + 1) + u',';
}

QByteArray commandAnswerPage(const QByteArray &viewJson)
{
    // "<" escaped so that no text of the answer can end the script.
    QByteArray json = viewJson;
    // The escape stands inside JSON strings, so the script reads it back as "<".
    json.replace("<", "\\u003c");
    return "<!DOCTYPE html><meta charset=\"utf-8\"><script>"
           "parent.postMessage({norvixView:" +
           json + "},location.origin);history.back();</script>";
}

} // namespace norvix::serve
