/*
 * Fetches one web address into a file, keeping its caller waiting in a local event loop while the
 * program goes on handling events, so other slots may run before DownloadFile returns. Blocks are
 * written through a QSaveFile, and the target is replaced only by the commit at the end, after
 * status, length and write results have been checked.
 */
#include "commands/download.h"

#include "platform/settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace norvix::commands {

namespace {

constexpr int blockSize = 1024;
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

} // namespace

bool DownloadFile(const QUrl &address, const QString &target,
                  const std::function<void(qint64 bytes)> &progress, QString *error)
{
    QSaveFile file(target);
    // Unbuffered: a write that fails shows at once, not hidden in the flush of commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(error, u"ファイルを作れません。\n%1\n%2"_s.arg(target, file.errorString()));
        return false;
    }

    QNetworkAccessManager manager;
    // The manager takes ownership of the factory, so nothing deletes it here.
    manager.setProxyFactory(new SystemProxies);
    // A redirect may go from http to https but not back; a refused one ends the reply with an
    // error.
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

    QNetworkReply *reply = manager.get(request);
    qint64 total = 0;
    bool writeFailed = false;
    // Without an HTTP response the attribute is missing, toInt() gives 0 and the status counts as
    // not OK.
    const auto statusOk = [reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    };
    // Empties the reply in every case, but writes and counts only blocks of a 2xx answer, and none
    // after a failed write. If 2500 bytes are waiting, progress gets 1024, 2048 and 2500.
    const auto drain = [&] {
        while (reply->bytesAvailable() > 0) {
            const QByteArray block = reply->read(blockSize);
            if (!statusOk() || writeFailed)
                continue;
            if (file.write(block) != block.size()) {
                writeFailed = true;
                continue;
            }
            total += block.size();
            if (progress)
                progress(total);
        }
    };
    QEventLoop loop;
    // The connections end with loop, which is destroyed before the locals that drain captures by
    // reference.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Data may still be waiting when finished arrives, and a reply that finished early never
    // entered the loop.
    drain();

    const QString where = address.toDisplayString();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = false;
    // An HTTP error status also sets reply->error(), so status 0 tells a missing answer from a
    // refusal, and the third test is left with 2xx transfers that broke off.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        fail(error, u"ダウンロードできませんでした。\n%1\n%2"_s.arg(where, reply->errorString()));
    else if (!statusOk())
        fail(error, u"ダウンロードできませんでした（HTTP %1）。\n%2"_s.arg(status).arg(where));
    else if (reply->error() != QNetworkReply::NoError ||
             (length.isValid() && length.toLongLong() != total))
        fail(error,
             u"ダウンロードが途中で切れました。ファイルは書き込んでいません。\n%1"_s.arg(where));
    else if (writeFailed || !file.commit())
        fail(error, u"ファイルを書き込めません。\n%1\n%2"_s.arg(target, file.errorString()));
    else
        ok = true;
    if (!ok)
        file.cancelWriting();
    reply->deleteLater();
    return ok;
}

} // namespace norvix::commands
