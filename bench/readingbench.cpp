// SPDX-License-Identifier: GPL-3.0-or-later
// Furigana on a 100 KB page, and the time from the read-aloud press to the first sound at
// the sound server, each beside a peer doing the same work: the mecab command on the
// page's text, espeak-ng playing the same first sentence itself.
//
//   norvix_reading_bench [RUNS]     (run-reading-bench.sh gives it a private sound server)
#include "../tests/reading/soundlistener.h"
#include "browser/browser.h"
#include "reading/pagereading.h"
#include "reading/readings.h"
#include "reading/sentences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtPlugin>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

// The media module linked in, as the program loads it on the first sentence read.
Q_IMPORT_PLUGIN(MediaPlugin)

using namespace Qt::StringLiterals;
using norvix::browser::Browser;
using norvix::reading::PageReading;

namespace {

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Textbook prose in paragraphs, headings and a table, until the file holds bytes.
QString largePage(qsizetype bytes, QString *text)
{
    const QStringList sentences = {
        u"植物の葉には、水や養分の通り道である葉脈があります。"_s,
        u"根の先には根毛がたくさんあり、土の中の水を吸収しています。"_s,
        u"種子が発芽するためには、水と空気と適当な温度が必要です。"_s,
        u"実験の結果を表にまとめ、気づいたことを話し合いましょう。"_s,
        u"日光が当たると、葉ででんぷんが作られることを確かめました。"_s,
        u"顕微鏡で観察すると、気孔が規則正しく並んでいる様子が見えます。"_s,
    };
    QString body;
    int n = 0;
    while (body.toUtf8().size() < bytes) {
        body += u"<h2>第%1節 観察と実験</h2>\n<p>"_s.arg(n);
        for (int i = 0; i < 6; ++i) {
            body += sentences.at((n + i) % sentences.size());
            *text += sentences.at((n + i) % sentences.size());
        }
        body += u"</p>\n<table><tr><td>温度</td><td>%1度</td></tr></table>\n"_s.arg(n % 40);
        ++n;
    }
    return u"<html><head><meta charset=\"utf-8\"></head><body>"_s + body + u"</body></html>"_s;
}

bool load(Browser &browser, const QString &path)
{
    QSignalSpy done(&browser, &Browser::DocumentComplete);
    browser.Navigate(path);
    return done.wait(30000);
}

} // namespace

int main(int argc, char **argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;

    // Furigana on a page of 100 KB.
    QString text;
    const QString pagePath = dir.filePath(u"large.htm"_s);
    {
        QFile file(pagePath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(largePage(100 * 1024, &text).toUtf8());
    }
    Browser browser;
    browser.resize(900, 700);
    browser.show();
    if (!load(browser, pagePath))
        return 1;
    PageReading reading;
    reading.attach(&browser);
    QList<double> inPage, laidOut, readingsOnly, peer;
    int added = 0;
    for (int run = 0; run < runs; ++run) {
        // A page as the pupil meets it: just shown, the engine done with it.
        if (!load(browser, pagePath))
            return 1;
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        reading.addFurigana(&browser, [&](int n) {
            added = n;
            inPage.append(clock.nsecsElapsed() / 1e6);
            // The next script runs once the engine has laid out the page with its readings.
            browser.RunOwnScript(u"document.body.offsetHeight"_s, &browser, [&](const QVariant &) {
                laidOut.append(clock.nsecsElapsed() / 1e6);
                done = true;
            });
        });
        if (!QTest::qWaitFor([&] { return done; }, 60000))
            return 1;

        norvix::reading::Readings readings;
        clock.start();
        if (readings.words(text).isEmpty())
            return 1;
        readingsOnly.append(clock.nsecsElapsed() / 1e6);

        const QString mecab = QStandardPaths::findExecutable(u"mecab"_s);
        if (!mecab.isEmpty()) {
            QProcess process;
            clock.start();
            process.start(mecab, {u"-d"_s, norvix::reading::Readings::defaultDictionary()});
            process.write(text.toUtf8());
            process.closeWriteChannel();
            process.waitForFinished(60000);
            peer.append(clock.nsecsElapsed() / 1e6);
        }
    }
    // Peer of the page work: the engine showing the same page with the same ruby written in
    // its file, from the load to the page laid out.
    QList<double> rubyLoad;
    {
        QString html;
        bool got = false;
        browser.BodyHtml(&browser, [&](const QString &body) {
            html = body;
            got = true;
        });
        if (!QTest::qWaitFor([&] { return got; }, 30000))
            return 1;
        const QString rubyPath = dir.filePath(u"ruby.htm"_s);
        QFile file(rubyPath);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("<html><head><meta charset=\"utf-8\"></head><body>" + html.toUtf8() +
                   "</body></html>");
        file.close();
        for (int run = 0; run < runs; ++run) {
            if (!load(browser, pagePath))
                return 1;
            QTest::qWait(300);
            QElapsedTimer clock;
            clock.start();
            if (!load(browser, rubyPath))
                return 1;
            bool done = false;
            browser.RunOwnScript(u"document.body.offsetHeight"_s, &browser,
                                 [&](const QVariant &) { done = true; });
            if (!QTest::qWaitFor([&] { return done; }, 60000))
                return 1;
            rubyLoad.append(clock.nsecsElapsed() / 1e6);
        }
    }
    std::printf("furigana on a %lld KB page (%d readings, every kanji), median of %d runs\n",
                QFile(pagePath).size() / 1024, added, runs);
    std::printf("  %-46s %8.1f ms\n", "whole, until laid out with its readings", median(laidOut));
    std::printf("  %-46s %8.1f ms\n", "  of it until the ruby is in the page", median(inPage));
    std::printf("  %-46s %8.1f ms\n", "  of it MeCab on the text in process", median(readingsOnly));
    std::printf("  %-46s %8.1f ms   ratio whole / peer %.2f\n",
                "peer: the same ruby written in the file, loaded", median(rubyLoad),
                median(laidOut) / median(rubyLoad));
    if (!peer.isEmpty())
        std::printf("  %-46s %8.1f ms   ratio MeCab in process / peer %.2f\n",
                    "peer: mecab command on the same text", median(peer),
                    median(readingsOnly) / median(peer));

    // The first sentence heard after the press.
    norvix::test::SoundListener listener;
    if (const QString why = listener.start(); !why.isEmpty()) {
        std::printf("first sentence heard: skipped (%s)\n", qPrintable(why));
        return 0;
    }
    const QString sample = QStringLiteral(NORVIX_SAMPLE_DIR) + u"/02_葉.htm"_s;
    if (!load(browser, sample))
        return 1;
    QList<double> heard, espeakHeard;
    const auto settle = [&] {
        QTest::qWait(600);
        listener.reset();
    };
    settle();
    // The sound server's first stream after its start takes up to a second to be heard,
    // whoever plays it: an unmeasured one first, by the peer.
    qint64 coldStream = -1;
    {
        QElapsedTimer clock;
        QProcess espeak;
        clock.start();
        espeak.start(u"espeak-ng"_s, {u"-v"_s, u"ja"_s, u"はのつくり"_s});
        if (QTest::qWaitFor([&] { return listener.heard(); }, 5000))
            coldStream = listener.firstSoundAt(clock);
        espeak.waitForFinished(2000);
        settle();
    }
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        reading.startReading(&browser);
        if (QTest::qWaitFor([&] { return listener.heard(); }, 5000))
            heard.append(listener.firstSoundAt(clock));
        reading.stopReading();
        settle();

        // The peer: espeak-ng playing the same first sentence, as pronounced, by itself.
        norvix::reading::Readings readings;
        const auto parts = norvix::reading::spokenParts(u"葉のつくり"_s, readings);
        QProcess espeak;
        clock.start();
        espeak.start(u"espeak-ng"_s, {u"-v"_s, u"ja"_s, parts.value(0).text});
        if (QTest::qWaitFor([&] { return listener.heard(); }, 5000))
            espeakHeard.append(listener.firstSoundAt(clock));
        espeak.kill();
        espeak.waitForFinished(2000);
        settle();
    }
    std::printf("first sentence heard after the press (sound at the server), median of %d\n", runs);
    std::printf("  %-46s %8lld ms   (not counted)\n", "the server's first stream (espeak-ng)",
                coldStream);
    std::printf("  %-46s %8.1f ms   (max %.1f, %lld of %d heard)\n", "read-aloud press",
                median(heard), heard.isEmpty() ? -1 : *std::max_element(heard.begin(), heard.end()),
                heard.size(), runs);
    std::printf("  %-46s %8.1f ms   ratio press / peer %.2f\n",
                "peer: espeak-ng playing the sentence itself", median(espeakHeard),
                median(heard) / median(espeakHeard));
    return 0;
}
