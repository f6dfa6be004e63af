// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace norvix::reading {

class Readings;

// Where a sentence lies in a block of text: [start, end).
struct TextSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const TextSpan &) const = default;
};

// The sentences of a block of page text (one paragraph, heading, cell…): each ends
// after "。！？" (full or half width), after "." before white space, with the closing
// brackets and quotes after them; white space around is left out, and runs without a
// letter or digit are no sentences.
QList<TextSpan> sentenceSpans(QStringView block);

// A run of a sentence in one language, as a voice reads it.
struct SpokenPart
{
    enum class Language { Japanese, English };
    Language language = Language::Japanese;
    QString text; // Japanese: kana as pronounced where the dictionary knows the words
    bool operator==(const SpokenPart &) const = default;
};

// sentence cut into Japanese and English runs. Japanese runs are given as pronounced
// ("私は" → "わたしわ"), so a voice that reads only kana reads them right; digits and
// signs go with the run around them.
QList<SpokenPart> spokenParts(const QString &sentence, const Readings &readings);

} // namespace norvix::reading
