// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/furigana.h"
#include "reading/kanjigrades.h"
#include "reading/readings.h"
#include "reading/sentences.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace norvix::reading;

namespace {

// Pieces written as "学校[がっこう]へ" for short cases.
QString written(const QList<RubyPiece> &pieces)
{
    // A piece without a reading is written bare, so the string also shows how far each ruby
    // reaches: 食[た]べる has た over 食 alone.
    QString out;
    for (const RubyPiece &p : pieces)
        out += p.reading.isEmpty() ? p.text : p.text + u'[' + p.reading + u']';
    return out;
}

class ReadingsTest : public ::testing::Test
{
protected:
    // Skipping here keeps the test body from running, so a machine without the dictionary reports
    // skips, not failures. Tests that can do without it use plain TEST and still run.
    void SetUp() override
    {
        if (!m_readings.isReady())
            GTEST_SKIP() << m_readings.problem().toStdString();
    }
    Readings m_readings;
};

TEST(KanjiGrades, YearsFromTheTableOf2020)
{
    // 茨 and 岡 came into year 4 with the prefecture names in 2020; 胃 went to year 6.
    const std::pair<char32_t, int> cases[] = {
        {U'一', 1}, {U'六', 1}, {U'話', 2}, {U'漢', 3}, {U'茨', 4}, {U'岡', 4},
        {U'桜', 5}, {U'胃', 6}, {U'論', 6}, {U'鬱', 0}, {U'あ', 0}, {U'A', 0},
    };
    // 0 stands for a kanji outside the school years (鬱) as well as for kana and Latin letters, so
    // the year alone does not tell these apart.
    for (const auto &[c, year] : cases)
        EXPECT_EQ(schoolYearOf(c), year) << QString::fromUcs4(&c, 1).toStdString();
}

TEST(KanjiGrades, LearnedKanjiByGradeSetting)
{
    struct Case
    {
        QString word;
        int gradeSetting;
        bool learned;
    };
    // A setting counts its own year as learned: 漢 is year 3, so 漢字 fails at 2 and passes at 3. One
    // unlearned kanji fails the whole word, while 々 is not held against 人々. 鬱, with no year, stays
    // unlearned even at MiddleSchool; at EveryKanji a word passes only without kanji.
    const Case cases[] = {
        {u"学校"_s, 1, true},
        {u"漢字"_s, 2, false},
        {u"漢字"_s, 3, true},
        {u"人々"_s, 1, true},
        {u"茨城"_s, 3, false},
        {u"茨城"_s, 4, true},
        {u"憂鬱"_s, grade::MiddleSchool, false},
        {u"胃"_s, grade::MiddleSchool, true},
        {u"学校"_s, grade::EveryKanji, false},
        {u"がっこう"_s, grade::EveryKanji, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(allKanjiLearned(c.word, c.gradeSetting), c.learned)
            << c.word.toStdString() << " at " << c.gradeSetting;
}

TEST_F(ReadingsTest, WordsCarryReadingsAndPronunciationsInHiragana)
{
    const QList<Word> words = m_readings.words(u"私は 東京へ行く。"_s);
    // How the sentence is split depends on the dictionary, so only a minimum is asked; it also
    // guards the at() calls below.
    ASSERT_GE(words.size(), 5);
    EXPECT_EQ(words.at(0).surface, u"私"_s);
    EXPECT_EQ(words.at(0).reading, u"わたし"_s);
    EXPECT_EQ(words.at(1).pronunciation, u"わ"_s);
    // The space is skipped, the position still points into the text.
    EXPECT_EQ(words.at(2).surface, u"東京"_s);
    EXPECT_EQ(words.at(2).position, 3);
    EXPECT_EQ(words.at(2).reading, u"とうきょう"_s);
}

TEST_F(ReadingsTest, FuriganaOnlyOverKanjiNotYetLearned)
{
    struct Case
    {
        QString text;
        int gradeSetting;
        QString expected;
    };
    const Case cases[] = {
        {u"学校へ行きます。"_s, grade::EveryKanji, u"学校[がっこう]へ行[い]きます。"_s},
        // 学 and 校 are year 1, 行 year 2.
        {u"学校へ行きます。"_s, 1, u"学校へ行[い]きます。"_s},
        {u"茨城県の天気"_s, 3, u"茨城[いばらき]県の天気"_s},
        {u"茨城県の天気"_s, 4, u"茨城県の天気"_s},
        // Kana at both ends stay out of the ruby.
        {u"食べる"_s, grade::EveryKanji, u"食[た]べる"_s},
        {u"お茶"_s, grade::EveryKanji, u"お茶[ちゃ]"_s},
        {u"憂鬱な朝"_s, grade::MiddleSchool, u"憂鬱[ゆううつ]な朝"_s},
        {u"ABC とカタカナ"_s, grade::EveryKanji, u"ABC とカタカナ"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(written(rubyPieces(c.text, m_readings, c.gradeSetting)), c.expected)
            << c.text.toStdString() << " at " << c.gradeSetting;
}

TEST(Readings, NoReadingsWithoutTheDictionary)
{
    // The path does not exist, so the text must come back whole and without ruby, and the problem
    // must name the dictionary.
    const Readings missing(u"/nonexistent/dic"_s);
    EXPECT_FALSE(missing.isReady());
    EXPECT_TRUE(missing.problem().contains(u"mecab-ipadic-utf8"_s));
    EXPECT_EQ(written(rubyPieces(u"学校"_s, missing, grade::EveryKanji)), u"学校"_s);
}

TEST(Sentences, CutAfterEndMarksWithTheirClosingBrackets)
{
    struct Case
    {
        QString block;
        QStringList sentences;
    };
    // The point inside 3.14 does not cut, one before a space does; ？！ stays together, and a
    // closing bracket goes with the mark before it. Spaces around a sentence belong to none, and a
    // block of marks alone gives no sentence.
    const Case cases[] = {
        {u"葉を見る。根を見る。"_s, {u"葉を見る。"_s, u"根を見る。"_s}},
        {u"「見えた！」と言った。  次は？"_s, {u"「見えた！」"_s, u"と言った。"_s, u"次は？"_s}},
        {u"This is 3.14 m. It is long"_s, {u"This is 3.14 m."_s, u"It is long"_s}},
        {u"見出し"_s, {u"見出し"_s}},
        {u"  。・・・  "_s, {}},
        {u"本当？！ はい"_s, {u"本当？！"_s, u"はい"_s}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const TextSpan &span : sentenceSpans(c.block))
            got.append(c.block.mid(span.start, span.end - span.start));
        EXPECT_EQ(got, c.sentences) << c.block.toStdString();
    }
}

TEST_F(ReadingsTest, SpokenPartsByLanguageWithJapaneseAsPronounced)
{
    using L = SpokenPart::Language;
    const QList<SpokenPart> parts = spokenParts(u"私は Ｐｙｔｈｏｎ が好きです。"_s, m_readings);
    // The particle は is spoken わ, so pronunciations are used here, not readings. Full-width
    // letters become plain ones, spaces at a change of language are dropped, and neighbouring
    // words of one language form one part.
    const QList<SpokenPart> expected = {
        {L::Japanese, u"わたしわ"_s}, {L::English, u"Python"_s}, {L::Japanese, u"がすきです。"_s}};
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(spokenParts(u"This is a pen."_s, m_readings),
              QList<SpokenPart>({{L::English, u"This is a pen."_s}}));
    // Marks alone give an empty list, the case ReadAloud passes over.
    EXPECT_TRUE(spokenParts(u"・・・"_s, m_readings).isEmpty());
}

} // namespace
