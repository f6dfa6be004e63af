// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderreading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

using norvix::platform::ReadingThreads;

// A task that runs out of memory (or throws anything) reaches the waiting thread, which
// can end the command with its own exit code, instead of ending the process on the spot.
TEST(ReadingThreads, ATasksExceptionReachesTheWaitingThreadOnce)
{
    ReadingThreads crew(4);
    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i)
        crew.post([&ran, i] {
            ++ran;
            if (i % 10 == 3)
                throw std::bad_alloc();
        });
    EXPECT_THROW(crew.wait(), std::bad_alloc);
    EXPECT_EQ(ran, 100); // the others still ran
    crew.post([&ran] { ++ran; });
    EXPECT_NO_THROW(crew.wait());
    EXPECT_EQ(ran, 101);
}

} // namespace
