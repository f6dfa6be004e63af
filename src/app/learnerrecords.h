#pragma once

namespace norvix::app {

class WindowParts;

// Connects the learner record to the main window: the record commands (HISJS, JS, HIS)
// of the command runner and the name dialog Form7 behind the learner's name on the cover
// pane.
void connectLearnerRecords(WindowParts &window);

} // namespace norvix::app
