// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/kanjigrades.h"
#include "reading/pagereading.h"
#include "reading/voiceengine.h"
#include "soundlistener.h"
#include "standinengine.h"
#include "support/browserscript.h"
#include "support/eventwait.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <QtPlugin>

#include <gtest/gtest.h>

// The media module linked in, as the program loads it on the first sentence read.
Q_IMPORT_PLUGIN(MediaPlugin)

using namespace Qt::Literals::StringLiterals;
using norvix::browser::Browser;
using norvix::browser::NavigationRequest;
using norvix::reading::PageReading;
using norvix::test::waitFor;
namespace grade = norvix::reading::grade;

namespace {

// Runs furigana and reading aloud on pages loaded in a real browser widget, then the voice engine
// on its own. The fixture joins a PageReading to a Browser and a speech engine that ends a
// sentence only when told to, so a test decides when reading moves on. Page scripts report what
// the document looks like, and attempted navigations are collected to show that links and quiz
// commands still work. Loading, scripts and readings finish asynchronously, so tests wait for a
// signal or a condition before they check.
class PageReadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto engine = std::make_unique<norvix::test::StandInEngine>();
        // The plain pointer is taken before ownership moves to m_reading, and it is valid only
        // until that object is reset.
        m_engine = engine.get();
        m_reading = std::make_unique<PageReading>(nullptr, std::move(engine));
        m_browser = std::make_unique<Browser>();
        m_browser->resize(700, 400);
        m_browser->show();
        // Addresses with a $ are the page's commands: they are noted and then cancelled, so $NEXT
        // leaves the current page loaded. Ordinary loads are noted too, which is why tests clear
        // the list before they act.
        QObject::connect(m_browser.get(), &Browser::BeforeNavigate2, m_browser.get(),
                         [this](NavigationRequest &r) {
                             m_navigations.append(r.address);
                             if (r.address.contains(u'$'))
                                 r.cancel = true;
                         });
        m_reading->attach(m_browser.get());
    }
    void TearDown() override
    {
        // Goes first because it is attached to the browser. Left to the members' own destruction,
        // the browser, declared later, would be destroyed before it.
        m_reading.reset();
        m_browser.reset();
    }

    bool load(const QString &path)
    {
        // The spy exists before Navigate is called, so a load that completes quickly is not
        // missed. False means that nothing completed within 20 seconds.
        QSignalSpy done(m_browser.get(), &Browser::DocumentComplete);
        m_browser->Navigate(path);
        return done.wait(20000);
    }
    QString page(const QString &body)
    {
        return norvix::test::writeUtf8(m_dir.path(), u"p.htm"_s,
                                       u"<html><head><meta charset=\"utf-8\"></head><body>"_s +
                                           body + u"</body></html>"_s);
    }
    // In the page's own script world, as the page's scripts see the document.
    QVariant evaluate(const QString &script)
    {
        QVariant result;
        if (!norvix::test::runScriptAndWait(m_browser.get(), script, m_browser.get(), &result))
            ADD_FAILURE() << "no script result";
        return result;
    }
    // Returns the number that furiganaAdded carries as its second argument, or -1 when the signal
    // does not come in time. Callers ask for more than 0, so a timeout and a page without readings
    // both fail.
    int showFurigana(int gradeSetting)
    {
        QSignalSpy added(m_reading.get(), &PageReading::furiganaAdded);
        // The grade is set before furigana is switched on, so the readings are made for the grade
        // the test asks for.
        m_reading->setFuriganaGrade(gradeSetting);
        m_reading->setFuriganaShown(true);
        if (!added.wait(20000))
            return -1;
        return added.last().at(1).toInt();
    }
    QString body() { return evaluate(u"document.body.innerHTML"_s).toString(); }

    QTemporaryDir m_dir;
    norvix::test::StandInEngine *m_engine = nullptr;
    std::unique_ptr<PageReading> m_reading;
    std::unique_ptr<Browser> m_browser;
    QStringList m_navigations;
};

TEST_F(PageReadingTest, SamplePageGetsReadingsOverKanjiNotYetLearnedAndLosesThemAgain)
{
    const QString path = norvix::test::sourceDir() + u"/examples/Sample/02_葉.htm"_s;
    const QByteArray file = norvix::test::readBytes(path);
    ASSERT_TRUE(load(path));
    // Taken before any reading is added; switching furigana off has to bring back exactly this
    // markup.
    const QString before = body();
    ASSERT_GT(showFurigana(3), 0);
    // Yields one pair per ruby element, the base text and its reading, for example 葉脈 and ようみゃく.
    const QVariantList rubies =
        evaluate(u"[...document.querySelectorAll('ruby')].map(r => [r.firstChild.data, "
                 "r.querySelector('rt').textContent])"_s)
            .toList();
    QStringList words;
    for (const QVariant &r : rubies) {
        const QString base = r.toList().at(0).toString();
        words.append(base + u'[' + r.toList().at(1).toString() + u']');
        // A word whose kanji are all learned by year 3 must not carry a reading. 葉脈 does, because
        // 脈 comes later although 葉 is known.
        EXPECT_FALSE(norvix::reading::allKanjiLearned(base, 3)) << base.toStdString();
    }
    // 脈 is taught in year 5, 養 in year 4; 葉, 水, 通, 道 by year 3.
    EXPECT_TRUE(words.contains(u"葉脈[ようみゃく]"_s)) << words.join(u' ').toStdString();
    EXPECT_TRUE(words.contains(u"養分[ようぶん]"_s)) << words.join(u' ').toStdString();
    EXPECT_FALSE(body().contains(u"<rt>みず</rt>"_s));
    // The links and the picture's text are as the page wrote them.
    EXPECT_EQ(evaluate(u"[...document.links].map(a => a.getAttribute('href')).join()"_s),
              u"$BACK,$NEXT"_s);
    EXPECT_EQ(evaluate(u"document.images[0].alt"_s), u"葉"_s);

    m_reading->setFuriganaShown(false);
    EXPECT_TRUE(waitFor([&] { return body() == before; }));
    // Readings belong to the loaded document only; the file on disk keeps its bytes.
    EXPECT_EQ(norvix::test::readBytes(path), file);
}

TEST_F(PageReadingTest, RubyFormsScriptsAndAttributesOfThePageStayAsWritten)
{
    // These are places where added markup would change a form value, a script or text being
    // edited, besides a ruby the page already has.
    const QString untouched = u"<p id=\"own\"><ruby>漢字<rt>かんじ</rt></ruby>を読む</p>"
                              "<select id=\"s\"><option value=\"東京\">東京</option></select>"
                              "<textarea id=\"t\">日本語</textarea>"
                              "<script id=\"c\">var word = \"漢字\";</script>"
                              "<p contenteditable=\"true\" id=\"e\">先生</p>"
                              "<input id=\"i\" value=\"名前\" title=\"名前\">"_s;
    ASSERT_TRUE(
        load(page(untouched + u"<p><a id=\"a\" href=\"$NEXT\" title=\"次\">次へ進む</a></p>"_s)));
    // The paragraph "own" is left out of the list, since the text after its ruby does get a
    // reading.
    const QString ids = u"['s','t','c','e','i']"_s;
    const QString html = u"%1.map(i => document.getElementById(i).outerHTML).join()"_s.arg(ids);
    const QString before = evaluate(html).toString();
    // With every kanji asked for, an element that stays unchanged was passed over for what it is
    // and not because of the grade.
    ASSERT_GT(showFurigana(grade::EveryKanji), 0);
    EXPECT_EQ(evaluate(html).toString(), before);
    // The page's ruby is kept as it was; its following text gets its own reading.
    EXPECT_EQ(evaluate(u"document.querySelector('#own ruby').outerHTML"_s),
              u"<ruby>漢字<rt>かんじ</rt></ruby>"_s);
    EXPECT_TRUE(evaluate(u"document.getElementById('own').innerHTML"_s)
                    .toString()
                    .contains(u"<rt>よ</rt>"_s));
    EXPECT_EQ(evaluate(u"document.getElementById('a').getAttribute('title')"_s), u"次"_s);
    // The link's text has readings; the link still sends its command.
    ASSERT_TRUE(evaluate(u"document.getElementById('a').innerHTML"_s)
                    .toString()
                    .contains(u"<rt>つぎ</rt>"_s));
    m_navigations.clear();
    // The point lies 4 pixels inside the link's left edge and at half its height. Page positions
    // serve directly as widget positions, which holds while the page is not scrolled or zoomed.
    const QVariantList at = evaluate(u"(r => [r.x + 4, r.y + r.height / 2])("
                                     "document.getElementById('a').getBoundingClientRect())"_s)
                                .toList();
    ASSERT_EQ(at.size(), 2);
    // The web view takes its input in a child widget, its focus proxy; a click sent to the view
    // itself would not reach the page.
    QTest::mouseClick(m_browser->view()->focusProxy(), Qt::LeftButton, {},
                      QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(waitFor([&] { return !m_navigations.isEmpty(); }));
    EXPECT_TRUE(m_navigations.first().endsWith(u"$NEXT"_s)) << m_navigations.first().toStdString();
}

TEST_F(PageReadingTest, QuizPageAnswersAsWithoutFurigana)
{
    // The whole folder is copied, so the quiz finds the files it refers to while the sample itself
    // is left alone.
    norvix::test::copyFolder(norvix::test::sourceDir() + u"/examples/Sample"_s, m_dir.path());
    const QString quiz = m_dir.filePath(u"08_確認テスト.htm"_s);
    struct Answer
    {
        QStringList choices;
        QString command;
    };
    // The first pair is the right answer and the second has one wrong choice, so both commands of
    // the quiz are covered.
    const Answer answers[] = {{{u"葉脈"_s, u"根毛"_s}, u"$+1,$_【○】"_s},
                              {{u"気孔"_s, u"根毛"_s}, u"$-1,$_【△】"_s}};
    for (const Answer &answer : answers) {
        ASSERT_TRUE(load(quiz));
        // Counted before the readings are added: the page addresses its controls by index, and an
        // extra one would shift them.
        const int controls = evaluate(u"myForm.elements.length"_s).toInt();
        ASSERT_GT(showFurigana(grade::EveryKanji), 0);
        ASSERT_TRUE(body().contains(u"<rt>"_s));
        EXPECT_EQ(evaluate(u"myForm.elements.length"_s).toInt(), controls);
        m_navigations.clear();
        // A select takes a value only if one of its options has it, so this also relies on the
        // options being unaltered. The closing "true" gives the script a plain result to hand
        // back.
        evaluate(u"myForm.elements[0].value = '%1'; myForm.elements[1].value = '%2'; "
                 "Kselect(); true"_s.arg(answer.choices.at(0), answer.choices.at(1)));
        ASSERT_TRUE(waitFor([&] { return !m_navigations.isEmpty(); }));
        EXPECT_TRUE(m_navigations.first().contains(answer.command))
            << m_navigations.first().toStdString();
        // "解答" fills in the answers from the selects' names, as without readings.
        evaluate(u"Kkotae(); true"_s);
        EXPECT_EQ(evaluate(u"myForm.elements[0].value + myForm.elements[1].value"_s),
                  u"葉脈根毛"_s);
        m_reading->setFuriganaShown(false);
    }
}

TEST_F(PageReadingTest, ReadAloudMarksEachVisibleSentenceInOrderAndScrollsToIt)
{
    // Twelve paragraphs holding only a full-width space push the last sentence below the 400 pixel
    // window without adding a sentence to read.
    QString filler;
    for (int i = 0; i < 12; ++i)
        filler += u"<p>　</p>"_s;
    ASSERT_TRUE(
        load(page(u"<h1>植物</h1><p>葉は<b>緑</b>です。<ruby>根<rt>ね</rt></ruby>は白い。</p>"
                  "<div style=\"display:none\">見えない文。</div>"
                  "<p>答えは<select><option>一つ</option></select>です</p>"_s +
                  filler + u"<p>最後の文です。</p>"_s)));
    QSignalSpy marked(m_reading.get(), &PageReading::sentenceMarked);
    m_reading->startReading(m_browser.get());
    QStringList texts;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(waitFor([&] { return marked.size() > i; })) << i;
        // The signal carries the sentence's box as its second argument and the text as its third.
        // The box is in window coordinates, so lying between 0 and the height means that it is in
        // view.
        const QRectF place = marked.at(i).at(1).toRectF();
        texts.append(marked.at(i).at(2).toString());
        EXPECT_GE(place.top(), 0) << i;
        EXPECT_LE(place.bottom(), m_browser->height()) << i;
        // The fifth sentence is not ended, so its mark is still there for the picture taken below.
        if (i < 4)
            m_engine->endSentence();
    }
    // 葉は緑です。 is one sentence although a bold element divides it, and the hidden text is missing.
    // The marked text of the third includes the ruby's ね, which the spoken form checked next
    // leaves out.
    EXPECT_EQ(texts, (QStringList{u"植物"_s, u"葉は緑です。"_s, u"根ねは白い。"_s,
                                  u"答えは一つです"_s, u"最後の文です。"_s}));
    // The readings over 根 are not read twice; the select's option is not read.
    EXPECT_EQ(m_engine->spoken.at(2), u"ねわしろい。"_s);
    EXPECT_EQ(m_engine->spoken.at(3), u"こたえわです"_s);
    // The last sentence lay below the window: it was scrolled into view and is marked
    // where the pupil sees it.
    EXPECT_GT(evaluate(u"scrollY"_s).toDouble(), 0);
    const QRectF last = marked.at(4).at(1).toRectF();
    QImage shot;
    // Most of the sentence's box shows the marker's yellow over the white page.
    const auto yellowShare = [&] {
        // A new picture for every try, because the page may paint the mark some time after the
        // signal.
        shot = m_browser->grab().toImage();
        int yellow = 0, all = 0;
        // Starts one pixel inside the box and stops before its far edge, so blended border pixels
        // do not count. The letters are not yellow either, hence a threshold of half and not of
        // the whole.
        for (int y = int(last.top()) + 1; y < int(last.bottom()); ++y)
            for (int x = int(last.left()) + 1; x < int(last.right()); ++x, ++all) {
                const QColor c = shot.pixelColor(x, y);
                yellow += c.red() > 230 && c.green() > 190 && c.blue() < 170;
            }
        // An empty box gives 0 and not a division by zero, so the wait fails in the ordinary way.
        return all ? double(yellow) / all : 0.0;
    };
    EXPECT_TRUE(waitFor([&] { return yellowShare() > 0.5; })) << yellowShare();

    m_reading->pauseReading();
    EXPECT_TRUE(m_engine->paused);
    m_reading->stopReading();
    EXPECT_EQ(m_reading->readingState(), norvix::reading::ReadAloud::State::Idle);
    // The state is idle at once, but the marking elements leave the page through a script, so
    // their removal is waited for.
    EXPECT_TRUE(waitFor([&] {
        return evaluate(u"document.querySelectorAll('[data-nvx-reading]').length"_s) == 0;
    }));
}

TEST_F(PageReadingTest, ReadAloudOfTheSelectionOnly)
{
    ASSERT_TRUE(load(
        page(u"<p>一つ目の文。</p><p id=\"x\">二つ目の文。三つ目の文。</p><p>四つ目。</p>"_s)));
    // Selects both sentences of the middle paragraph, leaving one paragraph before it and one
    // after it that must stay unread.
    evaluate(u"getSelection().selectAllChildren(document.getElementById('x')); true"_s);
    QSignalSpy marked(m_reading.get(), &PageReading::sentenceMarked);
    m_reading->startReading(m_browser.get());
    ASSERT_TRUE(waitFor([&] { return marked.size() == 1; }));
    m_engine->endSentence();
    ASSERT_TRUE(waitFor([&] { return marked.size() == 2; }));
    m_engine->endSentence();
    EXPECT_EQ(marked.at(0).at(2).toString(), u"二つ目の文。"_s);
    EXPECT_EQ(marked.at(1).at(2).toString(), u"三つ目の文。"_s);
    // Ending the second sentence finishes the reading; without the limit to the selection it would
    // go on to 四つ目。
    EXPECT_EQ(m_reading->readingState(), norvix::reading::ReadAloud::State::Idle);
}

TEST(VoiceEngine, SpeaksThroughTheSoundServer)
{
    const norvix::reading::Voices voices;
    if (!voices.problem().isEmpty())
        GTEST_SKIP() << voices.problem().toStdString();
    norvix::test::SoundListener listener;
    if (const QString why = listener.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    norvix::reading::VoiceEngine engine(voices);
    QSignalSpy started(&engine, &norvix::reading::SpeechEngine::started);
    QSignalSpy finished(&engine, &norvix::reading::SpeechEngine::finished);
    QSignalSpy failed(&engine, &norvix::reading::SpeechEngine::failed);
    using L = norvix::reading::SpokenPart::Language;
    engine.speak({{L::Japanese, u"わたしわ がっこうえ いきます。"_s}, {L::English, u"Hello."_s}},
                 1.0);
    // value(0) gives an empty default when the list is empty, so the message can be built even if
    // no failure was reported.
    ASSERT_TRUE(finished.wait(20000)) << failed.value(0).value(0).toString().toStdString();
    // Two parts in two languages are still one utterance, with a single start.
    EXPECT_EQ(started.size(), 1);
    // The listener may notice the sound later than the engine reports its end, so this is a wait
    // and not a direct check.
    EXPECT_TRUE(waitFor([&] { return listener.heard(); }, 5000));
}

// An Open JTalk voice reads the Japanese (it writes its WAV to a file), espeak-ng the
// English; a stand-in open_jtalk makes its file with espeak-ng.
TEST(VoiceEngine, AnOpenJTalkVoiceReadsTheJapanese)
{
    if (!norvix::reading::Voices().problem().isEmpty())
        GTEST_SKIP() << "espeak-ng is needed";
    norvix::test::SoundListener listener;
    if (const QString why = listener.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString log = dir.filePath(u"asked"_s);
    // The script notes its arguments, picks the file name that follows -ow, and has espeak-ng
    // speak its standard input into that file.
    norvix::test::writeFile(dir.path(), u"bin/open_jtalk"_s,
                            "#!/bin/sh\n"
                            "echo \"$@\" > '" +
                                log.toUtf8() +
                                "'\n"
                                "while [ $# -gt 0 ]; do [ \"$1\" = -ow ] && out=$2; shift; done\n"
                                "exec espeak-ng -v ja -w \"$out\"\n");
    QFile::setPermissions(dir.filePath(u"bin/open_jtalk"_s), QFile::ReadOwner | QFile::ExeOwner);
    norvix::test::writeFile(dir.path(), u"voice.htsvoice"_s, "voice");
    QDir(dir.path()).mkpath(u"dic"_s);
    const QByteArray path = qgetenv("PATH");
    // Placed in front of the old value, so this open_jtalk is found first while espeak-ng is still
    // found in the usual folders.
    qputenv("PATH", QFile::encodeName(dir.filePath(u"bin"_s)) + ':' + path);
    const norvix::reading::Voices voices(dir.filePath(u"voice.htsvoice"_s), dir.filePath(u"dic"_s));
    // PATH is changed only while Voices is built, so the test counts on the programs being looked
    // up at that point.
    qputenv("PATH", path);
    ASSERT_TRUE(voices.usesJTalk());
    norvix::reading::VoiceEngine engine(voices);
    QSignalSpy finished(&engine, &norvix::reading::SpeechEngine::finished);
    QSignalSpy failed(&engine, &norvix::reading::SpeechEngine::failed);
    using L = norvix::reading::SpokenPart::Language;
    engine.speak({{L::Japanese, u"わたしわ"_s}, {L::English, u"Hello."_s}}, 1.5);
    ASSERT_TRUE(finished.wait(20000)) << failed.value(0).value(0).toString().toStdString();
    EXPECT_TRUE(waitFor([&] { return listener.heard(); }, 5000));
    const QString asked = QString::fromUtf8(norvix::test::readBytes(log));
    EXPECT_TRUE(asked.contains(u"-m "_s + dir.filePath(u"voice.htsvoice"_s)))
        << asked.toStdString();
    // The speed of 1.5 has to reach the program as its rate, written with two decimals.
    EXPECT_TRUE(asked.contains(u"-r 1.50"_s)) << asked.toStdString();
}

TEST(VoiceEngine, AMissingSynthesiserIsNamedForTheUser)
{
    const QByteArray path = qgetenv("PATH");
    // No program can be found while Voices is built; the old value is back before the engine
    // speaks.
    qputenv("PATH", "/nonexistent");
    norvix::reading::VoiceEngine engine{norvix::reading::Voices()};
    qputenv("PATH", path);
    QSignalSpy failed(&engine, &norvix::reading::SpeechEngine::failed);
    engine.speak({{norvix::reading::SpokenPart::Language::Japanese, u"あ"_s}}, 1.0);
    // Checked without waiting, so the failure has to be reported during the call to speak.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(u"espeak-ng"_s));
}

} // namespace
