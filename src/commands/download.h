// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace norvix::commands {

// DownloadFile: fetches address afresh (no cached copy, the agent-name setting, the
// system's proxy, at most five redirects) into target, in an event loop of its own on the
// calling thread (any thread: the window runs it on a worker). The bytes go to the target's
// temporary as they arrive (never held whole in memory). progress gets the running count of whole
// blocks of 1024 bytes, at once for the first block, then at most every 100 ms, and the exact total
// at the end; when it returns false the download stops (within a tenth of a second, data or not).
// The target is replaced only by a complete transfer with a 2xx status; on any failure it stays as
// it was and error gets a message for the user.
bool DownloadFile(const QUrl &address, const QString &target,
                  const std::function<bool(qint64 bytes)> &progress, QString *error);

} // namespace norvix::commands
