// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Searching and shaping page text the way the authoring code cuts pages: by tag texts,
// never by parsing.
namespace norvix::authoring {

// The text with every line end (CR LF, lone CR, lone LF) as CR LF and a CR LF after the
// last line, as a page is handled in memory and written.
QString normalizeLineEnds(QStringView text);

// Position of the tag "<" + name (name may start with "/" for a closing tag) at or after
// from, ignoring ASCII case; the name must be followed by a blank, ">", "/" or the end of
// the text, so that "<P" does not find "<PRE" nor "</P" "</PRE>". -1 when absent.
qsizetype findTag(QStringView text, QStringView name, qsizetype from = 0);

// The text without its trailing spaces and control characters (a full-width space stays).
QString trimTrailingBlanks(QStringView text);

// The text without the CR and LF characters at its end.
QString trimTrailingLineEnds(QStringView text);

// The first value between double quotes in text; empty when there is none.
QString firstQuotedValue(QStringView text);

// The smallest n from 1 up for which folder holds no base + n + extension (letter case
// ignored).
int freeNumber(const QString &folder, const QString &base, const QString &extension);

// A free name for a new page in folder: base + n + extension for the smallest n from 1 up
// ("TXT1.html"). Names differing only in letter case count as taken. Returns the full path.
// Copies take their names by platform::freeCopyName instead.
QString freeNumberedPath(const QString &folder, const QString &base, const QString &extension);

} // namespace norvix::authoring
