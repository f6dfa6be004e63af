// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Work the first window waits for that needs no window, done on the thread pool, each
// piece on a thread of its own, from the end of the application object's construction
// until the engine starts: the Shift_JIS decoding tables the page titles are read with,
// the font database, the session bus the accessibility bridge asks when the first caption
// is set, and the picture plugins (some 25 ms in all, 10 ms for the longest).
namespace norvix::app::startwarmup {

// Call before the application object is made, after the program's own changes to the
// environment: the work starts from inside the application object's constructor and
// reads the environment, and a change meanwhile is a data race.
void beginBeforeApplication();

// Waits for that work. Call before the engine starts: its start changes the environment.
void finishBeforeEngine();

} // namespace norvix::app::startwarmup
