// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/classroom.h"

#include "commands/learnerrecord.h"
#include "serve/pupilsession.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

// Lets pupils into one lesson and finds them again by their cookie value. The class code is drawn
// once, in the constructor; join checks it and files a new Pupil under a random token, and pupil()
// looks that token up until the lesson ends. m_mutex guards the two maps, m_pupils and m_wrong,
// while the const members are read without it.
Classroom::Classroom(Clock::time_point lessonEnd, SessionMaker makeSession)
    : m_code(newClassCode()), m_lessonEnd(lessonEnd), m_makeSession(std::move(makeSession))
{
}

Classroom::~Classroom() = default;

QString Classroom::newClassCode()
{
    QString code;
    for (int i = 0; i < CodeDigits; ++i)
        code += QChar(u'0' + int(QRandomGenerator::system()->bounded(10)));
    return code;
}

QString Classroom::newToken()
{
    // Eight words of 32 bits make 32 bytes, so the token is 64 hex digits long.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QString Classroom::learnerName(const QString &typed)
{
    const QString word = typed.trimmed();
    if (word.isEmpty() || word.size() > 40 || word.startsWith(u'.'))
        return {};
    for (const QChar c : word)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    return commands::learnerNameFor(word);
}

JoinResult Classroom::join(const QString &address, const QString &code, const QString &typedName,
                           QString *token, Clock::time_point now)
{
    if (now >= m_lessonEnd)
        return JoinResult::LessonOver;
    std::unique_lock lock(m_mutex);
    auto &wrong = m_wrong[address];
    // Five wrong codes between 10:00:00 and 10:00:20 block the address until 10:01:00, when the
    // oldest drops out. An answer of Limited is not noted, so asking again does not lengthen the
    // wait.
    while (!wrong.empty() && now - wrong.front() >= std::chrono::minutes(1))
        wrong.pop_front();
    if (wrong.size() >= TriesPerMinute)
        return JoinResult::Limited;
    if (code.trimmed() != m_code) {
        wrong.push_back(now);
        return JoinResult::WrongCode;
    }
    const QString name = learnerName(typedName);
    if (name.isEmpty())
        return JoinResult::BadName;
    // makeSession runs without the lock, so opening one session does not hold up other pupils.
    // wrong refers into m_wrong and must not be used from here on.
    lock.unlock();
    auto pupil = std::make_shared<Pupil>();
    pupil->name = name;
    pupil->expires = m_lessonEnd;
    pupil->session = m_makeSession(name);
    *token = newToken();
    pupil->logName = QString::fromLatin1(
        QCryptographicHash::hash(token->toLatin1(), QCryptographicHash::Sha256).toHex().left(8));
    lock.lock();
    m_pupils.emplace(*token, std::move(pupil));
    return JoinResult::Joined;
}

std::shared_ptr<Pupil> Classroom::pupil(const QString &token, Clock::time_point now) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_pupils.find(token);
    if (found == m_pupils.end() || now >= found->second->expires)
        return nullptr;
    return found->second;
}

std::vector<std::shared_ptr<Pupil>> Classroom::pupils() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Pupil>> all;
    for (const auto &[token, pupil] : m_pupils)
        all.push_back(pupil);
    return all;
}

} // namespace norvix::serve
