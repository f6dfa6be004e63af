// SPDX-License-Identifier: GPL-3.0-or-later
// The classroom server under a class: PUPILS simulated pupils on loopback, each running
// COMMANDS commands with records, against one server or two servers on the same book
// folder; beside it the same pupils fetching the book's pages (static serving by the same
// library). Checks every record value and that no lock is left; prints the 95th-percentile
// answer time and the server's memory per pupil.
// norvix_serve_bench BUILD_DIR BOOK [PUPILS] [COMMANDS]
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

// Drives real server processes with one thread per pupil and prints one table row per load. For
// each of the three loads the book is copied into a fresh folder, the servers are started, their
// memory is read, the pupil threads run to their end, memory is read again and the servers are
// stopped. The threads gather times and failures in one shared Run. After a command load, the
// records on disk are compared with totals worked out from the number of commands, so an update
// lost between threads or servers shows as a wrong value.
struct Server
{
    QProcess process;
    int port = 0;
    std::string code;
};

// Port 0 lets the system pick a free port, so two servers can run side by side; the real port and
// the join code are then parsed from what the server prints. Returns false when either is not
// found in the output.
bool startServer(Server &server, const QString &program, const QString &book, const QString &state)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_STATE_HOME"_s, state);
    server.process.setProcessEnvironment(environment);
    server.process.start(program,
                         {u"--serve"_s, book, u"--listen"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s});
    QByteArray out;
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Output may arrive in pieces, so it is gathered until two full lines are in or ten seconds
    // have passed; each wait is short so that the deadline is checked often.
    while (out.count('\n') < 2 && Clock::now() < end) {
        server.process.waitForReadyRead(100);
        out += server.process.readAllStandardOutput();
    }
    // For example, ":45123/" in the output gives port 45123, and a line ending in "04217" gives
    // that code, kept as text so that its leading zero survives.
    const auto port = QRegularExpression(u":(\\d+)/"_s).match(QString::fromUtf8(out));
    const auto code = QRegularExpression(u"(\\d{5})\\n"_s).match(QString::fromUtf8(out));
    if (!port.hasMatch() || !code.hasMatch())
        return false;
    server.port = port.captured(1).toInt();
    server.code = code.captured(1).toStdString();
    return true;
}

// Resident memory from the kernel's status file: "VmRSS:   20480 kB" gives 20480. Gives 0 when the
// file can't be opened, so it has to be called while the process still runs.
long rssKiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// One load's results, shared by its pupil threads: millis is only appended to under the mutex
// passed beside it, while failures is atomic because threads raise it without that lock.
struct Run
{
    std::vector<double> millis;
    std::atomic<int> failures = 0;
};

// Takes a copy, so sorting leaves the caller's order alone. The index is rounded down: with 8000
// values, 0.95 * 7999 = 7599.05 picks index 7599, and p = 1.0 picks the largest.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

// One pupil: joins, then commands chains (each with a record) or page fetches.
void pupil(const Server &server, int index, int commands, bool statics, Run &run, std::mutex &mutex)
{
    httplib::Client client("127.0.0.1", server.port);
    client.set_read_timeout(30);
    // The library listens with a backlog of five: a class joining at once waits for the
    // retried connection, as tablets do.
    client.set_connection_timeout(10);
    client.set_keep_alive(true);
    const std::string name = "p" + std::to_string(index);
    auto joined = client.Post("/join", "code=" + server.code + "&name=" + name,
                              "application/x-www-form-urlencoded");
    if (!joined || joined->status != 303) {
        std::fprintf(stderr, "pupil %d could not join: %s\n", index,
                     joined ? std::to_string(joined->status).c_str()
                            : httplib::to_string(joined.error()).c_str());
        // A pupil who can't join counts as having failed every command and adds no times, so the
        // load still ends with a failure status.
        run.failures += commands;
        return;
    }
    const std::string cookie = joined->get_header_value("Set-Cookie").substr(0, 79);
    const httplib::Headers headers{{"Cookie", cookie}};
    // Fetched before the clock is first started, so it is not part of the measured times.
    client.Get("/api/view", headers);
    std::vector<double> mine;
    for (int i = 0; i < commands; ++i) {
        const auto start = Clock::now();
        // A quiz answer: score, feedback, the pupil's record and the class's tally (one
        // file that every pupil of every server adds to); every fourth a page turn.
        const char *step =
            i % 4 == 3 ? "NEXT," : "+1,$_【○】,$HISJS sDAT[1]=+1,$JS tally.txt n=+1,";
        // The step holds no quotes or backslashes, so it can go into the JSON text without
        // escaping.
        const httplib::Result result =
            statics ? client.Get(i % 2 ? "/book/02_%E8%91%89.htm" : "/book/leaf.png", headers)
                    : client.Post("/api/run", headers, std::string("{\"chain\":\"") + step + "\"}",
                                  "application/json");
        if (!result || result->status != 200)
            ++run.failures;
        // Failed requests are timed as well, so a timeout shows up in the percentiles and not only
        // in the failure count.
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Times are collected locally and merged once, so pupils don't wait for each other's lock
    // between measured requests.
    const std::lock_guard lock(mutex);
    run.millis.insert(run.millis.end(), mine.begin(), mine.end());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: norvix_serve_bench BUILD_DIR BOOK [PUPILS] [COMMANDS]\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]) + u"/src/app/norvix"_s;
    const int pupils = argc > 3 ? std::atoi(argv[3]) : 40;
    const int commands = argc > 4 ? std::atoi(argv[4]) : 200;
    QTemporaryDir work;
    int status = 0;
    std::printf("%-26s %8s %9s %9s %12s %s\n", "load", "answers", "p95_ms", "max_ms",
                "kib_per_pupil", "records");
    for (const auto &[label, servers, statics] :
         {std::tuple{"static pages, 1 server", 1, true}, std::tuple{"sessions, 1 server", 1, false},
          std::tuple{"sessions, 2 servers", 2, false}}) {
        // Each load gets its own folder (book-1s, book-1c, book-2c), so records from one can't add
        // to the totals of the next. Only the book's top-level files are copied, which leaves out
        // any history subfolder.
        const QString book =
            work.path() + u"/book-"_s + QString::number(servers) + (statics ? u"s"_s : u"c"_s);
        QDir().mkpath(book);
        for (QDirIterator it(QString::fromLocal8Bit(argv[2]), QDir::Files); it.hasNext();) {
            it.next();
            QFile::copy(it.filePath(), book + u'/' + it.fileName());
        }
        std::vector<std::unique_ptr<Server>> running;
        for (int i = 0; i < servers; ++i) {
            running.push_back(std::make_unique<Server>());
            if (!startServer(*running.back(), program, book, work.path() + u"/state"_s)) {
                std::fprintf(stderr, "the server did not start\n");
                return 1;
            }
        }
        long before = 0;
        for (const auto &server : running)
            before += rssKiB(server->process.processId());
        Run run;
        std::mutex mutex;
        std::vector<std::thread> threads;
        // Pupils are dealt out in turn: with two servers, even numbers go to the first and odd
        // ones to the second, so both update the same tally. The wrappers are needed because a
        // thread copies its arguments, and Run and the mutex can't be copied.
        for (int p = 0; p < pupils; ++p)
            threads.emplace_back(pupil, std::cref(*running[size_t(p) % running.size()]), p,
                                 commands, statics, std::ref(run), std::ref(mutex));
        for (std::thread &thread : threads)
            thread.join();
        // Read before the servers are terminated, since their status files go away with them.
        long after = 0;
        for (const auto &server : running)
            after += rssKiB(server->process.processId());
        for (const auto &server : running) {
            server->process.terminate();
            server->process.waitForFinished(10000);
        }
        // Every record exact: each pupil's own and the class's tally; no lock left.
        QString records = u"-"_s;
        if (!statics) {
            // Every fourth command turns the page and adds nothing: 200 commands give 200 - 50 =
            // 150 answers, so 40 pupils should leave a tally of 6000.
            const int answers = commands - commands / 4;
            int wrong = 0;
            for (int p = 0; p < pupils; ++p) {
                QFile file(book + u"/history/p%1.txt"_s.arg(p));
                file.open(QIODevice::ReadOnly);
                // A record that is missing or can't be opened reads as empty and so counts as
                // wrong.
                if (file.readAll() != "sDAT[1]=" + QByteArray::number(answers) + "\r\n")
                    ++wrong;
            }
            QFile tally(book + u"/tally.txt"_s);
            tally.open(QIODevice::ReadOnly);
            const bool tallyExact =
                tally.readAll() == "n=" + QByteArray::number(answers * pupils) + "\r\n";
            int locks = 0;
            for (QDirIterator it(book, {u"*.lock"_s}, QDir::Files | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                 it.hasNext(); it.next())
                ++locks;
            records = u"%1/%2 exact, tally %3, %4 locks left"_s.arg(pupils - wrong)
                          .arg(pupils)
                          .arg(tallyExact ? u"exact"_s : u"WRONG"_s)
                          .arg(locks);
            if (wrong || !tallyExact || locks)
                status = 1;
        }
        if (run.failures)
            status = 1;
        // Memory growth is summed over the load's servers and divided by all pupils, so the row
        // for two servers includes what both of them gained.
        std::printf("%-26s %8zu %9.2f %9.2f %12.1f %s%s\n", label, run.millis.size(),
                    percentile(run.millis, 0.95), percentile(run.millis, 1.0),
                    double(after - before) / pupils, qPrintable(records),
                    run.failures ? qPrintable(u" FAILED %1"_s.arg(run.failures.load())) : "");
    }
    return status;
}
