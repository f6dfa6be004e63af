#pragma once

#include <QString>

// The program's log: every message Qt would print on standard error is printed there as
// before and also appended to a file a teacher can send in when something goes wrong.
namespace norvix::platform::logfile {

// ~/.local/state/norvix/norvix.log (XDG_STATE_HOME where set).
QString defaultPath();

// A log over this size is renamed to "<path>.1" (replacing an older one) before writing on.
inline constexpr qint64 rotateSize = 1024 * 1024;

// Installs the message handler that writes to path as well as standard error. Info
// messages (what the program did, such as the pages it showed) go to the file only.
void install(const QString &path = defaultPath());

} // namespace norvix::platform::logfile
