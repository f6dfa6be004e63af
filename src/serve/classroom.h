// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// The lesson the classroom server holds: its class code, the pupils who joined and the
// limit on wrong codes. Thread-safe: the server's threads ask it at once.
namespace norvix::serve {

class PupilSession;

using Clock = std::chrono::system_clock;

struct Pupil
{
    QString name;    // the learner name, as the learner dialog makes it
    QString logName; // the session in the log: never the cookie itself
    Clock::time_point expires;
    std::mutex mutex;     // one command of this pupil at a time
    bool started = false; // the session has shown its first page
    std::unique_ptr<PupilSession> session;
};

enum class JoinResult { Joined, WrongCode, BadName, Limited, LessonOver };

class Classroom final
{
public:
    static constexpr int CodeDigits = 5;
    static constexpr int TriesPerMinute = 5;

    // makeSession opens the pupil's session on the book for a learner name.
    using SessionMaker = std::function<std::unique_ptr<PupilSession>(const QString &learner)>;
    Classroom(Clock::time_point lessonEnd, SessionMaker makeSession);
    ~Classroom();

    QString classCode() const { return m_code; }
    Clock::time_point lessonEnd() const { return m_lessonEnd; }

    // A pupil at address types code and name. Joined: token receives the cookie value.
    JoinResult join(const QString &address, const QString &code, const QString &typedName,
                    QString *token, Clock::time_point now = Clock::now());
    // The pupil a cookie value belongs to; null when it is unknown or the lesson is over.
    std::shared_ptr<Pupil> pupil(const QString &token, Clock::time_point now = Clock::now()) const;
    // Every pupil who joined, for the class view.
    std::vector<std::shared_ptr<Pupil>> pupils() const;

    // The learner name for what a pupil typed, empty when it is not one: one word without
    // spaces, the learner dialog's safe-name rule applied, no leading ".".
    static QString learnerName(const QString &typed);
    // Random from the system's CSPRNG.
    static QString newClassCode();
    static QString newToken();

private:
    const QString m_code;
    const Clock::time_point m_lessonEnd;
    const SessionMaker m_makeSession;
    mutable std::mutex m_mutex;
    std::map<QString, std::shared_ptr<Pupil>> m_pupils;       // by token
    std::map<QString, std::deque<Clock::time_point>> m_wrong; // wrong codes by address
};

} // namespace norvix::serve
