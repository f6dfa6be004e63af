// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QTimer;

namespace norvix::commands {

// What a classroom server says on its first lines of standard output:
//   http://192.168.1.20:8080/
//   クラスコード: 4821
struct ServerAnnouncement
{
    QUrl address;
    QString classCode;
};

// The announcement in the lines printed so far; nullopt until both lines have come.
std::optional<ServerAnnouncement> readAnnouncement(const QStringList &lines);

// The addresses a pupil's device can open for a server that announced announced: the
// machine's own addresses other than loopback on the announced port when the server is
// reachable on them, then the loopback address for a try on this computer.
QStringList pupilAddresses(const QUrl &announced, const QList<QHostAddress> &machineAddresses);

// The port the teacher's window asks for; a busy one is reported, never swapped silently.
constexpr int DefaultLessonPort = 8080;

// The command line of the classroom server for the book.
QStringList serverArguments(const QString &book, int port);

// The classroom server as a child process: started, watched for its announcement and
// ended with SIGTERM. It never outlives this object or this program.
class LessonServer final : public QObject
{
    Q_OBJECT

public:
    LessonServer(QString program, QStringList arguments, QObject *parent = nullptr);
    ~LessonServer() override;

    void start();
    // SIGTERM; stopped follows at the server's end (killed if it takes over ten seconds).
    // The server finishes the answers under way first, a few seconds with pupils connected.
    void stop();
    bool isRunning() const;
    // How long the server may take to announce itself.
    void setStartTimeout(int ms);

signals:
    void started(const norvix::commands::ServerAnnouncement &announcement);
    // The server did not start or ended by itself; reason is for the teacher.
    void failed(const QString &reason);
    void stopped();

private:
    void onOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void fail(const QString &reason);

    QString m_program;
    QStringList m_arguments;
    QProcess *m_process;
    QTimer *m_startTimeout;
    QTimer *m_killLate;
    QByteArray m_output;
    QByteArray m_errors;
    bool m_announced = false;
    bool m_stopping = false;
    bool m_failed = false;
};

} // namespace norvix::commands
