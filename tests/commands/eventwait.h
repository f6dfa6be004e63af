#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace norvix::test {

// Processes events until condition holds; false when ms passed first.
inline bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace norvix::test
