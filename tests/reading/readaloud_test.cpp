// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/readaloud.h"
#include "reading/voices.h"
#include "standinengine.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::reading;
using norvix::test::StandInEngine;

namespace {

class ReadAloudTest : public ::testing::Test
{
protected:
    StandInEngine m_engine;
    // Sentences go to the engine as written; "-" only is nothing to say.
    ReadAloud m_reader{m_engine, [](const QString &s) {
                           return s == u"-"_s
                                      ? QList<SpokenPart>{}
                                      : QList<SpokenPart>{{SpokenPart::Language::Japanese, s}};
                       }};
    QSignalSpy m_marked{&m_reader, &ReadAloud::sentenceStarted};
    QSignalSpy m_ended{&m_reader, &ReadAloud::ended};
};

TEST_F(ReadAloudTest, SentencesInOrderEachMarkedAsItIsSpoken)
{
    m_reader.start({u"一。"_s, u"-"_s, u"三。"_s});
    EXPECT_EQ(m_engine.spoken, QStringList{u"一。"_s});
    // The first end passes over index 1, whose split is empty, and speaks index 2; the second
    // finds nothing left and ends the reading.
    m_engine.endSentence();
    m_engine.endSentence();
    EXPECT_EQ(m_engine.spoken, (QStringList{u"一。"_s, u"三。"_s}));
    ASSERT_EQ(m_marked.size(), 2);
    EXPECT_EQ(m_marked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(m_marked.at(1).at(0).toInt(), 2); // the sentence without words passed over
    EXPECT_EQ(m_ended.size(), 1);
    EXPECT_EQ(m_reader.state(), ReadAloud::State::Idle);
}

TEST_F(ReadAloudTest, PauseHoldsTheSentenceAndResumeGoesOn)
{
    m_reader.start({u"一。"_s, u"二。"_s});
    m_reader.pause();
    EXPECT_TRUE(m_engine.paused);
    EXPECT_EQ(m_reader.state(), ReadAloud::State::Paused);
    m_reader.resume();
    EXPECT_FALSE(m_engine.paused);
    m_engine.endSentence();
    EXPECT_EQ(m_engine.spoken.last(), u"二。"_s);
    EXPECT_EQ(m_reader.current(), 1);
}

TEST_F(ReadAloudTest, ASentenceEndingAsThePupilPausesLeavesTheNextForResume)
{
    m_reader.start({u"一。"_s, u"二。"_s});
    m_reader.pause();
    // The engine finishes while paused, so nothing new may be spoken yet; resume() then has to
    // start the second sentence, not go on with the first.
    m_engine.endSentence();
    EXPECT_EQ(m_engine.spoken.size(), 1);
    EXPECT_EQ(m_reader.state(), ReadAloud::State::Paused);
    m_reader.resume();
    EXPECT_EQ(m_engine.spoken.last(), u"二。"_s);
}

TEST_F(ReadAloudTest, StopSilencesAtOnceAndEndsTheMark)
{
    m_reader.start({u"一。"_s, u"二。"_s});
    m_reader.stop();
    EXPECT_EQ(m_engine.stops, 1);
    EXPECT_EQ(m_ended.size(), 1);
    EXPECT_EQ(m_reader.current(), -1);
    // A late end of the cut sentence starts nothing.
    m_engine.endSentence();
    EXPECT_EQ(m_engine.spoken.size(), 1);
}

TEST_F(ReadAloudTest, SpeedFromTheNextSentenceWithinBounds)
{
    m_reader.start({u"一。"_s, u"二。"_s});
    // 5 is above the upper bound, so the second sentence is asked for at 2.0; the first was
    // already handed over at 1.0.
    m_reader.setRate(5);
    m_engine.endSentence();
    EXPECT_EQ(m_engine.rates, (QList<double>{1.0, 2.0}));
}

TEST_F(ReadAloudTest, AnEngineFailureEndsReadingWithItsMessage)
{
    QSignalSpy failed(&m_reader, &ReadAloud::failed);
    m_reader.start({u"一。"_s, u"二。"_s});
    emit m_engine.failed(u"音声合成 espeak-ng が見つかりません。"_s);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(m_ended.size(), 1);
    EXPECT_EQ(m_reader.state(), ReadAloud::State::Idle);
}

TEST(Voices, CommandsKeepTheTextOutOfTheArguments)
{
    const Voices voices;
    const VoiceCommand ja =
        voices.command({SpokenPart::Language::Japanese, u"-v en わたし"_s}, 2.0, {});
    // The text begins like an option, so it must reach the program as input, where a leading -v is
    // only words to read.
    EXPECT_EQ(ja.arguments, (QStringList{u"-v"_s, u"ja"_s, u"-s"_s, u"350"_s, u"--stdout"_s}));
    EXPECT_EQ(ja.input, u"-v en わたし"_s);
    const VoiceCommand en = voices.command({SpokenPart::Language::English, u"pen"_s}, 0.1, {});
    // Rate 2.0 gives 350, so 0.1 in proportion would be 17.5; the expected 80 shows a lower bound.
    EXPECT_EQ(en.arguments.mid(0, 4), (QStringList{u"-v"_s, u"en-us"_s, u"-s"_s, u"80"_s}));
    // An Open JTalk voice that is not there leaves espeak-ng to read Japanese.
    EXPECT_FALSE(Voices(u"/nonexistent/voice.htsvoice"_s).usesJTalk());
}

} // namespace
