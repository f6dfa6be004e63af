#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Fast forms of the page text for listing and searching thousands of pages. They give the
// same characters as platform::decodeTextFile, but as UTF-8 bytes, which keeps the cache
// small and lets a substring test run on bytes: UTF-8 never puts an ASCII byte inside a
// multi-byte character, so a byte match is a character match.
namespace norvix::search {

// The page's text (encoding detected as decodeTextFile does) as UTF-8.
QByteArray pageTextUtf8(QByteArrayView bytes);

// What listing and searching need of a page: its text folded for searching, the title
// (the "<title>" pair when present, else "<TITLE>", else the file-name title) and whether
// its text lacks "NOTFIND". fileName gives the file-name title.
struct PageFacts
{
    QString title;
    bool searchable = true;
};
// Writes the folded text into out, which has room for 3 * bytes.size() + 4 bytes, and
// returns its length.
qsizetype digestPageInto(QByteArrayView bytes, const QString &fileName, char *out,
                         PageFacts *facts);

struct PageDigest
{
    QByteArray folded;
    QString title;
    bool searchable = true;
};
PageDigest digestPage(QByteArrayView bytes, const QString &fileName);

// ASCII letters to upper case, in place; other bytes stay.
void foldAsciiUpper(QByteArray &utf8);

// A search word in the folded form the cache holds. Empty when the word holds a lone
// surrogate, which no decoded page contains.
QByteArray foldedWord(QStringView word);

// Whether the folded haystack contains the folded needle.
bool containsBytes(QByteArrayView haystack, QByteArrayView needle);

// A search word prepared for testing many folded texts: it scans for the byte of the word
// that is rarest in pages (markup and Japanese text) and compares the rest where that
// byte is found, which is several times faster than a general substring search here.
class FoldedMatcher final
{
public:
    explicit FoldedMatcher(QStringView word);
    // A word that no page text can contain (it holds a lone surrogate).
    bool isImpossible() const { return m_needle.isEmpty(); }
    bool foundIn(QByteArrayView text) const;

private:
    QByteArray m_needle;
    qsizetype m_rare = 0;
};

// The bytes platform::encodeText gives for Shift_JIS, through the tables (the platform's
// encoder calls the converter once per character, slow for a long page).
QByteArray encodeShiftJis(QStringView text);

// Title order of the listing: ASCII letters without case, everything else by its
// Shift_JIS bytes.
QByteArray titleSortKey(QStringView title);

} // namespace norvix::search
