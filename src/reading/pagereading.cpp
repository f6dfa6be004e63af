// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagereading.h"

#include "furigana.h"
#include "modulespeech.h"
#include "sentences.h"

#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace norvix::reading {

namespace {

// Puts furigana on browser pages and reads their text aloud, by running a bundled page script in
// the browser and working on its answers. Furigana takes two trips: fetch the page's texts, then
// send back pieces with readings. Reading aloud fetches text blocks, cuts them into sentences,
// registers these with the page and then starts ReadAloud, whose signals move the highlight.
// Answers come back later, so each step of a reading carries a run number and is dropped once
// m_readingRun has moved on.
const QString &pageScript()
{
    static const QString script = [] {
        QFile file(u":/reading/pagereading.js"_s);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The page reading script is missing from the program's resources");
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

PageReading::PageReading(QObject *parent, std::unique_ptr<SpeechEngine> engine)
    : QObject(parent), m_readings(std::make_unique<Readings>()), m_engine(std::move(engine))
{
    if (!m_engine) {
        Voices voices(platform::settings::value(platform::settings::Key::JapaneseVoice));
        // Taken before voices is moved into the engine. With an engine passed in, m_voiceProblem
        // stays empty.
        m_voiceProblem = voices.problem();
        m_engine = std::make_unique<ModuleSpeechEngine>(std::move(voices));
    }
    // Read-aloud goes to the pane the pupil last worked in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that goes to a widget outside the attached browsers, or to none, leaves
        // m_lastFocused as it was, so using a toolbar does not change which pane is read.
        for (const QPointer<browser::Browser> &browser : std::as_const(m_browsers))
            if (browser && now && browser->isAncestorOf(now))
                m_lastFocused = browser;
    });
    m_readAloud = new ReadAloud(
        *m_engine, [this](const QString &sentence) { return spokenParts(sentence, *m_readings); },
        this);
    connect(m_readAloud, &ReadAloud::sentenceStarted, this, &PageReading::onSentenceStarted);
    connect(m_readAloud, &ReadAloud::stateChanged, this, &PageReading::readingStateChanged);
    connect(m_readAloud, &ReadAloud::failed, this, &PageReading::problem);
    // m_reading stays set after a reading ends, so the browser that was read can still be told to
    // clear its mark.
    connect(m_readAloud, &ReadAloud::ended, this, [this] {
        if (m_reading)
            runPageScript(m_reading, u"nvxReading.clearMark()"_s, {});
    });
}

PageReading::~PageReading()
{
    // The engine goes before the controller that listens to it.
    delete m_readAloud;
    // ReadAloud holds a reference to the engine and is connected to its signals; with it deleted
    // first, nothing the engine does while being destroyed can reach it.
    m_engine.reset();
}

void PageReading::attach(browser::Browser *browser)
{
    // A second attach would connect DocumentComplete twice and add furigana twice for each page.
    if (!browser || m_browsers.contains(browser))
        return;
    // Browsers destroyed since the last attach have become null pointers in the list and are
    // dropped here.
    m_browsers.removeAll(nullptr);
    m_browsers.append(browser);
    connect(browser, &browser::Browser::DocumentComplete, this, [this, browser] {
        // The sentences belong to the document just replaced. Even when nothing is being spoken
        // yet, stopReading bumps the run number, which cancels a start still waiting for the old
        // page's answers.
        if (browser == m_reading)
            stopReading();
        if (m_furiganaShown)
            addFurigana(browser);
    });
    // A page still loading gets its furigana from DocumentComplete; one already loaded needs it
    // now.
    if (m_furiganaShown && !browser->isLoading())
        addFurigana(browser);
}

bool PageReading::readingsReady()
{
    if (m_readings->isReady())
        return true;
    emit problem(m_readings->problem());
    return false;
}

void PageReading::runPageScript(browser::Browser *browser, const QString &call,
                                std::function<void(const QVariant &)> done)
{
    // The whole script goes ahead of each call, so a call does not depend on an earlier one having
    // set up the page.
    browser->RunOwnScript(pageScript() + u'\n' + call, this, std::move(done));
}

void PageReading::setFuriganaShown(bool shown)
{
    // Switching on without a dictionary reports the problem and keeps the old state; switching off
    // needs no dictionary.
    if (shown && !readingsReady())
        return;
    m_furiganaShown = shown;
    refreshFurigana();
}

void PageReading::setFuriganaGrade(int gradeSetting)
{
    // Out-of-range grades are pulled to the nearest end: -1 becomes 0 (EveryKanji), 9 becomes 7
    // (MiddleSchool).
    m_grade = std::clamp(gradeSetting, int(grade::EveryKanji), int(grade::MiddleSchool));
    refreshFurigana();
}

void PageReading::refreshFurigana()
{
    for (const QPointer<browser::Browser> &browser : std::as_const(m_browsers)) {
        if (!browser)
            continue;
        if (m_furiganaShown)
            addFurigana(browser);
        else
            runPageScript(browser, u"nvxReading.removeFurigana()"_s, {});
    }
}

void PageReading::addFurigana(browser::Browser *browser, std::function<void(int)> done)
{
    // Returns without a message here: done is not called and furiganaAdded is not emitted.
    if (!m_readings->isReady())
        return;
    // The browser may be destroyed before the script answers; the guard then turns null.
    QPointer<browser::Browser> guard(browser);
    // Readings of another grade go first, so the texts are the page's own.
    runPageScript(browser, u"nvxReading.removeFurigana(), nvxReading.furiganaTexts()"_s,
                  [this, guard, done = std::move(done)](const QVariant &texts) {
                      if (!guard)
                          return;
                      QJsonArray all;
                      for (const QVariant &text : texts.toList()) {
                          const QList<RubyPiece> pieces =
                              rubyPieces(text.toString(), *m_readings, m_grade);
                          // Each text gets one entry, so positions match the list the page sent. A
                          // text with nothing to add becomes null; "食べる" with a reading over its
                          // kanji becomes [["食","た"],["べる",""]].
                          if (pieces.size() == 1 && pieces.first().reading.isEmpty()) {
                              all.append(QJsonValue::Null);
                              continue;
                          }
                          QJsonArray parts;
                          for (const RubyPiece &piece : pieces)
                              parts.append(QJsonArray{piece.text, piece.reading});
                          all.append(parts);
                      }
                      runPageScript(guard, u"nvxReading.addFurigana(%1)"_s.arg(json(all)),
                                    [this, guard, done](const QVariant &added) {
                                        if (done)
                                            done(added.toInt());
                                        emit furiganaAdded(guard, added.toInt());
                                    });
                  });
}

void PageReading::startReading(browser::Browser *browser)
{
    if (!browser || !readingsReady())
        return;
    // Must come before m_reading changes: stopping emits ended, which clears the mark in the
    // browser that was being read until now.
    stopReading();
    m_reading = browser;
    const quint64 run = ++m_readingRun;
    runPageScript(browser, u"nvxReading.clearMark(), nvxReading.readingBlocks()"_s,
                  [this, browser, run](const QVariant &result) {
                      if (run != m_readingRun)
                          return;
                      const QVariantList blocks = result.toList();
                      QJsonArray spans;
                      QStringList sentences;
                      for (qsizetype b = 0; b < blocks.size(); ++b) {
                          const QString block = blocks.at(b).toString();
                          for (const TextSpan &span : sentenceSpans(block)) {
                              // spans and sentences grow in step, so the index ReadAloud reports
                              // is also the index of the span given to the page. Block 0 with
                              // "はい。では。" gives [0,0,3] and [0,3,6], the end being exclusive.
                              spans.append(QJsonArray{int(b), int(span.start), int(span.end)});
                              sentences.append(block.mid(span.start, span.end - span.start));
                          }
                      }
                      runPageScript(browser, u"nvxReading.setSentences(%1)"_s.arg(json(spans)),
                                    [this, run, sentences](const QVariant &) {
                                        // Speech starts only after the page has answered
                                        // setSentences, because the first sentence started asks at
                                        // once for its mark.
                                        if (run == m_readingRun)
                                            m_readAloud->start(sentences);
                                    });
                  });
}

void PageReading::stopReading()
{
    ++m_readingRun;
    m_readAloud->stop();
}

void PageReading::onSentenceStarted(int index)
{
    if (!m_reading)
        return;
    const quint64 run = m_readingRun;
    runPageScript(
        m_reading, u"nvxReading.mark(%1)"_s.arg(index), [this, run, index](const QVariant &result) {
            // An answer that arrives after a stop or a new start belongs to an old highlight and
            // is not announced.
            if (run != m_readingRun)
                return;
            const QVariantMap place = result.toMap();
            const QRectF rect(
                QPointF(place.value(u"left"_s).toDouble(), place.value(u"top"_s).toDouble()),
                QPointF(place.value(u"right"_s).toDouble(), place.value(u"bottom"_s).toDouble()));
            emit sentenceMarked(index, rect, place.value(u"text"_s).toString());
        });
}

QString PageReading::readAloudProblem() const
{
    // The dictionary comes first: without it startReading refuses, whatever the voice.
    return m_readings->isReady() ? m_voiceProblem : m_readings->problem();
}

browser::Browser *PageReading::lastFocusedBrowser() const
{
    // A hidden pane is passed over in favour of the first attached browser still alive. The result
    // is null when there is none, which startReading accepts.
    if (m_lastFocused && m_lastFocused->isVisible())
        return m_lastFocused;
    for (const QPointer<browser::Browser> &browser : m_browsers)
        if (browser)
            return browser;
    return nullptr;
}

void PageReading::addKeys(QWidget &window)
{
    auto *read = new QAction(QCoreApplication::translate("norvix::reading", "読み上げ"), &window);
    read->setObjectName(u"readAloudKey"_s);
    read->setShortcut(Qt::Key_F8);
    connect(read, &QAction::triggered, this, [this] {
        switch (readingState()) {
        case ReadAloud::State::Idle:
            // The state stays Idle until the page has answered both scripts, so another F8 in that
            // time starts over and the earlier run is dropped.
            startReading(lastFocusedBrowser());
            break;
        case ReadAloud::State::Speaking:
            pauseReading();
            break;
        case ReadAloud::State::Paused:
            resumeReading();
            break;
        }
    });
    auto *stop =
        new QAction(QCoreApplication::translate("norvix::reading", "読み上げを止める"), &window);
    stop->setObjectName(u"readAloudStopKey"_s);
    stop->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    connect(stop, &QAction::triggered, this, &PageReading::stopReading);
    // Adding the actions to the window makes their shortcuts work wherever the focus is inside it.
    window.addActions({read, stop});
}

} // namespace norvix::reading
