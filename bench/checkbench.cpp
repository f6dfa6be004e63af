// SPDX-License-Identifier: GPL-3.0-or-later
// Times one textbook check or one search listing of a works folder, each in a process of
// its own so that neither profits from the other's caches. Prints "name seconds count";
// run-check-bench.sh runs both on the same generated book and prints the ratio.
#include "housekeeping/bookcheck.h"
#include "search/searchsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args.at(1) != u"check"_s && args.at(1) != u"listing"_s)) {
        std::fprintf(stderr, "usage: %s check|listing WORKS\n", argv[0]);
        return 2;
    }
    const QString works = args.at(2);
    QElapsedTimer t;
    t.start();
    qsizetype count = 0;
    if (args.at(1) == u"check"_s) {
        const auto check = norvix::housekeeping::checkBook(works);
        if (!check)
            return 2;
        count = check->pagesRead;
    } else {
        norvix::search::SearchSession session;
        QString listedFolder = u"xxx"_s;
        session.openListing(works, works + u'/', listedFolder, {});
        count = session.Hits.size();
    }
    std::printf("%s %.6f %lld\n", qPrintable(args.at(1)), double(t.nsecsElapsed()) / 1e9,
                static_cast<long long>(count));
    return 0;
}
