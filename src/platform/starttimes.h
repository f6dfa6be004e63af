// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the start-up's time goes: with NORVIX_START_TIMES set, each mark prints the
// milliseconds since the first mark and what was reached on standard error.
namespace norvix::platform::starttimes {

void mark(const char *what);

} // namespace norvix::platform::starttimes
