#include "platform/textcodec.h"

#include "platform/files.h"

#include <QFile>
#include <QStringDecoder>

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        // Only a tag declares: "charset=" in the title or other text of the head is text (the
        // editor escapes a title's "<", which would otherwise turn the text into a charset).
        if (lower.lastIndexOf('<', pos) <= lower.lastIndexOf('>', pos)) {
            pos += 7;
            continue;
        }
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

// Runs of ASCII sixteen bytes at a time (the search lists thousands of pages), each
// sequence checked by its lead byte.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *end = p + bytes.size();
    const auto continues = [](uchar c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
#ifdef __SSE2__
        while (end - p >= 16) {
            const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
            if (high != 0) {
                p += std::countr_zero(unsigned(high));
                break;
            }
            p += 16;
        }
        if (p == end)
            break;
#endif
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c < 0xC2) {
            return false;
        } else if (c < 0xE0) {
            if (end - p < 2 || !continues(p[1]))
                return false;
            p += 2;
        } else if (c < 0xF0) {
            // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
            const uchar lo = c == 0xE0 ? 0xA0 : 0x80;
            const uchar hi = c == 0xED ? 0x9F : 0xBF;
            if (end - p < 3 || p[1] < lo || p[1] > hi || !continues(p[2]))
                return false;
            p += 3;
        } else if (c < 0xF5) {
            // Nothing overlong (F0 80..8F) and nothing past U+10FFFF (F4 90..).
            const uchar lo = c == 0xF0 ? 0x90 : 0x80;
            const uchar hi = c == 0xF4 ? 0x8F : 0xBF;
            if (end - p < 4 || p[1] < lo || p[1] > hi || !continues(p[2]) || !continues(p[3]))
                return false;
            p += 4;
        } else {
            return false;
        }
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
        // One byte order mark is the file's mark, taken off above; a second is text, kept
        // as the search reads it and as a save writes it back.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        // Qt's decoder does not flag every malformed sequence (a lead byte followed by
        // ASCII, for one), so validity decides.
        if (hadErrors)
            *hadErrors = decoder.hasError() || !isValidUtf8(bytes);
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
