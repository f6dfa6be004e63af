#include "platform/textcodec.h"

#include "platform/files.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

using namespace Qt::Literals::StringLiterals;

namespace norvix::platform {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// glibc's CP932 is the Windows form of Shift_JIS, which is what pages written on Windows
// hold (NEC and IBM extensions, the Windows mapping of the wave dash and friends).
constexpr const char *kShiftJisName = "CP932";

class Iconv
{
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

QString decodeShiftJis(QByteArrayView bytes, bool *hadErrors)
{
    Iconv cd("UTF-16LE", kShiftJisName);
    QString out;
    if (!cd.ok()) {
        if (hadErrors)
            *hadErrors = true;
        return QString::fromLatin1(bytes);
    }
    out.resize(bytes.size() + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *outBase = reinterpret_cast<char *>(out.data());
    char *outPtr = outBase;
    size_t outLeft = size_t(out.size()) * 2;
    bool errors = false;
    while (inLeft > 0) {
        size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = (outPtr - outBase);
            out.resize(out.size() * 2);
            outBase = reinterpret_cast<char *>(out.data());
            outPtr = outBase + used;
            outLeft = size_t(out.size()) * 2 - size_t(used);
            continue;
        }
        // EILSEQ or EINVAL (a lead byte cut off at the end): one replacement character
        // for the bad byte, then go on after it.
        errors = true;
        if (outLeft < 2) {
            const qsizetype used = (outPtr - outBase);
            out.resize(out.size() + 16);
            outBase = reinterpret_cast<char *>(out.data());
            outPtr = outBase + used;
            outLeft = size_t(out.size()) * 2 - size_t(used);
        }
        const char16_t repl = 0xFFFD;
        memcpy(outPtr, &repl, 2);
        outPtr += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    out.resize((outPtr - outBase) / 2);
    if (hadErrors)
        *hadErrors = errors;
    return out;
}

QByteArray encodeShiftJis(QStringView text)
{
    Iconv cd(kShiftJisName, "UTF-32LE");
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray out;
    if (!cd.ok())
        return text.toLatin1();
    out.reserve(text.size() * 2);
    char buf[8];
    // One character at a time keeps the reference rule exact; the page sizes involved
    // make this cheap enough, and runs of ASCII are copied without iconv.
    for (uint c : ucs4) {
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        char32_t cp = c;
        char *in = reinterpret_cast<char *>(&cp);
        size_t inLeft = 4;
        char *o = buf;
        size_t oLeft = sizeof buf;
        if (iconv(cd.get(), &in, &inLeft, &o, &oLeft) == size_t(-1)) {
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            out.append("&#" + QByteArray::number(c) + ';');
        } else {
            out.append(buf, o - buf);
        }
    }
    return out;
}

std::optional<TextEncoding> encodingFromName(QByteArrayView name)
{
    const QByteArray n = name.toByteArray().toLower();
    if (n == "shift_jis" || n == "shift-jis" || n == "sjis" || n == "x-sjis" || n == "windows-31j"
        || n == "cp932" || n == "ms_kanji" || n == "csshiftjis")
        return TextEncoding::ShiftJis;
    if (n == "utf-8" || n == "utf8")
        return TextEncoding::Utf8;
    return std::nullopt;
}

} // namespace

std::optional<TextEncoding> declaredEncoding(QByteArrayView bytes)
{
    // Only the head is looked at; a charset in the body declares nothing.
    QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 4096));
    const QByteArray lower = head.toByteArray().toLower();
    const qsizetype headEnd = lower.indexOf("</head");
    qsizetype pos = 0;
    while ((pos = lower.indexOf("charset", pos)) >= 0) {
        if (headEnd >= 0 && pos > headEnd)
            break;
        qsizetype i = pos + 7;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t'))
            ++i;
        if (i >= lower.size() || lower[i] != '=') {
            pos = i;
            continue;
        }
        ++i;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '"' || lower[i] == '\''))
            ++i;
        qsizetype end = i;
        while (end < lower.size()
               && (std::isalnum(uchar(lower[end])) || lower[end] == '-' || lower[end] == '_'))
            ++end;
        if (auto enc = encodingFromName(QByteArrayView(lower).sliced(i, end - i)))
            return enc;
        pos = end;
    }
    return std::nullopt;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII eight bytes at a time: the search lists thousands of pages.
        while (end - p >= 8) {
            quint64 word;
            memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += n + 1;
    }
    return true;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return TextEncoding::Utf8Bom;
    if (auto declared = declaredEncoding(bytes))
        return *declared;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding, bool *hadErrors)
{
    if (hadErrors)
        *hadErrors = false;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (bytes.startsWith(kUtf8Bom))
            bytes = bytes.sliced(3);
        [[fallthrough]];
    case TextEncoding::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (hadErrors)
            *hadErrors = decoder.hasError();
        return text;
    }
    case TextEncoding::ShiftJis:
        return decodeShiftJis(bytes, hadErrors);
    }
    return {};
}

TextFile decodeTextFile(QByteArrayView bytes)
{
    TextFile file;
    file.encoding = detectEncoding(bytes);
    file.text = decodeText(bytes, file.encoding, &file.hadDecodeErrors);
    return file;
}

QString withCrLf(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out.append(u'\r');
        out.append(text[i]);
    }
    return out;
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    const QString crlf = withCrLf(text);
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray(kUtf8Bom) + crlf.toUtf8();
    case TextEncoding::Utf8:
        return crlf.toUtf8();
    case TextEncoding::ShiftJis:
        return encodeShiftJis(crlf);
    }
    return {};
}

std::optional<TextFile> readTextFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"ファイルを読み込めません: %1"_s.arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = u"ファイルを読み込めません: %1"_s.arg(path);
        return std::nullopt;
    }
    return decodeTextFile(bytes);
}

bool writeTextFile(const QString &path, QStringView text, TextEncoding encoding, QString *error)
{
    return writeFileAtomically(path, encodeText(text, encoding), error);
}

} // namespace norvix::platform
