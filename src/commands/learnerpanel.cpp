// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/learnerpanel.h"

#include "commands/learnernamedialog.h"

#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

// Turns panel presses into actions and keeps no state: the command goes out only after the modal
// dialog has closed, with the typed text unaltered, even when empty, and a null menu is ignored.
void askLearnerName(LearnerNameDialog &form, const std::function<void(const QString &)> &runCommand)
{
    if (form.exec() == QDialog::Rejected)
        return;
    runCommand(u"HIS "_s + form.nameEdit()->text());
}

void popUpPasteMenu(Qt::MouseButton button, const QPoint &globalPos, QMenu *pasteMenu)
{
    if (button == Qt::RightButton && pasteMenu)
        pasteMenu->popup(globalPos - QPoint(10, 0));
}

} // namespace norvix::commands
