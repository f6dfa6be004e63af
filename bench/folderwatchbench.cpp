// SPDX-License-Identifier: GPL-3.0-or-later
// Times FolderChanges::watch() as the search listing calls it: many reading threads, each
// watching a folder once it has listed it, parents before their sub-folders. Prints the
// medians over the runs of the walk alone and of watching the whole tree with a fresh
// FolderChanges, by path and by path with the identity the listing already has.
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

#include <sys/stat.h>

#ifdef __linux__
#include <sched.h>
#endif

using namespace Qt::Literals::StringLiterals;
using norvix::platform::FolderChanges;

namespace {

struct Folder
{
    QByteArray path;
    struct stat identity; // as the listing has it from its own look at the parent
};

// 10 folders, 6 in each, 6 in each of those: 430 with the ones above, as in a large book.
std::vector<QList<Folder>> makeTree(const QString &root)
{
    std::vector<QList<Folder>> levels(4);
    auto add = [&](int level, const QByteArray &path) {
        QDir().mkpath(QFile::decodeName(path));
        Folder folder{path, {}};
        ::stat(path.constData(), &folder.identity);
        levels[level].append(folder);
    };
    add(0, QFile::encodeName(root));
    const int fanOut[] = {10, 6, 6};
    for (int level = 0; level < 3; ++level) {
        for (const Folder &parent : QList<Folder>(levels[level])) {
            for (int i = 0; i < fanOut[level]; ++i)
                add(level + 1, parent.path + "/第" + QByteArray::number(i) + "章");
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
    const std::vector<QList<Folder>> levels = makeTree(dir.path() + u"/book"_s);
    qsizetype folders = 0;
    for (const auto &level : levels)
        folders += level.size();

    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> failed{0};
    // The same walk with and without watching: the difference is what watching costs.
    enum class Mode { Idle, Path, Identity };
    auto walk = [&](Mode mode) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            FolderChanges changes;
            changes.open(); // before the threads take descriptor tables of their own
            QElapsedTimer timer;
            timer.start();
            for (const QList<Folder> &level : levels) {
                QtConcurrent::blockingMap(&pool, level, [&](const Folder &folder) {
#ifdef __linux__
                    // The listing's threads do the same; a shared table costs every call.
                    thread_local const bool own = ::unshare(CLONE_FILES) == 0;
                    Q_UNUSED(own);
#endif
                    const int id = mode == Mode::Idle ? 0
                                   : mode == Mode::Path
                                       ? changes.watch(folder.path)
                                       : changes.watch(folder.path, folder.identity.st_dev,
                                                       folder.identity.st_ino);
                    if (id < 0)
                        ++failed;
                });
            }
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return times;
    };
    const std::vector<double> idle = walk(Mode::Idle);
    const std::vector<double> byPath = walk(Mode::Path);
    const std::vector<double> byIdentity = walk(Mode::Identity);
    if (failed)
        std::fprintf(stderr, "%d watches failed (file system not local?)\n", failed.load());
    std::printf("%lld folders, %d threads, %d runs, medians: %.3f ms walking alone, %.3f ms "
                "watching by path, %.3f ms by path and identity\n",
                static_cast<long long>(folders), threads, runs, median(idle), median(byPath),
                median(byIdentity));
    return failed ? 1 : 0;
}
