// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/leftoversweep.h"

#include "platform/files.h"
#include "platform/folderreading.h"
#include "platform/starttimes.h"

#include <pthread.h>
#include <sched.h>

namespace norvix::platform {

LeftoverSweep::LeftoverSweep(const QString &folder, const QDateTime &modifiedBefore)
    : m_thread([this, folder, modifiedBefore] {
          setThreadIdle(true);
          removeSaveLeftovers(folder, modifiedBefore, &m_stop);
          starttimes::mark("leftovers removed");
      })
{
}

LeftoverSweep::~LeftoverSweep()
{
    m_stop = true;
    // Idle, on a busy machine it might not run again for a long while: the program's end
    // would wait for it.
    const sched_param param{};
    ::pthread_setschedparam(m_thread.native_handle(), SCHED_OTHER, &param);
    m_thread.join();
}

} // namespace norvix::platform
