// SPDX-License-Identifier: GPL-3.0-or-later
// The search's fast page reader against the platform codec, and its word matcher against
// a plain search of the decoded text: both must give the answers of decoding the page.

#include "fuzz/fuzzcheck.h"
#include "navigation/pagetitle.h"
#include "platform/textcodec.h"
#include "search/pagebytes.h"

#include <QStringList>

namespace pf = norvix::platform;
namespace ns = norvix::search;
using namespace norvix::fuzz;
using namespace Qt::Literals::StringLiterals;

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

bool holdsLoneSurrogate(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i].isHighSurrogate() && i + 1 < word.size() && word[i + 1].isLowSurrogate())
            ++i;
        else if (word[i].isSurrogate())
            return true;
    }
    return false;
}

// The plain search: every place of the text, character by character, ASCII letters
// without case. A word with a lone surrogate is in no page (no decoded page holds one
// alone); the empty word is in every page.
bool referenceFinds(QStringView text, QStringView word)
{
    if (holdsLoneSurrogate(word))
        return false;
    for (qsizetype at = 0; at + word.size() <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < word.size() && foldAscii(text[at + k].unicode()) == foldAscii(word[k].unicode()))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

quint64 fnv(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ull;
    for (char c : bytes)
        h = (h ^ uchar(c)) * 1099511628211ull;
    return h;
}

QString flippedCase(QString word)
{
    for (QChar &c : word) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return word;
}

// Words to look for: pieces of the page's own text (so that many are found), the same in
// the other letter case, one with a character changed, and the input's last bytes as a
// word of their own.
QStringList wordsFor(QByteArrayView bytes, const QString &decoded)
{
    QStringList words;
    quint64 h = fnv(bytes);
    for (int n = 0; n < 3 && !decoded.isEmpty(); ++n) {
        const qsizetype at = qsizetype(h % quint64(decoded.size()));
        h /= quint64(decoded.size()) + 1;
        const qsizetype length = 1 + qsizetype(h % 8);
        h = h * 6364136223846793005ull + 1442695040888963407ull;
        const QString piece = decoded.mid(at, length);
        words << piece << flippedCase(piece);
        QString changed = piece;
        changed[qsizetype(h % quint64(piece.size()))] = QChar(char16_t(h >> 40));
        words << changed;
    }
    words << QString::fromUtf8(bytes.last(qMin<qsizetype>(bytes.size(), 6)));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const pf::TextFile file = pf::decodeTextFile(bytes);

    expectEqual("the search reader's text is the codec's", ns::pageTextUtf8(bytes),
                file.text.toUtf8());

    const ns::PageFacts facts = ns::digestPage(bytes, u"1_page.htm");
    expectEqual("the search reader's title is the page title", facts.title,
                norvix::navigation::titleFromText(file.text, u"1_page.htm"_s,
                                                  norvix::navigation::TitleTagMatch::UpperOrLower));
    expect("NOTFIND is seen as in the decoded text",
           facts.searchable == !file.text.contains(u"NOTFIND"));

    for (const QString &word : wordsFor(bytes, file.text)) {
        if (word.isEmpty())
            continue;
        const ns::WordMatcher matcher(word);
        const bool found = matcher.foundIn(facts.text, facts.form);
        if (found != referenceFinds(file.text, word)) {
            printValue("word", word);
            printValue("page", file.text);
            fail(found ? "the matcher finds a word the decoded page lacks"
                       : "the matcher misses a word of the decoded page");
        }
    }

    // The search and the codec write Shift_JIS through the one table writer of platform,
    // which the platform tests check against the system converter.
    return 0;
}
