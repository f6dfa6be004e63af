// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readingwiring.h"

#include "app/pagepane.h"
#include "app/readingaids.h"
#include "readability/readingpanel.h"
#include "reading/pagereading.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace norvix::app {

namespace {

readability::ReadingPanel::ReadAloud panelState(reading::ReadAloud::State state)
{
    using S = reading::ReadAloud::State;
    using P = readability::ReadingPanel::ReadAloud;
    switch (state) {
    case S::Speaking:
        return P::Speaking;
    case S::Paused:
        return P::Paused;
    case S::Idle:
        break;
    }
    return P::Stopped;
}

void applyChoice(reading::PageReading &reading, const readability::Choice &choice)
{
    reading.setReadingRate(choice.readAloudSpeedPercent / 100.0);
    if (choice.furigana && !reading.furiganaProblem().isEmpty())
        return;
    if (choice.furiganaGrade != reading.furiganaGrade())
        reading.setFuriganaGrade(choice.furiganaGrade);
    if (choice.furigana != reading.furiganaShown())
        reading.setFuriganaShown(choice.furigana);
}

} // namespace

reading::PageReading *connectPageReading(QWidget &window, PagePane &pane, ReadingAids &aids)
{
    auto *reading = new reading::PageReading(&window);
    reading->setObjectName(u"pageReading"_s);
    reading->attach(pane.pageBrowser());
    // The lower pane's browser is made on first use.
    QObject::connect(&pane, &PagePane::lowerPageLoaded, reading,
                     [reading, &pane] { reading->attach(pane.lowerBrowser()); });
    reading->addKeys(window);

    readability::ReadingPanel &panel = aids.panel();
    using Panel = readability::ReadingPanel;
    const QString voiceProblem = reading->readAloudProblem();
    panel.setReadAloudState(voiceProblem.isEmpty() ? Panel::ReadAloud::Stopped
                                                   : Panel::ReadAloud::Unavailable,
                            voiceProblem);
    panel.setFuriganaAvailable(reading->furiganaProblem().isEmpty(), reading->furiganaProblem());
    QObject::connect(&panel, &Panel::readAloudStartRequested, reading,
                     [reading] { reading->startReading(reading->lastFocusedBrowser()); });
    QObject::connect(&panel, &Panel::readAloudPauseRequested, reading,
                     &reading::PageReading::pauseReading);
    QObject::connect(&panel, &Panel::readAloudResumeRequested, reading,
                     &reading::PageReading::resumeReading);
    QObject::connect(&panel, &Panel::readAloudStopRequested, reading,
                     &reading::PageReading::stopReading);
    QObject::connect(&panel, &Panel::readAloudSpeedChanged, reading,
                     [reading](int percent) { reading->setReadingRate(percent / 100.0); });
    QObject::connect(&panel, &Panel::furiganaChanged, reading, [reading](bool on, int grade) {
        reading->setFuriganaGrade(grade);
        reading->setFuriganaShown(on);
    });
    QObject::connect(
        reading, &reading::PageReading::readingStateChanged, &panel,
        [&panel](reading::ReadAloud::State state) { panel.setReadAloudState(panelState(state)); });
    // The next learner's choice, and the one in force now.
    QObject::connect(
        &aids, &ReadingAids::choiceApplied, reading,
        [reading](const readability::Choice &choice) { applyChoice(*reading, choice); });
    applyChoice(*reading, aids.choice());

    QObject::connect(
        reading, &reading::PageReading::problem, &window, [&window](const QString &message) {
            QMessageBox::warning(&window, QApplication::applicationDisplayName(), message);
        });
    return reading;
}

} // namespace norvix::app
