// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/starttimes.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>

namespace norvix::platform::starttimes {

void mark(const char *what)
{
    // Read once, at the first call; setting the variable later changes nothing.
    static const bool enabled = qEnvironmentVariableIsSet("NORVIX_START_TIMES");
    if (!enabled)
        return;
    static QElapsedTimer clock;
    // The first enabled call starts the clock, so its own mark reads about 0.0 ms.
    if (!clock.isValid())
        clock.start();
    std::fprintf(stderr, "start %7.1f ms %s\n", clock.nsecsElapsed() / 1e6, what);
}

} // namespace norvix::platform::starttimes
