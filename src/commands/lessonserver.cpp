// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/lessonserver.h"

#include "platform/processes.h"

#include <QRegularExpression>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

// How long the server gets for its end after SIGTERM before it is killed.
constexpr int StopWaitMs = 10000;

QString addressText(const QHostAddress &host, int port)
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(host.toString());
    url.setPort(port);
    url.setPath(u"/"_s);
    return url.toString();
}

} // namespace

// Scans every line, so the two parts may come in either order and between other output; if a part
// is repeated, the last one wins.
std::optional<ServerAnnouncement> readAnnouncement(const QStringList &lines)
{
    // notr: the line the server prints, not a text of this program's own
    static const QRegularExpression codeLine(u"^クラスコード\\s*[:：]\\s*([0-9]+)\\s*$"_s);
    ServerAnnouncement announcement;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u"http://"_s) || line.startsWith(u"https://"_s)) {
            const QUrl url(line, QUrl::StrictMode);
            if (url.isValid() && !url.host().isEmpty() && url.port() > 0)
                announcement.address = url;
        } else if (const QRegularExpressionMatch m = codeLine.match(line); m.hasMatch()) {
            // The code stays text, so leading zeros survive: "0042" is not shortened to 42.
            announcement.classCode = m.captured(1);
        }
    }
    if (announcement.address.isEmpty() || announcement.classCode.isEmpty())
        return std::nullopt;
    return announcement;
}

QStringList pupilAddresses(const QUrl &announced, const QList<QHostAddress> &machineAddresses)
{
    const QHostAddress host(announced.host());
    const int port = announced.port();
    const QHostAddress loopback = host.protocol() == QAbstractSocket::IPv6Protocol
                                      ? QHostAddress::LocalHostIPv6
                                      : QHostAddress::LocalHost;
    // A host that is a name and not a numeric address parses to a null QHostAddress; like a
    // loopback address, it is returned alone as announced.
    if (host.isNull() || host.isLoopback())
        return {announced.toString()};
    QStringList addresses{addressText(host, port)};
    for (const QHostAddress &address : machineAddresses) {
        // Link-local IPv6 needs a scope no browser takes from a typed address.
        if (address.isLoopback() || address.protocol() != host.protocol() ||
            (address.protocol() == QAbstractSocket::IPv6Protocol && address.isLinkLocal()))
            continue;
        const QString text = addressText(address, port);
        // The announced host usually turns up among the machine's own addresses as well and must
        // not be listed twice.
        if (!addresses.contains(text))
            addresses.append(text);
    }
    addresses.append(addressText(loopback, port));
    return addresses;
}

// Each argument is its own list element, so a book path with spaces reaches the server whole and
// needs no quoting.
QStringList serverArguments(const QString &book, int port)
{
    return {u"--serve"_s, book, u"--port"_s, QString::number(port)};
}

LessonServer::LessonServer(QString program, QStringList arguments, QObject *parent)
    : QObject(parent), m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_process(new QProcess(this)), m_startTimeout(new QTimer(this)), m_killLate(new QTimer(this))
{
    m_killLate->setSingleShot(true);
    m_killLate->setInterval(StopWaitMs);
    connect(m_killLate, &QTimer::timeout, m_process, &QProcess::kill);
    m_startTimeout->setSingleShot(true);
    m_startTimeout->setInterval(20000);
    connect(m_startTimeout, &QTimer::timeout, this, [this] {
        // The seconds come from the timer itself, so the message follows setStartTimeout(): 20000
        // ms reads as 20.
        fail(tr("授業配信のサーバーが %1 秒たっても始まりません。")
                 .arg(m_startTimeout->interval() / 1000));
        stop();
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &LessonServer::onOutput);
    // Error output is only gathered while the server runs; onFinished() turns it into a reason if
    // the server ends unasked.
    connect(m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errors += m_process->readAllStandardError(); });
    connect(m_process, &QProcess::finished, this, &LessonServer::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &LessonServer::onError);
    platform::endWithParent(*m_process);
}

LessonServer::~LessonServer()
{
    // Not through stop(): no signal goes out of a half-destroyed owner, and the program's
    // end waits for the server's.
    disconnect(m_process, nullptr, this, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // Blocks the caller for up to ten seconds, and for up to ten more after the kill.
        if (!m_process->waitForFinished(StopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(StopWaitMs);
        }
    }
}

// Call it before start(), which starts the timer with this interval.
void LessonServer::setStartTimeout(int ms)
{
    m_startTimeout->setInterval(ms);
}

// Clears what the previous run left behind, so one object can run the server again after it has
// ended. Call it only while no process is running, since the flags belong to a single run.
void LessonServer::start()
{
    m_output.clear();
    m_errors.clear();
    m_announced = m_stopping = m_failed = false;
    m_process->start(m_program, m_arguments, QIODevice::ReadOnly);
    m_startTimeout->start();
}

bool LessonServer::isRunning() const
{
    // A process that is still starting counts as running too.
    return m_process->state() != QProcess::NotRunning;
}

void LessonServer::stop()
{
    m_startTimeout->stop();
    // With nothing to end, stopped is emitted at once, inside this call, so a caller waiting for
    // the signal still gets it.
    if (m_process->state() == QProcess::NotRunning) {
        emit stopped();
        return;
    }
    // A repeated call must not restart m_killLate, which would put off the kill.
    if (m_stopping)
        return;
    // Tells onFinished() that the coming end was asked for and is no failure.
    m_stopping = true;
    m_process->terminate();
    m_killLate->start();
}

void LessonServer::onOutput()
{
    // Output arrives in pieces of any size, so the bytes are collected and decoded only up to the
    // last line end; this also keeps a multi-byte character from being cut. Reading goes on after
    // the announcement to keep the pipe drained.
    m_output += m_process->readAllStandardOutput();
    if (m_announced)
        return;
    // Whole lines only: a port read before its last digits came would be another port.
    const auto announcement =
        readAnnouncement(QString::fromUtf8(m_output.left(m_output.lastIndexOf('\n') + 1))
                             .split(u'\n', Qt::SkipEmptyParts));
    if (!announcement)
        return;
    // Makes started go out once per run, however much the server prints later.
    m_announced = true;
    m_startTimeout->stop();
    emit started(*announcement);
}

// An end that stop() did not ask for is a failure, even with exit code 0. The reason is the
// server's own messages, else its other error lines, else a text made from the exit status.
void LessonServer::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_startTimeout->stop();
    m_killLate->stop();
    if (m_stopping) {
        m_stopping = false;
        emit stopped();
        return;
    }
    m_errors += m_process->readAllStandardError();
    // The server's own messages, without the program name it puts first; other lines (a
    // library's warnings) only when it said nothing itself.
    QStringList reasons;
    QStringList otherLines;
    for (QString line : QString::fromUtf8(m_errors).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        bool own = false;
        for (const QString &prefix : {u"norvix: "_s, u"Norvix: "_s})
            if (line.startsWith(prefix)) {
                // "norvix: port in use" becomes "port in use" and counts as the server's own
                // message.
                line = line.mid(prefix.size());
                own = true;
            }
        if (!line.isEmpty())
            (own ? reasons : otherLines).append(line);
    }
    if (reasons.isEmpty())
        reasons = otherLines;
    if (reasons.isEmpty())
        reasons.append(
            status == QProcess::CrashExit
                ? tr("授業配信のサーバーが異常終了しました。")
                : tr("授業配信のサーバーが終了しました（終了コード %1）。").arg(exitCode));
    fail(reasons.join(u'\n'));
}

void LessonServer::onError(QProcess::ProcessError error)
{
    // QProcess sends no finished signal after a failed start, so that case is reported here; a
    // crash does send one and is left to onFinished().
    if (error != QProcess::FailedToStart)
        return;
    m_startTimeout->stop();
    fail(tr("授業配信のプログラム「%1」を起動できません: %2")
             .arg(m_program, m_process->errorString()));
}

// Passes on only the first reason of a run, so the end of a process after a timeout adds no second
// report; start() resets the flag.
void LessonServer::fail(const QString &reason)
{
    if (m_failed)
        return;
    m_failed = true;
    emit failed(reason);
}

} // namespace norvix::commands
