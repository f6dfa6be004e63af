// SPDX-License-Identifier: GPL-3.0-or-later
#include "sentences.h"

#include "readings.h"

using namespace Qt::StringLiterals;

namespace norvix::reading {

namespace {

// Cuts a block of page text into sentences and turns a sentence into parts for a Japanese or an
// English voice. sentenceSpans looks for end marks, takes in the closing marks behind them and
// keeps trimmed spans as offsets into the block. spokenParts groups characters into runs by
// script, then replaces Japanese words by their pronunciation from Readings. Stretches without a
// letter or digit are dropped in both.
bool endsSentence(QStringView block, qsizetype i)
{
    const QChar c = block.at(i);
    if (u"。！？!?｡"_s.contains(c)) // notr: sentence end marks
        return true;
    // A full stop ends a sentence before white space, not in "3.14" or "www.example".
    if (c == u'.' || c == u'．')
        return i + 1 == block.size() || block.at(i + 1).isSpace();
    return false;
}

bool closesSentence(QChar c)
{
    return u"」』）)】〕〉》\"'”’。！？!?｡"_s.contains(c); // notr: closing marks
}

bool hasWordCharacter(QStringView text)
{
    for (QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

void appendTrimmed(QList<TextSpan> &spans, QStringView block, qsizetype start, qsizetype end)
{
    while (start < end && block.at(start).isSpace())
        ++start;
    while (end > start && block.at(end - 1).isSpace())
        --end;
    // The offsets still count from the start of block, so a caller can cut or mark the text with
    // them directly.
    if (hasWordCharacter(block.mid(start, end - start)))
        spans.append({start, end});
}

enum class Script { Neutral, Japanese, Latin };

Script scriptOf(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xFF21 && u <= 0xFF3A) ||
        (u >= 0xFF41 && u <= 0xFF5A))
        return Script::Latin;
    // Characters beyond the BMP, such as rarer kanji, arrive as two surrogates; counting both as
    // Japanese keeps a pair in one run.
    if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
        (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF66 && u <= 0xFF9F) || u == 0x3005 ||
        c.isSurrogate())
        return Script::Japanese;
    return Script::Neutral;
}

QString pronounced(const QString &text, const Readings &readings)
{
    QString out;
    qsizetype done = 0;
    for (const Word &word : readings.words(text)) {
        // Copies what lies between two words, such as the white space MeCab skips; without it that
        // text would be lost.
        out += QStringView(text).mid(done, word.position - done);
        out += word.pronunciation.isEmpty() || word.pronunciation == u"*"_s ? word.surface
                                                                            : word.pronunciation;
        done = word.position + word.surface.size();
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace

QList<TextSpan> sentenceSpans(QStringView block)
{
    QList<TextSpan> spans;
    qsizetype start = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (!endsSentence(block, i))
            continue;
        qsizetype end = i + 1;
        // In "「はい。」と言う。" the mark at 3 is followed by 」, so the first span is 0 to 5 and the
        // second 5 to 9. Doubled marks such as "！？" also stay with their sentence.
        while (end < block.size() && closesSentence(block.at(end)))
            ++end;
        appendTrimmed(spans, block, start, end);
        start = end;
        // The loop's own increment then lands on end, the first character not yet used.
        i = end - 1;
    }
    // Text after the last end mark, such as a heading without one, still counts as a sentence.
    appendTrimmed(spans, block, start, block.size());
    return spans;
}

QList<SpokenPart> spokenParts(const QString &sentence, const Readings &readings)
{
    // Runs by script; neutral characters (digits, signs, spaces) stay with the run they
    // are in, and open the first one.
    struct Run
    {
        Script script;
        QString text;
    };
    QList<Run> runs;
    for (QChar c : sentence) {
        const Script script = scriptOf(c);
        if (runs.isEmpty())
            runs.append({script, {}});
        else if (script != Script::Neutral && script != runs.last().script) {
            // A run opened by neutral characters takes the first real script that follows:
            // "3月のABC" becomes "3月の" in Japanese and "ABC" in Latin.
            if (runs.last().script == Script::Neutral)
                runs.last().script = script;
            else
                runs.append({script, {}});
        }
        runs.last().text += c;
    }
    QList<SpokenPart> parts;
    for (const Run &run : runs) {
        if (!hasWordCharacter(run.text))
            continue;
        // Normalizing turns full-width "ＡＢＣ" into plain "ABC" for the English voice. A run that
        // stayed neutral, such as "2024" alone, goes to the Japanese one.
        if (run.script == Script::Latin)
            parts.append({SpokenPart::Language::English,
                          run.text.normalized(QString::NormalizationForm_KC).trimmed()});
        else
            parts.append(
                {SpokenPart::Language::Japanese, pronounced(run.text, readings).trimmed()});
    }
    return parts;
}

} // namespace norvix::reading
