#pragma once

// Work the first window waits for that needs no window, done on the thread pool while
// the main thread makes the application object: the Shift_JIS tables the page titles are
// read with, the font database, the session bus the accessibility bridge asks when the
// first caption is set, and the picture plugins (some 20 ms in all).
namespace norvix::app::startwarmup {

// Call before the application object is made, after the program's own changes to the
// environment: the work starts from inside the application object's constructor and
// reads the environment, and a change meanwhile is a data race.
void beginBeforeApplication();

// Waits for that work. Call before the engine starts: its start changes the environment.
void finishBeforeEngine();

} // namespace norvix::app::startwarmup
