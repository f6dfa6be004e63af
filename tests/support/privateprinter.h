// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace norvix::test {

// A CUPS print server of the test's own, on a socket in a temporary folder, with one
// queue that writes every job unchanged into a file: a printer as the print dialog lists
// it, whose output can be measured. Needs cupsd and lpadmin, and root (cupsd runs its
// jobs as "lp"); problem() says why it is not there otherwise. The server is stopped by
// its process id when this object goes.
class PrivatePrinter
{
public:
    // Must be made before anything in the process asks for printers: the CUPS library
    // keeps the first server it was told of.
    explicit PrivatePrinter(const QString &name);
    ~PrivatePrinter();
    PrivatePrinter(const PrivatePrinter &) = delete;
    PrivatePrinter &operator=(const PrivatePrinter &) = delete;

    QString problem() const { return m_problem; }
    QString name() const { return m_name; }
    // The file the queue writes its jobs into.
    QString output() const;
    // Waits until every job has been written out; false when one is still pending.
    bool waitForJobs();
    // The server's error log, for a failure's message.
    QString log() const;
    // The last job's title and its options as the printer received them ("name=value"
    // separated by spaces).
    QStringList lastJob() const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *out = nullptr);

    QString m_name;
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_problem;
};

} // namespace norvix::test
