// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Quiz markup in page text: （answer｜choice｜choice…） becomes a drop-down question checked
// by generated script, and back.
namespace norvix::authoring {

// The page with every quiz markup of its body turned into a SELECT element, and the
// generated check script and answer buttons wrapped around the body (a single "next"
// button when the page has no question). A text without "<BODY" comes back unchanged.
QString AddPageScript(const QString &page);

// With an empty fill: the generated blocks removed and the SELECT elements in the form
// AddPageScript writes turned back into quiz markup, also on a page without blocks (any
// other SELECT stays). With a fill:
// the blocks removed and every question turned into a blank of one fill per Shift_JIS byte
// of its answer (also for markup never converted).
QString RemovePageScript(const QString &page, const QString &fill);

// text repeated count times; empty for a count of 0 or less.
QString RepeatText(const QString &text, int count);

} // namespace norvix::authoring
