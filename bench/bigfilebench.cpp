// SPDX-License-Identifier: GPL-3.0-or-later
// Big transfers for run-bigfile-bench.sh:
//   norvix_bigfile_bench serve FILE       serves FILE over HTTP on 127.0.0.1 (port on stdout)
//   norvix_bigfile_bench download URL TO  fetches URL into TO the way SAVE does
#include "commands/download.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

// One read is 1 MiB. Another is queued while less than four of these wait in the socket, so
// pending data stays under 5 MiB.
constexpr qint64 chunk = 1 << 20;

// Sends the file a chunk at a time as the socket drains, so the server's memory stays flat.
void serve(QTcpSocket *socket, const QString &path)
{
    // The socket owns the file, so the pointer captured below stays valid for as long as the
    // socket lives, and both are freed together.
    auto *file = new QFile(path, socket);
    if (!file->open(QIODevice::ReadOnly)) {
        socket->abort();
        return;
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                  QByteArray::number(file->size()) + "\r\nConnection: close\r\n\r\n");
    const auto more = [socket, file] {
        while (socket->bytesToWrite() < 4 * chunk && !file->atEnd())
            socket->write(file->read(chunk));
        // An empty file is at its end on the first call, but the header is still queued then, so
        // the close comes with a later bytesWritten.
        if (file->atEnd() && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"serve") {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            return 1;
        std::printf("%d\n", int(server.serverPort()));
        // Output to a pipe is buffered and exec() keeps running, so without the flush a script
        // reading the port would go on waiting.
        std::fflush(stdout);
        const QString path = args.at(2);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, path] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, path] {
                    // peek leaves the bytes in place, so a request arriving in pieces is looked at
                    // whole each time until its blank line is there. The request's path is not
                    // examined: whatever is asked for, FILE is sent.
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    serve(socket, path);
                });
            }
        });
        return app.exec();
    }
    if (args.size() == 4 && args.at(1) == u"download") {
        QString error;
        if (norvix::commands::DownloadFile(QUrl(args.at(2)), args.at(3), {}, &error))
            return 0;
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTextStream(stderr) << "usage: norvix_bigfile_bench serve FILE | download URL TARGET\n";
    return 2;
}
