#include "platform/leftoversweep.h"

#include "platform/files.h"
#include "platform/folderreading.h"
#include "platform/starttimes.h"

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
    m_thread.join();
}

} // namespace norvix::platform
