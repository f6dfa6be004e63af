// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/download.h"

#include "platform/files.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

constexpr qint64 blockSize = 1024;
// What the reply holds unread at most: the transfer waits for the disk instead of piling up
// in memory.
constexpr qint64 bufferedBytes = 1 << 20;
// The caption is repainted at most this often; each repaint costs far more than a block.
constexpr qint64 progressMilliseconds = 100;
constexpr int maxRedirects = 5;
// A server that stops sending ends the download instead of holding the chain forever.
constexpr int idleMilliseconds = 30000;

// The proxy the desktop is set up with, for this manager only.
class SystemProxies final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        return systemProxyForQuery(query);
    }
};

void fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// One transfer of address into the file open at fd. False with failure set when the
// transfer did not end complete with a 2xx status, or with reason when writing failed.
bool transfer(const QUrl &address, int fd, const std::function<bool(qint64)> &progress,
              QString *failure, QString *reason)
{
    QNetworkAccessManager manager;
    manager.setProxyFactory(new SystemProxies);
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(address);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(idleMilliseconds);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, platform::settings::downloadAgentName());

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(bufferedBytes);
    qint64 total = 0;
    qint64 shown = -1;
    bool writeFailed = false;
    bool stopped = false;
    QElapsedTimer sinceShown;
    const auto statusOk = [&reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    const auto drain = [&] {
        while (reply->bytesAvailable() > 0) {
            const QByteArray bytes = reply->read(bufferedBytes);
            if (!statusOk() || writeFailed)
                continue;
            if (!platform::writeToDescriptor(fd, bytes.constData(), bytes.size(), reason)) {
                writeFailed = true;
                continue;
            }
            total += bytes.size();
            // Whole blocks: the first as soon as it is there, then at a pace the eye follows.
            const qint64 blocks = total - total % blockSize;
            if (progress && blocks > shown && blocks > 0 &&
                (shown < 0 || sinceShown.elapsed() >= progressMilliseconds)) {
                shown = blocks;
                sinceShown.start();
                stopped = !progress(blocks);
            }
            if (stopped) {
                reply->abort();
                return;
            }
        }
    };
    QEventLoop loop;
    // A stop is looked at while no data comes too.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
        if (progress && !stopped && !progress(std::max<qint64>(shown, 0)))
            stopped = true;
        if (stopped)
            reply->abort();
    });
    stopCheck.start(int(progressMilliseconds));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    drain();

    const QString where = address.toDisplayString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (stopped)
        *failure = QCoreApplication::translate(
                       "norvix::commands",
                       "ダウンロードを中止しました。ファイルは書き込んでいません。\n%1")
                       .arg(where);
    else if (reply->error() != QNetworkReply::NoError && status == 0)
        *failure = QCoreApplication::translate("norvix::commands",
                                               "ダウンロードできませんでした。\n%1\n%2")
                       .arg(where, reply->errorString());
    else if (!statusOk())
        *failure = QCoreApplication::translate("norvix::commands",
                                               "ダウンロードできませんでした（HTTP %1）。\n%2")
                       .arg(status)
                       .arg(where);
    else if (reply->error() != QNetworkReply::NoError ||
             (length.isValid() && length.toLongLong() != total))
        *failure = QCoreApplication::translate(
                       "norvix::commands",
                       "ダウンロードが途中で切れました。ファイルは書き込んでいません。\n%1")
                       .arg(where);
    else if (writeFailed)
        return false;
    else if (progress && total != shown && !progress(total))
        *failure = QCoreApplication::translate(
                       "norvix::commands",
                       "ダウンロードを中止しました。ファイルは書き込んでいません。\n%1")
                       .arg(where);
    return failure->isEmpty();
}

} // namespace

bool DownloadFile(const QUrl &address, const QString &target,
                  const std::function<bool(qint64 bytes)> &progress, QString *error)
{
    QString failure;
    const bool ok = platform::writeFileAtomically(
        target,
        [&](int fd, QString *reason) {
            failure.clear();
            return transfer(address, fd, progress, &failure, reason);
        },
        error);
    if (!ok && !failure.isEmpty())
        fail(error, failure);
    return ok;
}

} // namespace norvix::commands
