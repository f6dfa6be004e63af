// SPDX-License-Identifier: GPL-3.0-or-later
// "norvix --serve": the classroom server without a window. The program prints the address
// pupils open and the lesson's class code, serves until SIGTERM or SIGINT and ends cleanly.
#include "app/startup.h"
#include "platform/logfile.h"
#include "serve/classserver.h"
#include "serve/servecommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <thread>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    // Signals go to the one thread that waits for them, never to the server's threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    norvix::platform::logfile::hold();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    const QString argv0 =
        arguments.isEmpty() ? QString::fromLocal8Bit(argv[0]) : arguments.takeFirst();
    if (!arguments.isEmpty() && arguments.first() == u"--serve"_s)
        arguments.removeFirst();
    namespace servecommand = norvix::serve::servecommand;
    const servecommand::ServeLine line = servecommand::parse(arguments);
    if (!line.problem.isEmpty()) {
        err << u"norvix: "_s << line.problem << u'\n' << servecommand::usage();
        return 2;
    }
    QString book = line.book;
    if (book.isEmpty())
        book =
            norvix::app::deriveStartup(argv0, {}, QDir::currentPath(), qEnvironmentVariable("PATH"))
                .WorksFolder;
    book = QFileInfo(book).absoluteFilePath();
    if (!QFileInfo(book).isDir()) {
        err << u"norvix: "_s
            << QCoreApplication::translate("norvix::serve", "教科書のフォルダ「%1」がありません")
                   .arg(book)
            << Qt::endl;
        return 1;
    }
    norvix::platform::logfile::install();

    norvix::serve::ClassServer server(book, norvix::serve::Clock::now() +
                                                std::chrono::minutes(line.lessonMinutes));
    server.setBehindProxy(line.behindProxy);
    QString error;
    if (!server.start(line.listen, line.port, &error)) {
        err << u"norvix: "_s << error << Qt::endl;
        return 1;
    }
    // The teacher's live class page: its key is on standard output only (the journal of a
    // service), never in the log.
    const QString codeLine = u"クラスコード: "_s; // notr: the line the teacher's window reads
    out << server.url() << u'\n' << codeLine << server.classroom().classCode() << u'\n'
        << QCoreApplication::translate("norvix::serve", "先生の画面: ") << server.url()
        << u"teacher?key="_s << server.teacherKey() << Qt::endl;
    norvix::platform::logfile::note(
        u"serve %1 on %2:%3"_s.arg(book, line.listen).arg(server.port()));

    std::thread waiter([&stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    });
    const int code = app.exec();
    server.stop();
    waiter.join();
    norvix::platform::logfile::note(u"serve ended"_s);
    return code;
}
