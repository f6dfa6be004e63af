// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The changes a page gets on its way to a pupil's browser. They work on the page's bytes
// as written (Shift_JIS or UTF-8): only ASCII is searched and inserted, and no Shift_JIS
// second byte is ASCII punctuation, so no character is split.
namespace norvix::serve {

// The address of the runtime script every served page loads.
inline constexpr char runtimeScript[] = "/_norvix/page.js";

// The page with the runtime script as the first thing of its head (or of the page).
QByteArray withRuntime(const QByteArray &page);

// A history page with its first SCRIPT SRC="..." pointed at address, so it shows the
// pupil's record (the file itself stays as it is for every other pupil).
QByteArray pointedAtRecord(const QByteArray &page, const QByteArray &address);

// Whether a page's file name marks it as a history page.
bool isHistoryPage(const QString &fileName);

// The chain of a navigation target (the text after its first "$", which must not be its
// first character) or empty when the target is no command.
QString chainOf(const QString &target);

// The page a "$" address that the runtime script did not catch gets: it hands the
// session's answer to the frame and steps back to the page it came from.
QByteArray commandAnswerPage(const QByteArray &viewJson);

} // namespace norvix::serve
