// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>
#include <string>

namespace norvix::test {

// What work run in a child process gave.
struct ChildRun
{
    std::string out;       // what work returned
    bool ended = false;    // by itself, with work done (not killed, not out of time)
    long peakMemoryKb = 0; // the child's largest resident size
    std::string status;    // how it ended, for a failure's message
};

// Runs work in a forked child, its time bounded (seconds) and, where the sanitizer does not
// need the address space, its memory too (addressSpaceMb, 0: no bound). The child must use
// only threads it starts itself (QtConcurrent's pool does not survive the fork).
ChildRun runInChild(const std::function<QByteArray()> &work, unsigned seconds,
                    unsigned addressSpaceMb = 0);

// Whether the tests run under the address sanitizer (memory figures mean little there).
constexpr bool kUnderSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

} // namespace norvix::test
