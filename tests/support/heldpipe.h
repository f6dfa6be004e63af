// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace norvix::test {

// A named pipe standing in for a file whose copy takes as long as the test wants: a copy of
// it waits until release() (or ten seconds, should the test never come to it), then gets one
// block of 64 KB and the end.
class HeldPipe final
{
public:
    explicit HeldPipe(const QString &path);
    ~HeldPipe();
    HeldPipe(const HeldPipe &) = delete;
    HeldPipe &operator=(const HeldPipe &) = delete;

    bool made() const { return m_made; }
    void release() { m_released = true; }

private:
    bool m_made = false;
    std::atomic<bool> m_released = false;
    std::thread m_feeder;
};

} // namespace norvix::test
