// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kanjigrades.h"
#include "readaloud.h"
#include "readings.h"

#include "browser/browser.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>

class QWidget;

namespace norvix::reading {

// Furigana and read-aloud for the program's browsers (the page, the lower pane, a
// preview), at display time only: the shown document changes, never its file.
class PageReading final : public QObject
{
    Q_OBJECT
public:
    // Without an engine the machine's voices speak.
    explicit PageReading(QObject *parent = nullptr, std::unique_ptr<SpeechEngine> engine = {});
    ~PageReading() override;

    // Follows browser's pages from now on (furigana on each page shown); twice is once.
    void attach(browser::Browser *browser);

    // Furigana: shown on every attached browser or none; the grade as in grade::.
    void setFuriganaShown(bool shown);
    bool furiganaShown() const { return m_furiganaShown; }
    void setFuriganaGrade(int gradeSetting);
    int furiganaGrade() const { return m_grade; }
    // Puts furigana on browser's document now; done(readings added) when they are there.
    void addFurigana(browser::Browser *browser, std::function<void(int)> done = {});

    // Read-aloud of browser's selection, else of its visible text.
    void startReading(browser::Browser *browser);
    void pauseReading() { m_readAloud->pause(); }
    void resumeReading() { m_readAloud->resume(); }
    void stopReading();
    // 0.5–2, 1 the voice's normal speed.
    void setReadingRate(double rate) { m_readAloud->setRate(rate); }
    double readingRate() const { return m_readAloud->rate(); }
    ReadAloud::State readingState() const { return m_readAloud->state(); }
    browser::Browser *readingBrowser() const { return m_reading; }

    // Why read-aloud cannot work here (a missing dictionary or voice), empty when it can.
    QString readAloudProblem() const;
    QString furiganaProblem() const { return m_readings->problem(); }

    // The keys of read-aloud, anywhere in window: F8 reads the pane that last had the
    // keyboard (the page by default), pauses and resumes; Shift+F8 stops.
    void addKeys(QWidget &window);
    // The attached browser that last had the keyboard, else the first.
    browser::Browser *lastFocusedBrowser() const;

signals:
    // Sentence index was marked in the read browser, at place (in the view's coordinates).
    void sentenceMarked(int index, const QRectF &place, const QString &text);
    void readingStateChanged(norvix::reading::ReadAloud::State state);
    void furiganaAdded(norvix::browser::Browser *browser, int readings);
    // Why reading or furigana cannot work here, for the user.
    void problem(const QString &message);

private:
    void runPageScript(browser::Browser *browser, const QString &call,
                       std::function<void(const QVariant &)> done);
    void refreshFurigana();
    void onSentenceStarted(int index);
    bool readingsReady();

    std::unique_ptr<Readings> m_readings;
    std::unique_ptr<SpeechEngine> m_engine;
    ReadAloud *m_readAloud = nullptr;
    QList<QPointer<browser::Browser>> m_browsers;
    QPointer<browser::Browser> m_reading;
    QPointer<browser::Browser> m_lastFocused;
    QString m_voiceProblem;
    bool m_furiganaShown = false;
    int m_grade = grade::EveryKanji;
    quint64 m_readingRun = 0; // bumps on each start/stop, so late script answers are dropped
};

} // namespace norvix::reading
