// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

namespace norvix::test {

// A web server on 127.0.0.1 for pages that must come from the web: answers GET with the
// page registered for the path, 404 otherwise.
class LoopbackServer final : public QTcpServer
{
    Q_OBJECT
public:
    explicit LoopbackServer(QObject *parent = nullptr);

    bool start();
    void addPage(const QString &path, const QByteArray &html) { m_pages.insert(path, html); }
    // "http://127.0.0.1:<port>" + path
    QString address(const QString &path) const;

private:
    void answer();

    QHash<QString, QByteArray> m_pages;
};

} // namespace norvix::test
