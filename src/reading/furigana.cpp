// SPDX-License-Identifier: GPL-3.0-or-later
#include "furigana.h"

#include "kanjigrades.h"
#include "readings.h"

namespace norvix::reading {

namespace {

// Splits a text into pieces for ruby display, where an empty reading marks plain text. rubyPieces
// walks through the words that Readings finds, appendWord trims the kana a word shares with its
// reading, and appendPlain joins neighbouring plain text into one piece.
void appendPlain(QList<RubyPiece> &pieces, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && pieces.last().reading.isEmpty())
        pieces.last().text += text;
    else
        pieces.append({text.toString(), {}});
}

// Compared as hiragana, so a katakana letter matches its hiragana. A kanji in the word never
// counts as shared.
bool sameKana(QChar a, QChar b)
{
    return !isKanji(a.unicode()) && toHiragana(QString(a)) == toHiragana(QString(b));
}

// A word with its reading, kana the word and its reading share at either end kept out
// of the ruby.
void appendWord(QList<RubyPiece> &pieces, const QString &surface, const QString &reading)
{
    qsizetype head = 0;
    while (head < surface.size() && head < reading.size() &&
           sameKana(surface.at(head), reading.at(head)))
        ++head;
    // Counts only what head left over, so no character is taken twice. 食べる with たべる gives head 0
    // and tail 2, leaving 食 under た.
    qsizetype tail = 0;
    while (tail < surface.size() - head && tail < reading.size() - head &&
           sameKana(surface.at(surface.size() - 1 - tail), reading.at(reading.size() - 1 - tail)))
        ++tail;
    const QStringView base = QStringView(surface).mid(head, surface.size() - head - tail);
    const QStringView over = QStringView(reading).mid(head, reading.size() - head - tail);
    // With nothing left to put a reading on or over, the whole word goes in as plain text.
    if (base.isEmpty() || over.isEmpty() || !containsKanji(base)) {
        appendPlain(pieces, surface);
        return;
    }
    appendPlain(pieces, QStringView(surface).left(head));
    pieces.append({base.toString(), over.toString()});
    appendPlain(pieces, QStringView(surface).right(tail));
}

} // namespace

QList<RubyPiece> rubyPieces(const QString &text, const Readings &readings, int gradeSetting)
{
    QList<RubyPiece> pieces;
    qsizetype done = 0;
    // Words must come in text order without overlapping, since done only moves forward.
    for (const Word &word : readings.words(text)) {
        // A skipped word leaves done where it is, so the next plain stretch takes it in.
        if (!containsKanji(word.surface) || allKanjiLearned(word.surface, gradeSetting) ||
            word.reading.isEmpty())
            continue;
        appendPlain(pieces, QStringView(text).mid(done, word.position - done));
        appendWord(pieces, word.surface, word.reading);
        done = word.position + word.surface.size();
    }
    appendPlain(pieces, QStringView(text).mid(done));
    return pieces;
}

} // namespace norvix::reading
