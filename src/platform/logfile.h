// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>

// The program's log: every message Qt would print on standard error is appended to a file a
// teacher can send in when something goes wrong. The terminal shows only what is wrong: the
// program's own warnings and anything critical; NORVIX_DEBUG=1 shows everything there as
// well (the engine's start-up report, Qt's warnings).
namespace norvix::platform::logfile {

// The program's own messages, as against Qt's and the engine's: qCWarning(programLog) is a
// real problem, and reaches the terminal.
Q_DECLARE_LOGGING_CATEGORY(programLog)

// NORVIX_DEBUG is set (and not "0").
bool debugRequested();

// ~/.local/state/norvix/norvix.log (XDG_STATE_HOME where set).
QString defaultPath();

// A log over this size is renamed to "<path>.1" (replacing an older one) before writing on.
inline constexpr qint64 rotateSize = 1024 * 1024;

// Installs the message handler that writes every message to path, and to standard error
// what belongs there (see above).
void install(const QString &path = defaultPath());

// Until install(), before anything may be written (the command line not yet read), the
// messages are kept in memory for the file; those for the terminal still reach it.
void hold();

// A line for the log file only (what the program did, such as the pages it showed); does
// nothing before install().
void note(const QString &text);

} // namespace norvix::platform::logfile
