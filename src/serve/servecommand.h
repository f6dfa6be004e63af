// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line of "norvix --serve [BOOK] [--port N] [--listen ADDRESS]
// [--lesson-minutes M]".
namespace norvix::serve::servecommand {

struct ServeLine
{
    QString book;                               // empty: the launcher's book
    QString listen = QStringLiteral("0.0.0.0"); // every address of the machine
    int port = 8080;
    int lessonMinutes = 60;   // the cookies expire then
    bool behindProxy = false; // --behind-proxy: a TLS reverse proxy on this machine
    QString problem;          // why the line was refused; empty when good
};

// arguments: after "--serve".
ServeLine parse(const QStringList &arguments);

QString usage();

} // namespace norvix::serve::servecommand
