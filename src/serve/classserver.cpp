// SPDX-License-Identifier: GPL-3.0-or-later
#include "serve/classserver.h"

#include "platform/logfile.h"
#include "platform/textcodec.h"
#include "serve/bookfiles.h"
#include "serve/pupilsession.h"
#include "serve/servedpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QUrl>

#include <httplib.h>

#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::serve {

namespace {

// Runs the lesson's web server: pupils join with the class code, read the book's pages and run
// commands, while a teacher page follows their records. route() sets up the handlers in the
// constructor, start() binds the port and listens on m_thread, and stop() ends the event streams
// and that thread. A pupil's request passes through withPupil, which finds the pupil by cookie and
// holds the pupil's mutex. Commands go through run(); when the record file changed,
// recordWritten() appends an event to m_events under m_eventMutex and wakes the teacher streams.
constexpr char cookieName[] = "norvix_session";

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

// Finds the session token among the cookies, or returns an empty string, which matches no pupil
// since tokens are 64 digits long. sizeof cookieName counts the closing NUL, 15 for 14 characters,
// and so skips the "=" as well.
QString cookieToken(const httplib::Request &request)
{
    const QString cookies = fromStd(request.get_header_value("Cookie"));
    for (const QString &cookie : cookies.split(u';')) {
        const QString trimmed = cookie.trimmed();
        if (trimmed.startsWith(QLatin1String(cookieName) + u'='))
            return trimmed.mid(int(sizeof cookieName));
    }
    return {};
}

QByteArray asset(const QString &name)
{
    QFile file(u":/serve/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void sendAsset(httplib::Response &response, const QString &name, const char *type)
{
    const QByteArray bytes = asset(name);
    if (bytes.isEmpty()) {
        response.status = 404;
        return;
    }
    response.set_content(bytes.constData(), size_t(bytes.size()), type);
}

void sendText(httplib::Response &response, int status, const QString &message)
{
    response.status = status;
    response.set_content(toStd(message + u'\n'), "text/plain; charset=UTF-8");
}

void sendView(httplib::Response &response, const PupilView &view)
{
    response.set_header("Cache-Control", "no-store");
    response.set_content(QJsonDocument(view.toJson()).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

// The Set-Cookie value that binds a browser to its pupil until the lesson ends.
std::string sessionCookie(const QString &token, Clock::time_point expires, bool secure)
{
    // The date is given in UTC and with the C locale, as an HTTP date needs English day and month
    // names whatever the system's language.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(expires.time_since_epoch()).count(),
        Qt::UTC);
    const QString date = QLocale::c().toString(end, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    // Secure is added only behind the proxy: this server itself speaks plain HTTP, over which
    // browsers in general do not return a Secure cookie.
    return toStd(u"%1=%2; Path=/; HttpOnly; SameSite=Strict; Expires=%3%4"_s.arg(
        QLatin1String(cookieName), token, date, secure ? u"; Secure"_s : QString()));
}

// The join page with a message above the form.
std::string joinPage(const QString &message)
{
    QString page = QString::fromUtf8(asset(u"join.html"_s));
    page.replace(u"<!--message-->"_s, message.toHtmlEscaped());
    return toStd(page);
}

// Streams a file in pieces, so videos need not fit in memory; the library answers range
// requests from it.
void sendFile(httplib::Response &response, const QString &path, const std::string &type)
{
    // The provider lambda shares the file, which keeps it open after this function has returned.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        response.status = 404;
        return;
    }
    response.set_content_provider(
        size_t(file->size()), type, [file](size_t offset, size_t length, httplib::DataSink &sink) {
            if (!file->seek(qint64(offset)))
                return false;
            // The library calls again with a moved offset until the length is reached: 200000
            // bytes go out as three pieces of 65536 and one of 3392. An empty piece means the file
            // became shorter or cannot be read, and false ends the answer.
            const QByteArray piece = file->read(qint64(std::min<size_t>(length, 64 * 1024)));
            if (piece.isEmpty())
                return false;
            return sink.write(piece.constData(), size_t(piece.size()));
        });
}

} // namespace

// The session maker copies the root out of m_root, so m_root has to be initialised before
// m_classroom. The routes are in place before start() lets the first request in.
ClassServer::ClassServer(const QString &bookRoot, Clock::time_point lessonEnd)
    : m_root(QDir::cleanPath(bookRoot)),
      m_classroom(std::make_unique<Classroom>(lessonEnd,
                                              [root = m_root](const QString &learner) {
                                                  return std::make_unique<PupilSession>(root,
                                                                                        learner);
                                              })),
      m_http(std::make_unique<httplib::Server>()), m_teacherKey(Classroom::newToken())
{
    route();
}

ClassServer::~ClassServer()
{
    stop();
}

QString ClassServer::url() const
{
    QString host = m_address;
    // A server on every address is reached at the machine's first one on the network.
    if (host == u"0.0.0.0"_s || host == u"::"_s) {
        host = u"127.0.0.1"_s;
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
                host = address.toString();
                break;
            }
        }
    }
    if (host.contains(u':'))
        host = u"["_s + host + u']';
    return u"http://%1:%2/"_s.arg(host).arg(m_port);
}

// Binds in the caller's thread, so a port in use is reported here through error, which must not be
// null, and no thread is started then. With port 0 the system picks one and m_port holds it.
bool ClassServer::start(const QString &address, int port, QString *error)
{
    m_address = address;
    int listening = -1;
    // Called during the bind, so listening is set before the check below. SO_REUSEADDR lets the
    // server start again on a port whose old connections are still in TIME_WAIT.
    m_http->set_socket_options([&listening](int socket) {
        listening = socket;
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_port = port == 0 ? m_http->bind_to_any_port(toStd(address))
                       : (m_http->bind_to_port(toStd(address), port) ? port : -1);
    if (m_port <= 0) {
        *error = QCoreApplication::translate("norvix::serve",
                                             "アドレス %1 のポート %2 で待ち受けできません"
                                             "（使用中か、このマシンのアドレスではありません）")
                     .arg(address)
                     .arg(port);
        return false;
    }
    // The library listens with a backlog of five: a class joining at once overflows it and
    // the connections past it are dropped after the handshake. Listening again only
    // enlarges the queue.
    if (listening >= 0)
        ::listen(listening, SOMAXCONN);
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    return true;
}

// Can be called again, or without a start(): a thread that is not joinable is left alone. The
// streams are woken first, because one waiting for an event would keep its worker, and with it the
// join, until its wait ran out.
void ClassServer::stop()
{
    {
        // Set under the mutex so that a stream cannot test the flag, miss the change and then
        // sleep through the notification.
        const std::lock_guard lock(m_eventMutex);
        m_stopping = true;
    }
    m_eventArrived.notify_all();
    if (m_thread.joinable()) {
        m_http->stop();
        m_thread.join();
    }
}

void ClassServer::route()
{
    httplib::Server &http = *m_http;
    http.set_payload_max_length(MaxRequestBody);
    http.set_read_timeout(5);
    http.set_write_timeout(5);
    http.set_keep_alive_timeout(3);
    http.set_keep_alive_max_count(1000);
    // Headers and body go out in two writes: without this each answer waits for the
    // peer's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    // A kept-alive connection holds its thread: enough for a class and their second
    // connections.
    http.new_task_queue = [] { return new httplib::ThreadPool(96); };

    // The five values go into one arg() call, which does not scan inserted text again; with
    // chained calls a "%20" in the target could be taken for a placeholder. A request without a
    // known pupil, such as a first join, is logged with "-".
    http.set_logger([this](const httplib::Request &request, const httplib::Response &response) {
        const auto pupil = m_classroom->pupil(cookieToken(request));
        platform::logfile::note(u"serve %1 %2 %3 %4 session=%5"_s.arg(
            pupilAddress(request), fromStd(request.method), fromStd(request.target).left(300),
            QString::number(response.status), pupil ? pupil->logName : u"-"_s));
    });

    http.Get("/", [this](const httplib::Request &request, httplib::Response &response) {
        if (m_classroom->pupil(cookieToken(request)))
            sendAsset(response, u"frame.html"_s, "text/html; charset=UTF-8");
        else
            response.set_content(joinPage(QString()), "text/html; charset=UTF-8");
    });

    http.Post("/join", [this](const httplib::Request &request, httplib::Response &response) {
        QString token;
        const JoinResult result =
            m_classroom->join(pupilAddress(request), fromStd(request.get_param_value("code")),
                              fromStd(request.get_param_value("name")), &token);
        QString message;
        switch (result) {
        case JoinResult::Joined:
            // 303 has the browser fetch "/" with GET, so reloading the page does not send the form
            // a second time.
            response.status = 303;
            response.set_header("Set-Cookie",
                                sessionCookie(token, m_classroom->lessonEnd(), m_behindProxy));
            response.set_header("Location", "/");
            return;
        case JoinResult::WrongCode:
            response.status = 403;
            message =
                u"クラスコードが違います。先生の画面のコードを入れてください。"_s; // notr: shown in
                                                                                   // the served
                                                                                   // pages, which
                                                                                   // are Japanese
            break;
        case JoinResult::BadName:
            response.status = 400;
            message =
                u"名前は空白を入れずに書いてください（/ \\ * < > は使えません）。"_s; // notr: shown
                                                                                      // in the
                                                                                      // served
                                                                                      // pages,
                                                                                      // which are
                                                                                      // Japanese
            break;
        case JoinResult::Limited:
            response.status = 429;
            message =
                u"コードの間違いが続いたので、1分待ってからもう一度入れてください。"_s; // notr:
                                                                                        // shown in
                                                                                        // the
                                                                                        // served
                                                                                        // pages,
                                                                                        // which are
                                                                                        // Japanese
            break;
        case JoinResult::LessonOver:
            response.status = 403;
            message = u"この授業は終わりました。"_s; // notr: shown in the served pages, which are
                                                     // Japanese
            break;
        }
        response.set_content(joinPage(message), "text/html; charset=UTF-8");
    });

    // A name with a slash or a digit does not fit the pattern and finds no route here. matches[1]
    // is the whole file name, matches[2] only its ending.
    http.Get(R"(/_norvix/([a-z]+\.(js|css|html)))",
             [](const httplib::Request &request, httplib::Response &response) {
                 const QString name = fromStd(request.matches[1].str());
                 const char *type = name.endsWith(u".js"_s)    ? "text/javascript; charset=UTF-8"
                                    : name.endsWith(u".css"_s) ? "text/css; charset=UTF-8"
                                                               : "text/html; charset=UTF-8";
                 sendAsset(response, name, type);
             });

    http.Get("/teacher", [this](const httplib::Request &request, httplib::Response &response) {
        if (fromStd(request.get_param_value("key")) != m_teacherKey) {
            sendText(response, 403, u"先生の画面を開くキーが違います。"_s); // notr: a served page
            return;
        }
        sendAsset(response, u"teacher.html"_s, "text/html; charset=UTF-8");
    });
    http.Get("/teacher/events", [this](const httplib::Request &request,
                                       httplib::Response &response) {
        if (fromStd(request.get_param_value("key")) != m_teacherKey) {
            sendText(response, 403, u"先生の画面を開くキーが違います。"_s); // notr: a served page
            return;
        }
        // First every pupil's record as it stands, then each change as it is written.
        auto sent = std::make_shared<size_t>(0);
        // The comment first: the headers go out with the first piece, and the page knows
        // it is connected before anything is written.
        auto pending = std::make_shared<std::vector<QByteArray>>(1, ": connected\n\n");
        for (const auto &pupil : m_classroom->pupils())
            pending->push_back(recordEvent(*pupil));
        {
            // m_events only grows, so its size works as this stream's place in the list: events
            // before it are not sent to this page again.
            const std::lock_guard lock(m_eventMutex);
            *sent = m_events.size();
        }
        response.set_header("Cache-Control", "no-store");
        // The library calls this again and again until it returns false. sent and pending are
        // shared pointers because they have to last from call to call, after the handler has
        // returned.
        response.set_chunked_content_provider(
            "text/event-stream", [this, sent, pending](size_t, httplib::DataSink &sink) {
                if (pending->empty()) {
                    std::unique_lock lock(m_eventMutex);
                    // With sent at 3 and two records written since, the size is 5: the wait ends,
                    // events 3 and 4 are copied and sent becomes 5. After 15 quiet seconds nothing
                    // is copied and the comment line goes out.
                    m_eventArrived.wait_for(lock, std::chrono::seconds(15),
                                            [&] { return m_stopping || m_events.size() > *sent; });
                    if (m_stopping)
                        return false;
                    pending->assign(m_events.begin() + qsizetype(*sent), m_events.end());
                    *sent = m_events.size();
                }
                // A comment keeps the connection open through proxies while nothing changes.
                QByteArray out = pending->empty() ? QByteArray(": still here\n\n") : QByteArray();
                for (const QByteArray &event : *pending)
                    out += event;
                pending->clear();
                // Written after the lock is released, so a slow teacher connection does not hold
                // up a pupil whose record is being added. When the browser has gone, write fails
                // and the stream ends.
                return sink.write(out.constData(), size_t(out.size()));
            });
    });

    // Everything past the join belongs to a pupil.
    const auto withPupil = [this](auto handler) {
        // The token is looked up on every request, so access ends with the lesson even if the
        // browser still sends the cookie.
        return [this, handler](const httplib::Request &request, httplib::Response &response) {
            const auto pupil = m_classroom->pupil(cookieToken(request));
            if (!pupil) {
                // notr: a served page
                sendText(response, 403,
                         u"授業に参加していないか、参加の期限が切れました。最初のページから"
                         "クラスコードと名前を入れてください。"_s);
                return;
            }
            // One pupil's requests take turns, also from two tabs, while other pupils go on. The
            // lock ends with the handler; sendFile's pieces are read after that, so a long video
            // does not block commands.
            const std::lock_guard lock(pupil->mutex);
            handler(*pupil, request, response);
        };
    };

    http.Get("/book/.*", withPupil([this](Pupil &pupil, const httplib::Request &request,
                                          httplib::Response &response) {
                 serveBook(pupil, request, response);
             }));

    // A body that is not a JSON object becomes an empty one, so the handlers below see an empty
    // chain or the index -1.
    const auto json = [](const httplib::Request &request) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    };
    http.Get("/api/view",
             withPupil([](Pupil &pupil, const httplib::Request &, httplib::Response &response) {
                 // start() is called once for each pupil; a reload of the frame asks for current()
                 // instead. run() sets the same flag when a command arrives first.
                 if (pupil.started) {
                     sendView(response, pupil.session->current());
                 } else {
                     pupil.started = true;
                     sendView(response, pupil.session->start());
                 }
             }));
    http.Post("/api/run", withPupil([this, json](Pupil &pupil, const httplib::Request &request,
                                                 httplib::Response &response) {
                  sendView(response, run(pupil, json(request).value(u"chain"_s).toString()));
              }));
    http.Post("/api/tag", withPupil([json](Pupil &pupil, const httplib::Request &request,
                                           httplib::Response &response) {
                  sendView(response,
                           pupil.session->showTag(json(request).value(u"index"_s).toInt(-1)));
              }));
    http.Post("/api/up",
              withPupil([](Pupil &pupil, const httplib::Request &, httplib::Response &response) {
                  sendView(response, pupil.session->up());
              }));
}

// Builds one server-sent event with the pupil's whole record, empty when the file cannot be
// opened. JSON escapes line breaks inside the string, which keeps the record on the single "data:"
// line; the empty line ends the event.
QByteArray ClassServer::recordEvent(const Pupil &pupil) const
{
    QFile file(pupil.session->recordPath());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QString record = platform::decodeText(bytes, platform::TextEncoding::ShiftJis);
    const QJsonObject event{{u"learner"_s, pupil.name}, {u"record"_s, record}};
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
}

void ClassServer::recordWritten(const Pupil &pupil)
{
    {
        const std::lock_guard lock(m_eventMutex);
        m_events.push_back(recordEvent(pupil));
    }
    m_eventArrived.notify_all();
    // Called on the request's thread with m_eventMutex free again but the pupil's mutex still held
    // by withPupil, so the callback must not wait for that mutex.
    if (recordChanged)
        recordChanged(pupil.name);
}

// Classroom::join counts wrong codes by this address. Proxied requests all come from this machine,
// so without the header five wrong codes from one pupil would block the whole class for a minute.
QString ClassServer::pupilAddress(const httplib::Request &request) const
{
    const QString peer = fromStd(request.remote_addr);
    // Only the proxy on this machine may name another address.
    if (m_behindProxy && (peer == u"127.0.0.1"_s || peer == u"::1"_s)) {
        const QString real = fromStd(request.get_header_value("X-Real-IP")).trimmed();
        if (!real.isEmpty())
            return real;
    }
    return peer;
}

// Runs a command chain and tells the teacher streams when the record file changed. The caller must
// hold the pupil's mutex, as withPupil does, since nothing here locks started or the session.
PupilView ClassServer::run(Pupil &pupil, const QString &chain)
{
    if (!pupil.started) {
        pupil.started = true;
        pupil.session->start();
    }
    // QFileInfo reads the file's facts only when first asked: take them before the run.
    const auto facts = [&pupil] {
        const QFileInfo info(pupil.session->recordPath());
        return std::tuple(info.exists(), info.size(), info.lastModified());
    };
    const auto before = facts();
    const PupilView view = pupil.session->runChain(chain);
    // A difference in existence, size or time counts as a write: a first record turns exists from
    // false to true. A chain that leaves the file alone sends no event.
    if (facts() != before)
        recordWritten(pupil);
    return view;
}

// Tries a command chain first, then the pupil's own record, then a file of the book. The record
// has to come before findBookFile, which refuses the book's history folder.
void ClassServer::serveBook(Pupil &pupil, const httplib::Request &request,
                            httplib::Response &response)
{
    // target is still percent-encoded, as findBookFile expects; request.path is already decoded by
    // the library, and decoding it again would turn "%2541" into "A". Cutting query and prefix
    // turns "/book/a.htm?x=1" into "a.htm".
    QByteArray raw = QByteArray::fromStdString(request.target);
    if (const qsizetype query = raw.indexOf('?'); query >= 0)
        raw.truncate(query);
    raw.remove(0, qsizetype(qstrlen("/book/")));
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
    // A "$" address the runtime script did not catch (a script of the page's own); the
    // whole address, as the page's "$" never stands first in it.
    const QString chain = chainOf(u"/book/"_s + decoded);
    if (!chain.isEmpty()) {
        const PupilView view = run(pupil, chain);
        response.set_header("Cache-Control", "no-store");
        response.set_content(
            commandAnswerPage(QJsonDocument(view.toJson()).toJson(QJsonDocument::Compact))
                .toStdString(),
            "text/html; charset=UTF-8");
        return;
    }
    const QString record = pupil.session->recordPath();
    if (decoded.compare(QDir(m_root).relativeFilePath(record), Qt::CaseInsensitive) == 0) {
        response.set_header("Cache-Control", "no-store");
        QFile file(record);
        // A record not written yet is sent as an empty script rather than a 404, so a page
        // including it still loads.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        response.set_content(bytes.constData(), size_t(bytes.size()),
                             "text/javascript; charset=Shift_JIS");
        return;
    }
    const BookFile file = findBookFile(m_root, raw);
    if (file.path.isEmpty()) {
        response.set_header("X-Norvix-Refused", toStd(file.refusal));
        sendText(response, 404, u"このファイルは配信していません。"_s); // notr: a served page
        return;
    }
    const QString suffix = QFileInfo(file.path).suffix().toLower();
    if (suffix == u"htm"_s || suffix == u"html"_s) {
        QFile page(file.path);
        if (!page.open(QIODevice::ReadOnly)) {
            sendText(response, 500,
                     u"ページを読めません: "_s + page.errorString()); // notr: a served page
            return;
        }
        QByteArray bytes = page.readAll();
        // The charset is detected on the bytes as they stand on disk, before the steps below
        // change them.
        const std::string type = contentTypeFor(file.path, bytes).toStdString();
        if (isHistoryPage(QFileInfo(file.path).fileName()))
            bytes = pointedAtRecord(bytes, PupilSession::addressFor(m_root, record).toUtf8());
        bytes = withRuntime(bytes);
        // A history page carries the address of this pupil's record, so a copy kept by the browser
        // could point the next pupil at the wrong one.
        response.set_header("Cache-Control", "no-store");
        response.set_content(bytes.constData(), size_t(bytes.size()), type);
        return;
    }
    QFile head(file.path);
    const QByteArray first = head.open(QIODevice::ReadOnly) ? head.read(1024) : QByteArray();
    sendFile(response, file.path, contentTypeFor(file.path, first).toStdString());
}

} // namespace norvix::serve
