// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopbackserver.h"

#include <QHostAddress>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

// Serves registered pages over plain HTTP on a loopback port. Each accepted socket gets its own
// handler, which waits for the end of the request header, looks the path up in m_pages, replies
// and closes. Call start() before address(), because the port is known only once the server
// listens.
LoopbackServer::LoopbackServer(QObject *parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &LoopbackServer::answer);
}

bool LoopbackServer::start()
{
    // Port 0 lets the system pick a free port, so parallel runs do not collide.
    return listen(QHostAddress::LocalHost, 0);
}

QString LoopbackServer::address(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(path);
}

void LoopbackServer::answer()
{
    while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Peeking leaves a partial request in the buffer, so the next readyRead sees it whole
            // from its first byte.
            const QByteArray request = socket->peek(socket->bytesAvailable());
            if (!request.contains("\r\n\r\n"))
                return;
            socket->readAll();
            // "GET /a.html HTTP/1.1" splits into three parts, and the second is the lookup key.
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
            const auto page = m_pages.constFind(path);
            QByteArray reply;
            if (page == m_pages.cend()) {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                        "Content-Length: " +
                        QByteArray::number(page->size()) + "\r\nConnection: close\r\n\r\n" + *page;
            }
            socket->write(reply);
            // Pending reply bytes are still sent before the socket closes.
            socket->disconnectFromHost();
        });
    }
}

} // namespace norvix::test
