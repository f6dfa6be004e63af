// SPDX-License-Identifier: GPL-3.0-or-later
// Candidate server for the classroom server, on the bench's load: the book's files and a
// small JSON answer. Arguments: PORT FOLDER.
#include <QCoreApplication>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QHttpServer server;
    server.route(QStringLiteral("/files/<arg>"), [folder](const QString &name) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        return QHttpServerResponse("text/html", file.readAll());
    });
    server.route(QStringLiteral("/api"), QHttpServerRequest::Method::Post,
                 [](const QHttpServerRequest &request) {
                     return QHttpServerResponse(
                         "application/json",
                         "{\"echo\":" + QByteArray::number(request.body().size()) + "}");
                 });
    if (server.listen(QHostAddress::LocalHost, QString::fromLocal8Bit(argv[1]).toUShort()) == 0)
        return 1;
    return app.exec();
}
