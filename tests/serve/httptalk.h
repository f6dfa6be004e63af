// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTcpSocket>

// Plain HTTP/1.1 over loopback for the server's tests: the request exactly as written
// (paths that a client library would clean up included), the answer as it came.
namespace norvix::test {

struct HttpAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
};

// Sends request (which should ask for "Connection: close") and reads until the server
// closes.
inline HttpAnswer sendHttp(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    HttpAnswer answer;
    if (!socket.waitForConnected(5000))
        return answer;
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        all += socket.readAll();
    all += socket.readAll();
    const qsizetype split = all.indexOf("\r\n\r\n");
    answer.head = all.left(split);
    answer.body = split < 0 ? QByteArray() : all.mid(split + 4);
    answer.status = all.mid(9, 3).toInt();
    return answer;
}

inline HttpAnswer postHttp(quint16 port, const QByteArray &path, const QByteArray &headers,
                           const QByteArray &body, const QByteArray &type)
{
    return sendHttp(port, "POST " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
                              headers + "Content-Type: " + type + "\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

} // namespace norvix::test
