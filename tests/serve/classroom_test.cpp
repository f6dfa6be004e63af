// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a lesson: the class code, the learner name, the cookie and the limit on wrong
// codes.

#include "serve/classroom.h"
#include "serve/pupilsession.h"
#include "serve/servecommand.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::serve;

namespace {

// Drives Classroom directly, with no network between: join and pupil take the current time as an
// argument, so the wrong-code limit and the end of the lesson are reached by passing a later time
// instead of waiting. A room is built from its end time and a factory for pupil sessions. A join
// that succeeds fills in a token, and handing that token to pupil finds the learner again. The
// last test stands apart and feeds argument lists to the command line parser of the server.
TEST(ClassroomTest, WrongCodesAreLimitedPerAddressForAMinute)
{
    const Clock::time_point now = Clock::now();
    Classroom room(now + std::chrono::hours(1), [](const QString &learner) {
        return std::make_unique<PupilSession>(u"/nonexistent"_s, learner);
    });
    // The class code is random, so a fixed wrong code could happen to be right. If the room drew
    // 00000 the test uses 11111, otherwise 00000.
    const QString wrong = room.classCode() == u"00000"_s ? u"11111"_s : u"00000"_s;
    QString token;
    for (int i = 0; i < Classroom::TriesPerMinute; ++i)
        EXPECT_EQ(room.join(u"10.0.0.5"_s, wrong, u"Taro"_s, &token, now), JoinResult::WrongCode);
    // Past the limit even the right code waits.
    EXPECT_EQ(room.join(u"10.0.0.5"_s, room.classCode(), u"Taro"_s, &token, now),
              JoinResult::Limited);
    EXPECT_TRUE(token.isEmpty());
    // Another tablet is not held up.
    EXPECT_EQ(room.join(u"10.0.0.6"_s, room.classCode(), u"Hana"_s, &token, now),
              JoinResult::Joined);
    // 61 seconds is just past the minute, so the address that was held up joins with the right
    // code.
    EXPECT_EQ(room.join(u"10.0.0.5"_s, room.classCode(), u"Taro"_s, &token,
                        now + std::chrono::seconds(61)),
              JoinResult::Joined);
}

TEST(ClassroomTest, CookieBindsToThePupilUntilTheLessonEnds)
{
    const Clock::time_point now = Clock::now();
    Classroom room(now + std::chrono::minutes(45), [](const QString &learner) {
        return std::make_unique<PupilSession>(u"/nonexistent"_s, learner);
    });
    QString token;
    // The spaces round the name are typed on purpose: the session must carry the trimmed name.
    ASSERT_EQ(room.join(u"a"_s, room.classCode(), u" 花子 "_s, &token, now), JoinResult::Joined);
    EXPECT_EQ(token.size(), 64);
    const auto pupil = room.pupil(token, now);
    ASSERT_TRUE(pupil);
    EXPECT_EQ(pupil->name, u"花子"_s);
    // The end is exclusive: at exactly 45 minutes the token no longer finds the pupil.
    EXPECT_FALSE(room.pupil(token, now + std::chrono::minutes(45)));
    // Changes the last character alone, a 0 to 1 and anything else to 0, so the token keeps its 64
    // characters and still must not match.
    EXPECT_FALSE(room.pupil(token.left(63) + (token.endsWith(u'0') ? u'1' : u'0'), now));
    EXPECT_FALSE(room.pupil(QString(), now));
    EXPECT_EQ(room.join(u"b"_s, room.classCode(), u"Jiro"_s, &token, now + std::chrono::hours(1)),
              JoinResult::LessonOver);
}

TEST(ClassroomTest, CodesAndTokensAreFreshEachTime)
{
    QSet<QString> tokens;
    QSet<QString> codes;
    for (int i = 0; i < 50; ++i) {
        tokens.insert(Classroom::newToken());
        codes.insert(Classroom::newClassCode());
    }
    EXPECT_EQ(tokens.size(), 50);
    // Five digits leave room for chance repeats among fifty codes, so this bound is looser than
    // the one for tokens.
    EXPECT_GT(codes.size(), 40);
    for (const QString &code : codes)
        EXPECT_TRUE(code.size() == Classroom::CodeDigits && code.toInt() >= 0)
            << code.toStdString();
}

TEST(ClassroomTest, LearnerNameFollowsTheNameDialogsRule)
{
    // Typed name, then the expected result, where an empty string means refused. Slashes,
    // backslashes and angle brackets turn into underscores, while a space inside, a leading dot or
    // 41 characters refuse the name.
    const std::pair<QString, QString> cases[] = {
        {u"Taro"_s, u"Taro"_s},         {u"山田花子"_s, u"山田花子"_s}, {u"a/b"_s, u"a_b"_s},
        {u"..\\x"_s, QString()},        {u"a\\b"_s, u"a_b"_s},          {u"<x>"_s, u"_x_"_s},
        {u"two words"_s, QString()},    {u"   "_s, QString()},          {u".hidden"_s, QString()},
        {QString(41, u'a'), QString()},
    };
    for (const auto &[typed, name] : cases)
        EXPECT_EQ(Classroom::learnerName(typed), name) << typed.toStdString();
}

} // namespace

namespace {

TEST(ServeCommandLineTest, OptionsAndRefusals)
{
    using norvix::serve::servecommand::parse;
    // Values are given both ways, as the next argument and after an equals sign.
    const auto line = parse({u"Book"_s, u"--port"_s, u"9000"_s, u"--listen=127.0.0.1"_s,
                             u"--lesson-minutes"_s, u"45"_s, u"--behind-proxy"_s});
    EXPECT_TRUE(line.problem.isEmpty()) << line.problem.toStdString();
    EXPECT_EQ(line.book, u"Book"_s);
    EXPECT_EQ(line.port, 9000);
    EXPECT_EQ(line.listen, u"127.0.0.1"_s);
    EXPECT_EQ(line.lessonMinutes, 45);
    EXPECT_TRUE(line.behindProxy);
    EXPECT_EQ(parse({}).listen, u"0.0.0.0"_s);
    // One mistake per list, such as a port above 65535, a missing value, a word in place of an
    // address, zero minutes or two books.
    for (const QStringList &wrong :
         {QStringList{u"--port"_s, u"70000"_s}, QStringList{u"--port"_s},
          QStringList{u"--listen"_s, u"school"_s}, QStringList{u"--lesson-minutes=0"_s},
          QStringList{u"A"_s, u"B"_s}, QStringList{u"--check"_s}})
        EXPECT_FALSE(parse(wrong).problem.isEmpty()) << wrong.join(u' ').toStdString();
}

} // namespace
