#pragma once

namespace norvix::app {

class TForm1;

// Connects the learner record to the main window: the record commands (HISJS, JS, HIS)
// of the command runner, the name dialog Form7 behind the learner panel gakusyusya, and
// the paste menu of the panel gakusyusyabutton.
void connectLearnerRecords(TForm1 &form);

} // namespace norvix::app
