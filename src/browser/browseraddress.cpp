// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browseraddress.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace norvix::browser {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII characters the engine escapes in a path although pages write them plainly, as in
// the quiz script's "$<-2[_【×】]": the handlers read them as written.
bool engineEscaped(unsigned char b)
{
    return b == '<' || b == '>' || b == '"' || b == '`' || b == '{' || b == '}' || b == '|' ||
           b == '^';
}

QString escapeByte(unsigned char b)
{
    if (engineEscaped(b))
        return QString(QLatin1Char(char(b)));
    return u"%%1"_s.arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
}

// Runs of escaped non-ASCII bytes read as UTF-8; escaped ASCII stays escaped.
bool decodeUtf8Run(const QByteArray &bytes, QString *out)
{
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += escapeByte(b);
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80)
            ++j;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString part = utf8.decode(bytes.mid(i, j - i));
        if (utf8.hasError())
            return false;
        text += part;
        i = j;
    }
    *out = text;
    return true;
}

// The same in Shift_JIS, whose second bytes may be ASCII.
bool decodeSjisRun(const QByteArray &bytes, QString *out)
{
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        qsizetype len = 1;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
            len = 2;
        if (b < 0x80) {
            text += escapeByte(b);
            ++i;
            continue;
        }
        if (i + len > bytes.size())
            return false;
        QStringDecoder sjis("Shift_JIS");
        if (!sjis.isValid())
            return false;
        const QString part = sjis.decode(bytes.mid(i, len));
        if (sjis.hasError() || part.contains(QChar::ReplacementCharacter))
            return false;
        text += part;
        i += len;
    }
    *out = text;
    return true;
}

QString decodeRun(const QByteArray &bytes, const QByteArray &escaped)
{
    QString text;
    if (decodeUtf8Run(bytes, &text) || decodeSjisRun(bytes, &text))
        return text;
    return QString::fromLatin1(escaped);
}

} // namespace

QString handlerAddress(const QUrl &url)
{
    const QByteArray encoded = url.toEncoded();
    QString out;
    out.reserve(encoded.size());
    qsizetype i = 0;
    while (i < encoded.size()) {
        QByteArray run;
        qsizetype j = i;
        while (j + 2 < encoded.size() && encoded[j] == '%') {
            const int hi = hexValue(encoded[j + 1]);
            const int lo = hexValue(encoded[j + 2]);
            if (hi < 0 || lo < 0)
                break;
            run.append(char(hi * 16 + lo));
            j += 3;
        }
        if (run.size() == 1 && static_cast<unsigned char>(run[0]) < 0x80 &&
            !engineEscaped(static_cast<unsigned char>(run[0])))
            run.clear(); // a lone ASCII escape stays as it is
        if (!run.isEmpty()) {
            out += decodeRun(run, encoded.mid(i, j - i));
            i = j;
            continue;
        }
        out += QLatin1Char(encoded[i]);
        ++i;
    }
    return out;
}

QUrl navigationUrl(const QString &address)
{
    const QString a = address.trimmed();
    const QString lower = a.left(8).toLower();
    if (lower.startsWith(u"file:"_s)) {
        // "file:///" + a path as written by hand or by a page made on Windows.
        QString path = a.mid(5);
        path.replace(u'\\', u'/');
        while (path.startsWith(u"//"_s))
            path.remove(0, 1);
        if (path.size() >= 3 && path[1].isLetter() && path[2] == u':')
            path.remove(0, 1);
        // Escapes in the address ("%20") stand for the characters themselves.
        QUrl url = QUrl::fromLocalFile(QUrl::fromPercentEncoding(path.toUtf8()));
        return url;
    }
    // Any other scheme of two letters or more ("C:" is a drive).
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
    if (scheme.match(a).hasMatch())
        return QUrl(a, QUrl::TolerantMode);
    QString path = a;
    path.replace(u'\\', u'/');
    return QUrl::fromLocalFile(path);
}

} // namespace norvix::browser
