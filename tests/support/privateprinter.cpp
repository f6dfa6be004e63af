// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/privateprinter.h"

#include "support/eventwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::test {

namespace {

// Runs a CUPS server in a temporary folder and drives it with the CUPS command line tools. The
// constructor lays out the server's folders, installs a backend script, writes the settings,
// starts cupsd, waits for its socket and creates the queue. A check that fails puts its cause into
// m_problem and ends construction there, so problem() is to be read before a job is sent. Jobs
// then pass through the script into output() and a ".job" file beside it, which waitForJobs() and
// lastJob() look at.
bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

PrivatePrinter::PrivatePrinter(const QString &name) : m_name(name)
{
    const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
    const QString lpadmin =
        QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s, u"/usr/bin"_s});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        m_problem = u"cupsd or lpadmin is missing (packages cups-daemon, cups-client)"_s;
        return;
    }
    if (geteuid() != 0) {
        m_problem = u"a private CUPS server needs root"_s;
        return;
    }
    const QString dir = m_dir.path();
    // The server's job processes run as "lp" and must reach the folder.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther);
    for (const char *sub : {"spool", "cache", "state", "log"})
        QDir(dir).mkpath(QString::fromLatin1(sub));
    // The queue's backend keeps each job as it arrives; the server's own helpers are the
    // system's.
    QDir(dir).mkpath(u"bin/backend"_s);
    // CUPS picks the backend by the scheme of the queue's device URI, so this file name must match
    // the "keep:" given to lpadmin below.
    const QString keep = dir + u"/bin/backend/keep"_s;
    // Called without arguments, a backend lists its devices. For a job, $3 is the title, $5 the
    // options and $6 the file, absent when the data comes on standard input. The target is the URI
    // without its scheme: keep:/tmp/x/printed becomes /tmp/x/printed. The owner-only mode matters:
    // CUPS runs such a backend as root instead of "lp", and only the owner can write into this
    // folder.
    if (!QFile::link(u"/usr/lib/cups/daemon"_s, dir + u"/bin/daemon"_s) ||
        !write(keep, "#!/bin/sh\n"
                     "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"test\"'; exit 0; }\n"
                     "out=${DEVICE_URI#keep:}\n"
                     "printf '%s\\n%s\\n' \"$3\" \"$5\" > \"$out.job\"\n"
                     "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out\"\n") ||
        !QFile::setPermissions(keep, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner)) {
        m_problem = u"cannot write the queue's backend in "_s + dir;
        return;
    }
    const QByteArray root = QFile::encodeName(dir);
    const bool written =
        write(dir + u"/cupsd.conf"_s,
              "Listen " + root +
                  "/socket\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                  "  </Limit>\n</Policy>\n") &&
        write(dir + u"/cups-files.conf"_s,
              "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root +
                  "/cache\nStateDir " + root + "/state\nTempDir " + root + "/spool\nErrorLog " +
                  root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                  "/log/page_log\nServerBin " + root +
                  "/bin\nDataDir /usr/share/cups\n"
                  "User lp\nGroup lp\nSystemGroup root\n");
    if (!written) {
        m_problem = u"cannot write the server's settings in "_s + dir;
        return;
    }
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the server stays in the foreground, so m_server remains the process that the
    // destructor has to stop.
    m_server.start(
        cupsd, {u"-f"_s, u"-c"_s, dir + u"/cupsd.conf"_s, u"-s"_s, dir + u"/cups-files.conf"_s});
    const QString socket = dir + u"/socket"_s;
    // The wait also ends when the server exits, so refused settings are reported at once and not
    // after ten seconds. The socket is then checked again to tell the two outcomes apart.
    if (!m_server.waitForStarted() ||
        !waitFor(
            [&] { return QFileInfo(socket).exists() || m_server.state() != QProcess::Running; },
            10000) ||
        !QFileInfo(socket).exists()) {
        m_problem = u"cupsd did not start: "_s + QString::fromLocal8Bit(m_server.readAll());
        return;
    }
    // Set before lpadmin runs, because child processes inherit it; it stays set for the rest of
    // the process.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // After -p, -E enables the queue and lets it accept jobs; before it, the same option would ask
    // for encryption. On failure run() has already filled m_problem.
    if (!run(lpadmin, {u"-p"_s, name, u"-E"_s, u"-v"_s, u"keep:"_s + output()}))
        return;
}

PrivatePrinter::~PrivatePrinter()
{
    if (m_server.state() == QProcess::Running) {
        // The server gets five seconds to end by itself before it is killed. m_dir is declared
        // before m_server and so is removed after it.
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }
}

QString PrivatePrinter::output() const
{
    return m_dir.filePath(u"printed"_s);
}

bool PrivatePrinter::run(const QString &program, const QStringList &arguments, QString *out)
{
    QProcess p;
    p.start(program, arguments);
    // waitForFinished() is also false when the program cannot be started. A failure replaces
    // m_problem, and a later success does not clear it.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_problem = program + u" "_s + arguments.join(u' ') + u": "_s +
                    QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

bool PrivatePrinter::waitForJobs()
{
    const QString lpstat = QStandardPaths::findExecutable(u"lpstat"_s);
    return waitFor(
        [&] {
            QString pending;
            // No pending jobs is also what a queue shows before its first job, hence the check for
            // output. That file remains from earlier jobs, so from the second job on the list
            // alone decides.
            return run(lpstat, {u"-W"_s, u"not-completed"_s, u"-o"_s, m_name}, &pending) &&
                   pending.trimmed().isEmpty() && QFileInfo(output()).size() > 0;
        },
        20000);
}

QString PrivatePrinter::log() const
{
    QFile file(m_dir.filePath(u"log/error_log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QStringList PrivatePrinter::lastJob() const
{
    QFile file(output() + u".job"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // value() gives an empty string for a missing line, so an opened file yields two entries even
    // if it is empty.
    return {lines.value(0), lines.value(1)};
}

} // namespace norvix::test
