// Times FolderChanges::watch() as the search listing calls it: many reading threads, each
// watching a folder once it has listed it, parents before their sub-folders. Prints the
// median over the runs of watching the whole tree with a fresh FolderChanges.
//
//   norvix_folderwatch_bench [RUNS] [THREADS]

#include "platform/folderchanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

using namespace Qt::Literals::StringLiterals;
using norvix::platform::FolderChanges;

namespace {

// 10 folders, 6 in each, 6 in each of those: 430 with the ones above, as in a large book.
std::vector<QList<QByteArray>> makeTree(const QString &root)
{
    std::vector<QList<QByteArray>> levels(4);
    levels[0].append(QFile::encodeName(root));
    const int fanOut[] = {10, 6, 6};
    for (int level = 0; level < 3; ++level) {
        for (const QByteArray &parent : std::as_const(levels[level])) {
            for (int i = 0; i < fanOut[level]; ++i) {
                const QByteArray child = parent + "/第" + QByteArray::number(i) + "章";
                QDir().mkpath(QFile::decodeName(child));
                levels[level + 1].append(child);
            }
        }
    }
    return levels;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 31;
    const int threads = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::vector<QList<QByteArray>> levels = makeTree(dir.path() + u"/book"_s);
    qsizetype folders = 0;
    for (const auto &level : levels)
        folders += level.size();

    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> failed{0};
    // The same walk with and without watching: the difference is what watching costs.
    auto walk = [&](bool watching) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            FolderChanges changes;
            changes.open(); // before the threads take descriptor tables of their own
            QElapsedTimer timer;
            timer.start();
            for (const QList<QByteArray> &level : levels) {
                QtConcurrent::blockingMap(&pool, level, [&](const QByteArray &folder) {
#ifdef __linux__
                    // The listing's threads do the same; a shared table costs every call.
                    thread_local const bool own = ::unshare(CLONE_FILES) == 0;
                    Q_UNUSED(own);
#endif
                    if (watching && changes.watch(folder) < 0)
                        ++failed;
                });
            }
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return times;
    };
    const std::vector<double> idle = walk(false);
    const std::vector<double> watched = walk(true);
    if (failed)
        std::fprintf(stderr, "%d watches failed (file system not local?)\n", failed.load());
    std::printf("%lld folders, %d threads, %d runs: median %.3f ms watching, %.3f ms walking "
                "alone\n",
                static_cast<long long>(folders), threads, runs, median(watched), median(idle));
    return failed ? 1 : 0;
}
