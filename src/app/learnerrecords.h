// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QObject;
class QString;

namespace norvix::app {

class WindowParts;

// Connects the learner record to the main window: the record commands (HISJS, JS, HIS)
// of the command runner and the name dialog Form7 behind the learner's name on the cover
// pane.
void connectLearnerRecords(WindowParts &window);

// Before a page of the current level is shown: the level's history pages read the current
// learner's record, also when the book was left pointing at another learner's (the last
// run's, a book copied from another machine). Done once per level and learner, and again
// whenever a history page itself is shown.
void pointHistoryPagesAtLearner(WindowParts &window, const QString &shownPage);

// The action "クラスの記録…" (owned by owner): the class's records of the works folder's
// history folder in one window, opened once and raised on later choices. The main window puts
// it on the learner name's menu and the tag pane's.
QAction *connectClassRecords(WindowParts &window, QObject &owner);

// "授業配信…": the classroom server's window on the works folder, opened once (the server
// runs while it is open) and raised on later choices.
void showClassServe(WindowParts &window);

} // namespace norvix::app
