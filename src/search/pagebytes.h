// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// Page texts for listing and searching thousands of pages without decoding them: the
// bytes are kept as read (Shift_JIS pages in Shift_JIS) and searched as they stand, with
// the answers a search of the text platform::decodeTextFile gives would have: both read
// Shift_JIS through the platform's tables.
namespace norvix::search {

// The page's text (encoding detected as decodeTextFile does) as UTF-8.
QByteArray pageTextUtf8(QByteArrayView bytes);

// How a page's text is held for searching: as UTF-8, or as Shift_JIS bytes.
enum class TextForm : quint8 { Utf8, ShiftJis };

// What listing and searching need of a page: its title (the "<title>" pair when present,
// else "<TITLE>", else the file-name title from fileName), whether its text lacks
// "NOTFIND", and its text undecoded: the bytes without a byte order mark, or converted
// when the bytes cannot be searched as they are.
struct PageFacts
{
    QString title;
    bool searchable = true;
    TextForm form = TextForm::Utf8;
    QByteArrayView text; // inside the bytes given, or converted
    QByteArray converted;
};
PageFacts digestPage(QByteArrayView bytes, QStringView fileName);

// ASCII letters to upper case, in place; other bytes stay.
void foldAsciiUpper(QByteArray &utf8);

// A search word in UTF-8 with ASCII letters upper-cased. Empty when the word holds a lone
// surrogate, which no decoded page contains.
QByteArray foldedWord(QStringView word);

// A search word prepared for testing many page texts without decoding them. A page
// contains the word when its decoded text does, ASCII letters compared without case.
// UTF-8 pages are searched byte for byte; Shift_JIS pages for the word's Shift_JIS bytes
// where a character starts (a second byte can look like an ASCII letter, and is compared
// as it stands). Both scan for the two bytes of the word that are rarest in pages and
// compare the rest where they are found.
class WordMatcher final
{
public:
    explicit WordMatcher(QStringView word);
    // A word that no page text can contain (it holds a lone surrogate).
    bool isImpossible() const { return m_utf8.folded.isEmpty(); }
    bool foundIn(QByteArrayView text, TextForm form) const;

private:
    struct Needle
    {
        Needle(QByteArray bytes, QByteArray exact);
        QByteArray bytes;  // as written
        QByteArray folded; // letters upper-cased, to find places to compare
        QByteArray exact;  // per byte: compared as written, else without case
        qsizetype first = 0;
        qsizetype second = 0;
    };
    bool foundInUtf8(QByteArrayView text) const;

    Needle m_utf8;
    std::vector<Needle> m_sjis; // one per way of writing the word; none when it cannot be
    bool m_sjisDecoded = false; // too many ways (or a replacement character): decode pages
    bool m_holdsReplacement = false;
};

// Title order of the listing: ASCII letters without case, everything else by its
// Shift_JIS bytes.
QByteArray titleSortKey(QStringView title);

} // namespace norvix::search
