// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serve/classroom.h"
#include "serve/pupilsession.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The classroom server: the book's files and each pupil's session over HTTP, on its own
// threads (one pupil waiting for a record lock never holds up the others).
namespace norvix::serve {

class ClassServer final
{
public:
    static constexpr size_t MaxRequestBody = 64 * 1024;

    ClassServer(const QString &bookRoot, Clock::time_point lessonEnd);
    ~ClassServer(); // stops
    ClassServer(const ClassServer &) = delete;
    ClassServer &operator=(const ClassServer &) = delete;

    // Listens on address and port (0: any free port). False, with the reason, when the
    // address cannot be had.
    bool start(const QString &address, int port, QString *error);
    void stop();
    // The address pupils open, such as "http://192.168.1.20:8080/": for a server on every
    // address, the machine's first one on the network.
    QString url() const;
    int port() const { return m_port; }
    Classroom &classroom() { return *m_classroom; }
    QString bookRoot() const { return m_root; }

    // Behind a reverse proxy on this machine (nginx with TLS): a pupil's address is the one
    // the proxy names in X-Real-IP, and the cookie is sent over HTTPS only.
    void setBehindProxy(bool behind) { m_behindProxy = behind; }

    // Opens the teacher's live class page (/teacher?key=...): the pupils' records, each
    // change sent as it is written (server-sent events).
    QString teacherKey() const { return m_teacherKey; }

    // Called on a server thread after a pupil's record changed (the teacher's class view).
    std::function<void(const QString &learner)> recordChanged;

private:
    void route();
    void serveBook(Pupil &pupil, const httplib::Request &request, httplib::Response &response);
    PupilView run(Pupil &pupil, const QString &chain);
    QString pupilAddress(const httplib::Request &request) const;
    void recordWritten(const Pupil &pupil);
    QByteArray recordEvent(const Pupil &pupil) const;

    QString m_root;
    std::unique_ptr<Classroom> m_classroom;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    QString m_address;
    int m_port = 0;
    bool m_behindProxy = false;
    const QString m_teacherKey;
    // The teacher's events: each record change in order, kept for the pages still reading.
    std::mutex m_eventMutex;
    std::condition_variable m_eventArrived;
    std::vector<QByteArray> m_events;
    bool m_stopping = false;
};

} // namespace norvix::serve
