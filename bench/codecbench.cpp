// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and encoding Shift_JIS pages with the text codec: every page of a textbook
// (give its folder as the first argument, else the bundled sample is read), as the
// program does when it opens, saves and rewrites pages.
#include "platform/textcodec.h"

#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace pf = norvix::platform;

namespace {

// Filled on the first call and kept for the whole run, so both benchmarks work on the same bytes
// in memory.
std::vector<QByteArray> &shiftJisPages()
{
    static std::vector<QByteArray> pages = [] {
        std::vector<QByteArray> found;
        const char *folder = std::getenv("NORVIX_BENCH_BOOK");
        QDirIterator it(QString::fromLocal8Bit(folder ? folder : NORVIX_SAMPLE_DIR),
                        {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened is skipped without a message.
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                // Both benchmarks pass ShiftJis without detecting again, so pages in other
                // encodings must stay out.
                if (pf::detectEncoding(bytes) == pf::TextEncoding::ShiftJis)
                    found.push_back(bytes);
            }
        }
        return found;
    }();
    return pages;
}

void decodeShiftJisPages(benchmark::State &state)
{
    // Fetched before the loop, since the first call reads the disk and would otherwise be timed.
    const auto &pages = shiftJisPages();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &page : pages) {
            benchmark::DoNotOptimize(pf::decodeText(page, pf::TextEncoding::ShiftJis));
            bytes += page.size();
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(decodeShiftJisPages)->Unit(benchmark::kMillisecond);

void encodeShiftJisPages(benchmark::State &state)
{
    // Decoded ahead of the timed loop, so that only encoding is measured.
    std::vector<QString> texts;
    qint64 size = 0;
    for (const QByteArray &page : shiftJisPages()) {
        texts.push_back(pf::decodeText(page, pf::TextEncoding::ShiftJis));
        // Counts the Shift_JIS bytes, not the decoded text, to keep the rate comparable with
        // decoding: pages of 3000 and 5000 bytes add 8000 per iteration.
        size += page.size();
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(pf::encodeText(text, pf::TextEncoding::ShiftJis));
        bytes += size;
    }
    // The library expects the total over all iterations here.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(encodeShiftJisPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
