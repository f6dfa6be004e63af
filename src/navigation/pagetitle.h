// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace norvix::navigation {

// How the title element is found: LoadTitles ignores letter case; reloadTitle looks for
// "<title>" in lower case and else "<TITLE>" in upper case, so mixed case is not found.
enum class TitleTagMatch { AnyCase, UpperOrLower };

// The title a page entry shows, from the page text and its file name (raw: no escapes
// are replaced).
QString titleFromText(const QString &text, const QString &fileName, TitleTagMatch match);

// A file name without folder and extension, and without its order prefix (through the
// first "_").
QString titleFromFileName(const QString &fileName);

// The order prefix of a file name: the text through its first "_" when that is not the
// first character; empty otherwise.
QString orderPrefix(const QString &fileName);

// Reads the title of the page at path. A missing file has an empty title; a file that
// cannot be read has no result (ok false). Only as much of the file is read as decides
// the title.
struct TitleRead
{
    bool ok = true;
    QString title;
    QString error;
};
TitleRead readPageTitle(const QString &path, TitleTagMatch match);

} // namespace norvix::navigation
