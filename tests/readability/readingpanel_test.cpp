// SPDX-License-Identifier: GPL-3.0-or-later
#include "readability/readingpanel.h"
#include "support/windowcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace norvix::readability;
using norvix::test::control;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the reading panel through its real controls and listens to its signals. One test operates
// the controls in turn and compares the announced choice with an expected one that grows along
// with them. The other sets the read-aloud state from outside and checks which buttons it enables,
// then what the furigana controls report. Controls are looked up by object name and list entries
// by index, so renaming a control or reordering a list breaks these tests.
const QStringList kFonts{u"BIZ UDPGothic"_s, u"Noto Sans CJK JP"_s};

} // namespace

// Each control changes its part of the choice and announces the whole; showing a choice
// announces nothing.
TEST(ReadingPanel, EachControlAnnouncesTheWholeChoice)
{
    ReadingPanel panel(kFonts);
    // The furigana box starts disabled, and a click on a disabled box does nothing, so it is made
    // available before the cases run.
    panel.setFuriganaAvailable(true);
    Choice shown;
    shown.textPercent = 150;
    shown.scheme = Scheme::Blue;
    // Connected before setChoice, so an announcement made while a choice is merely being shown
    // would be counted.
    QSignalSpy announced(&panel, &ReadingPanel::choiceChanged);
    panel.setChoice(shown);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(panel.choice(), shown);

    struct Case
    {
        const char *what;
        std::function<void()> act;
        std::function<void(Choice &)> expect;
    };
    // A combo box signals only when its index changes, so each index used below has to differ from
    // the entry selected at that moment.
    const auto combo = [&panel](const char *name, int index) {
        control<QComboBox>(panel, name)->setCurrentIndex(index);
    };
    // The font list has an entry of its own ahead of kFonts, so index 1 is the first family passed
    // in.
    const Case cases[] = {
        {"white on black", [&] { control<QRadioButton>(panel, "whiteOnBlack")->click(); },
         [](Choice &c) { c.scheme = Scheme::WhiteOnBlack; }},
        {"cream", [&] { control<QRadioButton>(panel, "blackOnCream")->click(); },
         [](Choice &c) { c.scheme = Scheme::BlackOnCream; }},
        {"text 200", [&] { combo("textSize", 4); }, [](Choice &c) { c.textPercent = 200; }},
        {"spacing 2", [&] { combo("lineSpacing", 3); },
         [](Choice &c) { c.lineSpacingPercent = 200; }},
        {"UD font", [&] { combo("fontFamily", 1); },
         [](Choice &c) { c.fontFamily = u"BIZ UDPGothic"_s; }},
        {"furigana", [&] { control<QCheckBox>(panel, "furiganaOn")->click(); },
         [](Choice &c) { c.furigana = true; }},
        {"grade", [&] { combo("furiganaGrade", 7); },
         [](Choice &c) { c.furiganaGrade = kLowerSecondaryGrade; }},
        {"speed", [&] { control<QSlider>(panel, "readAloudSpeed")->setValue(150); },
         [](Choice &c) { c.readAloudSpeedPercent = 150; }},
    };
    // Carried over from case to case: by the last one it holds all earlier changes, so a control
    // that resets another part is caught.
    Choice expected = shown;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        announced.clear();
        c.act();
        c.expect(expected);
        // Exactly one signal per action; a control that announced twice would fail here.
        ASSERT_EQ(announced.count(), 1);
        EXPECT_EQ(announced.at(0).at(0).value<Choice>(), expected);
    }
}

// The read-aloud buttons ask the engine only for what fits its state; furigana reports on
// and grade together.
TEST(ReadingPanel, ReadAloudAndFuriganaRequestsFollowTheEnginesState)
{
    ReadingPanel panel(kFonts);
    auto *start = control<QPushButton>(panel, "readAloudStart");
    auto *pause = control<QPushButton>(panel, "readAloudPause");
    auto *resume = control<QPushButton>(panel, "readAloudResume");
    auto *stop = control<QPushButton>(panel, "readAloudStop");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(panel, "furiganaOn")->isEnabled());

    struct Case
    {
        ReadingPanel::ReadAloud state;
        bool start, pause, resume, stop;
    };
    // At most one of start, pause and resume is enabled in any state, and stop goes with the two
    // states in which a reading is under way.
    const Case cases[] = {{ReadingPanel::ReadAloud::Unavailable, false, false, false, false},
                          {ReadingPanel::ReadAloud::Stopped, true, false, false, false},
                          {ReadingPanel::ReadAloud::Speaking, false, true, false, true},
                          {ReadingPanel::ReadAloud::Paused, false, false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.state));
        panel.setReadAloudState(c.state, u"open-jtalk がありません"_s);
        EXPECT_EQ(start->isEnabled(), c.start);
        EXPECT_EQ(pause->isEnabled(), c.pause);
        EXPECT_EQ(resume->isEnabled(), c.resume);
        EXPECT_EQ(stop->isEnabled(), c.stop);
    }
    // The loop ends in Paused, where start is disabled and its click would be ignored.
    panel.setReadAloudState(ReadingPanel::ReadAloud::Stopped);
    QSignalSpy started(&panel, &ReadingPanel::readAloudStartRequested);
    start->click();
    EXPECT_EQ(started.count(), 1);

    panel.setFuriganaAvailable(true);
    QSignalSpy furigana(&panel, &ReadingPanel::furiganaChanged);
    control<QCheckBox>(panel, "furiganaOn")->click();
    control<QComboBox>(panel, "furiganaGrade")->setCurrentIndex(3);
    // One signal for the box and one for the grade; the second repeats that furigana is on, so a
    // receiver needs no memory of the first.
    ASSERT_EQ(furigana.count(), 2);
    EXPECT_EQ(furigana.at(1).at(0).toBool(), true);
    EXPECT_EQ(furigana.at(1).at(1).toInt(), 3);
}
