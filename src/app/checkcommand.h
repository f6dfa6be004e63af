// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

// "norvix --check [BOOK] [--format=json|text]": the textbook checker from the command line.
namespace norvix::app::checkcommand {

// Checks book, or the launcher's works folder when none is given (the report then says so
// when the current folder holds pages of another book), writes the report to out
// (messages to err) and ends the process with the exit code once the report is written: 0
// without errors, 1 with errors; it returns 2 when the folder cannot be read or the check
// runs out of memory. json: the report as JSON rather than text.
int run(QString book, bool json, const QString &launcherWorksFolder, bool japanese,
        QTextStream &out, QTextStream &err);

} // namespace norvix::app::checkcommand
