// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <thread>

namespace norvix::platform {

// removeSaveLeftovers on a thread of its own that runs only when the machine is otherwise
// idle: a walk of a whole book (some 100 ms for 20,000 pages) never holds up the window.
// Destroyed, it stops between files and waits for its thread.
class LeftoverSweep final
{
public:
    LeftoverSweep(const QString &folder, const QDateTime &modifiedBefore);
    ~LeftoverSweep();
    LeftoverSweep(const LeftoverSweep &) = delete;
    LeftoverSweep &operator=(const LeftoverSweep &) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace norvix::platform
