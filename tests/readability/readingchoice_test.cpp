// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/learnerchoices.h"
#include "readability/pagestylesheet.h"
#include "readability/readingchoice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace norvix::readability;
using namespace Qt::Literals::StringLiterals;

namespace {

// Carries a reader's display choice through its text form, the page style sheet with its font
// sizes, the list of fonts on offer and the settings file that keeps one choice per learner. The
// function below fills in a choice that the round trips use, while Choice{} stands for nothing
// chosen and is the fallback wherever input is damaged or absent. Choices are compared as wholes,
// so a part that is lost or altered along the way fails the test.
Choice sample()
{
    Choice c;
    c.scheme = Scheme::WhiteOnBlack;
    c.textPercent = 150;
    c.lineSpacingPercent = 200;
    c.fontFamily = u"BIZ UDPGothic"_s;
    c.furigana = true;
    c.furiganaGrade = kLowerSecondaryGrade;
    c.readAloudSpeedPercent = 80;
    return c;
}

} // namespace

TEST(ReadingChoice, TextFormKeepsEveryPartAndDropsOnlyWhatIsDamaged)
{
    EXPECT_EQ(fromText(toText(sample())), sample());
    // A family with the separators of the text form in it.
    Choice odd;
    // Written raw, the & would end the value early and the = would look like another key; the %2
    // must not be taken for an escape when the text is read back.
    odd.fontFamily = u"A&B=C %2 明朝"_s;
    EXPECT_EQ(fromText(toText(odd)), odd);

    struct Case
    {
        QString text;
        Choice expected;
    };
    Choice blue;
    blue.scheme = Scheme::Blue;
    // Expected from scheme=purple&text=200: the unknown scheme falls back to the default while the
    // valid 200 is kept.
    Choice large;
    large.textPercent = 200;
    const Case cases[] = {
        {QString(), Choice{}},
        {u"garbage"_s, Choice{}},
        // Values no panel offers fall back one by one; the rest stays.
        {u"scheme=blue&text=130&spacing=90&grade=9&speed=999"_s, blue},
        {u"scheme=purple&text=200"_s, large},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(fromText(c.text), c.expected);
    }
}

TEST(ReadingChoice, StyleSheetHoldsOnlyWhatWasChosen)
{
    // With nothing chosen the sheet is empty, so the page keeps its own look.
    EXPECT_TRUE(pageStyleSheet(Choice{}).isEmpty());
    struct Case
    {
        Scheme scheme;
        QString background, text;
    };
    const Case cases[] = {{Scheme::WhiteOnBlack, u"#000000"_s, u"#ffffff"_s},
                          {Scheme::BlackOnCream, u"#fff8d0"_s, u"#000000"_s},
                          {Scheme::Blue, u"#d8ecff"_s, u"#000033"_s}};
    for (const Case &c : cases) {
        Choice choice;
        choice.scheme = c.scheme;
        const QString css = pageStyleSheet(choice);
        EXPECT_TRUE(css.contains(
            u"background-color: %1 !important; color: %2 !important"_s.arg(c.background, c.text)))
            << css.toStdString();
        // A colour scheme alone must not bring along rules for parts the reader left untouched.
        EXPECT_FALSE(css.contains(u"line-height"_s));
        EXPECT_FALSE(css.contains(u"font-family"_s));
    }
    Choice spaced;
    spaced.lineSpacingPercent = 175;
    // A bare quote would end the CSS string in the middle of the name, so the sheet has to carry
    // it with a backslash.
    spaced.fontFamily = u"Quote\"d"_s;
    const QString css = pageStyleSheet(spaced);
    EXPECT_TRUE(css.contains(u"line-height: 1.75 !important"_s)) << css.toStdString();
    EXPECT_TRUE(css.contains(u"font-family: \"Quote\\\"d\", sans-serif"_s)) << css.toStdString();
    EXPECT_FALSE(css.contains(u"background-color"_s));

    // The plain choice leaves the engine's sizes as they are; an enlarged one lifts them all.
    EXPECT_EQ(fontSizes(Choice{}).standard, 16);
    EXPECT_EQ(fontSizes(Choice{}).minimum, 0);
    // The sample asks for 150 percent, and 16 * 150 / 100 = 24.
    EXPECT_EQ(fontSizes(sample()).standard, 24);
    EXPECT_EQ(fontSizes(sample()).minimum, 18);
}

TEST(ReadingChoice, FontsOfferedAreTheInstalledOnesUniversalDesignFirst)
{
    // Names are matched without regard to case and offered in their proper spelling. The last font
    // given comes first in the result, and DejaVu Sans is not offered at all.
    const QList<FontOffer> offers =
        fontOffers({u"Noto Sans CJK JP"_s, u"DejaVu Sans"_s, u"biz udpgothic"_s});
    ASSERT_EQ(offers.size(), 2);
    EXPECT_EQ(offers[0].family, u"BIZ UDPGothic"_s);
    EXPECT_TRUE(offers[0].universalDesign);
    EXPECT_EQ(offers[1].family, u"Noto Sans CJK JP"_s);
}

// Two pupils at one machine: each gets their own back; one without a choice of their own
// starts with the machine's default, which is what the start learner changes.
TEST(LearnerChoices, EachLearnerGetsTheirOwnBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LearnerChoices store(dir.filePath(u"norvix.conf"_s));
    Choice machine;
    machine.textPercent = 125;
    Choice hana = sample();
    Choice taro;
    taro.scheme = Scheme::BlackOnCream;
    QString error;
    // Storing under this name sets the machine's default, which is what the unknown learner jiro
    // and the empty name get below.
    ASSERT_TRUE(store.store(u"Norvix"_s, machine, &error)) << error.toStdString();
    ASSERT_TRUE(store.store(u"はな"_s, hana, &error)) << error.toStdString();
    ASSERT_TRUE(store.store(u"taro/2"_s, taro, &error)) << error.toStdString();

    // A second object on the same path has to take the choices from the file, not from the memory
    // of the first.
    const LearnerChoices again(dir.filePath(u"norvix.conf"_s));
    EXPECT_EQ(again.choiceFor(u"はな"_s), hana);
    EXPECT_EQ(again.choiceFor(u"taro/2"_s), taro);
    EXPECT_EQ(again.choiceFor(u"jiro"_s), machine);
    EXPECT_EQ(again.choiceFor(u"Norvix"_s), machine);
    EXPECT_EQ(again.choiceFor(QString()), machine);
    // The slash must not make one learner's key run into that of another whose name is the part
    // before it.
    EXPECT_NE(LearnerChoices::keyFor(u"taro/2"_s), LearnerChoices::keyFor(u"taro"_s));
}

TEST(LearnerChoices, AFileThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings folder's place is taken by a file.
    QFile blocker(dir.filePath(u"norvix"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const LearnerChoices store(dir.filePath(u"norvix/norvix.conf"_s));
    QString error;
    EXPECT_FALSE(store.store(u"はな"_s, sample(), &error));
    EXPECT_TRUE(error.contains(dir.filePath(u"norvix/norvix.conf"_s))) << error.toStdString();
    // After the failed write there is nothing to read, so the learner gets the plain choice and
    // not the one that was refused.
    EXPECT_EQ(store.choiceFor(u"はな"_s), Choice{});
}
