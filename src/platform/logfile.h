// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's log: every message Qt would print on standard error is printed there as
// before and also appended to a file a teacher can send in when something goes wrong.
namespace norvix::platform::logfile {

// ~/.local/state/norvix/norvix.log (XDG_STATE_HOME where set).
QString defaultPath();

// A log over this size is renamed to "<path>.1" (replacing an older one) before writing on.
inline constexpr qint64 rotateSize = 1024 * 1024;

// Installs the message handler that writes every message to path as well as to standard
// error, as before.
void install(const QString &path = defaultPath());

// A line for the log file only (what the program did, such as the pages it showed); does
// nothing before install().
void note(const QString &text);

} // namespace norvix::platform::logfile
