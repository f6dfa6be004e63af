// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/learnerchoices.h"

#include "platform/settings.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace norvix::readability {

namespace {

// The learner's name before anyone has entered one.
const QString kStartLearner = u"Norvix"_s;

} // namespace

LearnerChoices::LearnerChoices(QString path)
    : m_path(path.isEmpty() ? platform::settings::filePath() : std::move(path))
{
}

bool LearnerChoices::isMachineDefault(const QString &learner)
{
    return learner.trimmed().isEmpty() || learner == kStartLearner;
}

QString LearnerChoices::keyFor(const QString &learner)
{
    if (isMachineDefault(learner))
        return u"readability/machine"_s;
    // Encoded: a name may hold characters a settings key would take as structure.
    return u"readability/learner."_s + QString::fromLatin1(QUrl::toPercentEncoding(learner));
}

Choice LearnerChoices::choiceFor(const QString &learner) const
{
    const platform::settings::SettingsFile file(m_path);
    const QString own = file.text(keyFor(learner));
    if (!own.isEmpty())
        return fromText(own);
    return fromText(file.text(keyFor(QString())));
}

bool LearnerChoices::store(const QString &learner, const Choice &choice, QString *error) const
{
    platform::settings::SettingsFile file(m_path);
    return file.store({{keyFor(learner), toText(choice)}}, false, error);
}

} // namespace norvix::readability
