// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QObject;

namespace norvix::app {

class WindowParts;

// The action "授業配信…" (owned by owner, object name "serveLessonAction"): serves the works
// folder to the pupils' browsers from this program's own "--serve" in the window
// "授業配信", opened once and raised on later choices; the tag pane's menu offers it.
QAction *connectLessonServing(WindowParts &window, QObject &owner);

} // namespace norvix::app
