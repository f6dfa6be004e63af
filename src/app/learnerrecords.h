// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QObject;
class QString;

namespace norvix::app {

class WindowParts;

// The name dialog Form7 behind the learner's name on the cover pane: the name it takes
// goes to the session as a HIS command.
void connectLearnerRecords(WindowParts &window);

// The action "クラスの記録…" (owned by owner): the class's records of the works folder's
// history folder in one window, opened once and raised on later choices. The main window puts
// it on the learner name's menu and the tag pane's.
QAction *connectClassRecords(WindowParts &window, QObject &owner);

} // namespace norvix::app
