// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Addresses as the page handlers see them, independent of the engine's encoded form.
namespace norvix::browser {

// The text of an address the way the program's handlers read it: percent escapes of
// non-ASCII bytes decoded (UTF-8, else Shift_JIS as a page in that encoding sends its
// query), ASCII escapes such as "%20" kept as they are, except those of the characters
// the engine escapes on its own (< > " ` { } | ^).
QString handlerAddress(const QUrl &url);

// The URL for an address the program hands to Navigate: "http://", "https://", "file:"
// and "about:" addresses, absolute local paths, Windows-style paths with "\".
QUrl navigationUrl(const QString &address);

} // namespace norvix::browser
