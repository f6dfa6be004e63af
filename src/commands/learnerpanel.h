// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QMenu;

// The cover pane's learner panels, for the main window to call from their mouse events.
namespace norvix::commands {

class LearnerNameDialog;

// gakusyusyaMouseDown, a press on the learner panel: asks for the name and, unless cancelled, runs
// "HIS " + the name through runCommand.
void askLearnerName(LearnerNameDialog &form,
                    const std::function<void(const QString &)> &runCommand);

// gakusyusyabuttonMouseDown, a press on the panel of the cover pane's buttons: the right button
// pops up the paste menu 10 pixels left of the pointer (globalPos in screen coordinates).
void popUpPasteMenu(Qt::MouseButton button, const QPoint &globalPos, QMenu *pasteMenu);

} // namespace norvix::commands
