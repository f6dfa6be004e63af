// SPDX-License-Identifier: GPL-3.0-or-later
// Times reading who uses what in a works folder (findUsage), the work behind clean-up,
// delete sets and renaming: usagebench FOLDER [RUNS] prints the median in milliseconds
// with the pages and references read.
#include "housekeeping/references.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usagebench FOLDER [RUNS]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<qint64> times;
    qsizetype pages = 0, references = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const norvix::housekeeping::Usage usage = norvix::housekeeping::findUsage(folder);
        times.push_back(t.elapsed());
        pages = usage.pages.size();
        references = 0;
        for (const auto &refs : usage.references)
            references += refs.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("%lld ms, %lld pages, %lld references\n", qlonglong(times[times.size() / 2]),
                qlonglong(pages), qlonglong(references));
    return 0;
}
