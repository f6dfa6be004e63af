// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "readability/readingchoice.h"

#include <QString>

namespace norvix::readability {

// Each learner's reading choice lives in the user's settings file under the learner's name,
// so the next pupil at the machine starts with their own. The learner the program starts
// with (no name entered) reads by the machine's default, which is also where a learner
// without a stored choice begins.
class LearnerChoices final
{
public:
    // The settings file at path (the program's own by default).
    explicit LearnerChoices(QString path = QString());

    // The key in the settings file ("readability/...") for learner.
    static QString keyFor(const QString &learner);
    static bool isMachineDefault(const QString &learner);

    Choice choiceFor(const QString &learner) const;
    // false with a message for the user (naming the file and why) when nothing was written.
    bool store(const QString &learner, const Choice &choice, QString *error) const;

private:
    QString m_path;
};

} // namespace norvix::readability
