// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering (and archive copies) of a generated book killed with SIGKILL at random
// moments, then the start's recovery, again and again: every run must end with the book
// as it was before or as the change leaves it, with every reference resolving.
//
//   norvix_change_kill_bench [runs=300] [pages=200] [seed]
//   norvix_change_kill_bench child MODE FOLDER KILLAT      (the process that is killed)
//   norvix_change_kill_bench book FOLDER [PAGES]           (the generated book alone)
#include "changekill.h"

#include "housekeeping/journalfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;
namespace ck = norvix::changekill;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"child"_s)
        return ck::runChild(args.value(1), args.value(2), args.value(3).toInt());
    if (args.value(0) == u"book"_s) {
        ck::makeBook(args.value(1), args.value(2, u"200"_s).toInt());
        return 0;
    }
    const int runs = args.value(0, u"300"_s).toInt();
    const int pages = args.value(1, u"200"_s).toInt();
    const quint32 seed =
        args.size() > 2 ? args.at(2).toUInt() : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    QTemporaryDir base;
    QTextStream out(stdout);
    // Trashed files go to the bench's own trash.
    qputenv("XDG_DATA_HOME", QFile::encodeName(base.filePath(u"data"_s)));

    for (const ck::Mode mode : {ck::Mode::Renumber, ck::Mode::Archive}) {
        const QString book = base.filePath(u"book"_s);
        QDir(book).removeRecursively();
        ck::makeBook(book, pages);
        const QStringList before = ck::fileState(book);
        const ck::Scan beforeScan = ck::scanReferences(book);
        const QString self = QCoreApplication::applicationFilePath();
        const qint64 duration = ck::runChildProcess(self, mode, book, -1).microseconds;
        const QStringList after = ck::fileState(book);
        const ck::Scan afterScan = ck::scanReferences(book);

        int asBefore = 0, asAfter = 0, other = 0, killedChanges = 0, killedRecoveries = 0;
        int mostBroken = 0;
        int savesCut = 0; // runs leaving a save's temporary for the sweep
        QElapsedTimer total;
        total.start();
        for (int run = 0; run < runs; ++run) {
            QDir(book).removeRecursively();
            ck::makeBook(book, pages);
            const qint64 delay = qint64(random.bounded(double(duration) * 1.2));
            killedChanges += ck::runChildProcess(self, mode, book, -1, delay).finished ? 0 : 1;
            // Every other run, the recovery is killed in turn before the next start's.
            if (run % 2 == 1 && norvix::housekeeping::hasJournal(book)) {
                const qint64 delay = qint64(random.bounded(double(duration) / 3));
                killedRecoveries +=
                    ck::runChildProcess(self, ck::Mode::Recover, book, -1, delay).finished ? 0 : 1;
            }
            norvix::housekeeping::recoverUnfinishedChange(book);
            QStringList temporaries;
            const QStringList state = ck::fileState(book, &temporaries);
            if (!temporaries.isEmpty() && savesCut++ == 0)
                QTextStream(stderr)
                    << "run " << run << " leaves for the sweep: " << temporaries.join(u", "_s)
                    << Qt::endl;
            const ck::Scan scan = ck::scanReferences(book);
            if (state == before && scan == beforeScan) {
                ++asBefore;
            } else if (state == after && scan == afterScan) {
                ++asAfter;
            } else {
                if (other++ == 0) {
                    // The first such run, for whoever mends it.
                    QTextStream err(stderr);
                    err << "run " << run << " differs from before:";
                    for (const QString &line : state)
                        if (!before.contains(line))
                            err << "\n  + " << line;
                    for (const QString &line : before)
                        if (!state.contains(line))
                            err << "\n  - " << line;
                    err << Qt::endl;
                }
                mostBroken = std::max(mostBroken, scan.broken);
            }
        }
        out << ck::modeName(mode) << ": " << pages << " pages, " << runs << " runs (seed " << seed
            << "), change " << duration / 1000 << " ms unkilled; killed mid-change "
            << killedChanges << ", recoveries killed " << killedRecoveries << "; outcomes: before "
            << asBefore << ", after " << asAfter << ", neither " << other
            << " (most broken references " << mostBroken << "; before " << beforeScan.broken
            << ", after " << afterScan.broken << "); runs leaving a cut save's temporary "
            << savesCut << "; " << total.elapsed() / 1000 << " s" << Qt::endl;
    }
    return 0;
}
