#pragma once

class QMenu;

namespace norvix::app {

class WindowParts;

// Connects the learner record to the main window: the record commands (HISJS, JS, HIS)
// of the command runner and the name dialog Form7 behind the learner's name on the cover
// pane.
void connectLearnerRecords(WindowParts &window);

// Adds "クラスの記録" to the learner panel's menu: the class's records of the works folder's
// history folder in one window, opened once and raised on later choices.
void connectClassRecords(WindowParts &window, QMenu &learnerMenu);

} // namespace norvix::app
