// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

#include <functional>

namespace norvix::test {

// Processes events until condition holds; false when ms passed first. Page loads here
// take longer than QTest's default of five seconds on a loaded machine.
inline bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    return QTest::qWaitFor(condition, ms);
}

} // namespace norvix::test
