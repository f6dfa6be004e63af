#pragma once

class QAction;
class QObject;

namespace norvix::app {

class WindowParts;

// Connects the learner record to the main window: the record commands (HISJS, JS, HIS)
// of the command runner and the name dialog Form7 behind the learner's name on the cover
// pane.
void connectLearnerRecords(WindowParts &window);

// The action "クラスの記録…" (owned by owner): the class's records of the works folder's
// history folder in one window, opened once and raised on later choices. The main window puts
// it on the learner name's menu and the tag pane's.
QAction *connectClassRecords(WindowParts &window, QObject &owner);

} // namespace norvix::app
