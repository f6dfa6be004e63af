// SPDX-License-Identifier: GPL-3.0-or-later
// A learner in a classroom, without a window: merges record entries the way the HISJS
// command does, so that many of these started at once show whether updates of one shared
// record survive each other.
//
//   norvix_record_writer add <works folder> <learner name> <entry> <count> [pause ms]
//       merges entry (e.g. "score=+1") count times into the learner's record; prints the
//       mean time per update in microseconds; exit status 1 after any failed update.
//   norvix_record_writer hold <file>
//       takes the file's record lock, prints "locked" and keeps it until killed.

#include "commands/learnerrecord.h"
#include "platform/filelock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
namespace commands = norvix::commands;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"hold"_s && args.size() == 3) {
        norvix::platform::FileLock lock(args.at(2));
        QString error;
        if (!lock.lock(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (args.value(1) != u"add"_s || args.size() < 6) {
        std::fprintf(stderr,
                     "usage: %s add <works> <learner> <entry> <count> [pause ms]\n"
                     "       %s hold <file>\n",
                     argv[0], argv[0]);
        return 2;
    }
    QString historyFolderName = u"history/"_s + commands::learnerNameFor(args.at(3));
    commands::RecordContext context;
    context.worksFolder = args.at(2);
    context.historyFolderName = &historyFolderName;
    const QStringList words{u"HISJS"_s, args.at(4)};
    const int count = args.at(5).toInt();
    const int pause = args.value(6).toInt();
    int failures = 0;
    QElapsedTimer clock;
    qint64 updating = 0;
    for (int i = 0; i < count; ++i) {
        clock.start();
        const commands::RecordOutcome outcome = commands::HISJS(words, context);
        updating += clock.nsecsElapsed();
        if (!outcome.error.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "%s\n", qPrintable(outcome.error));
        }
        if (pause > 0)
            QThread::msleep(quint64(pause));
    }
    std::printf("%.1f\n", count > 0 ? double(updating) / count / 1000.0 : 0.0);
    return failures == 0 ? 0 : 1;
}
