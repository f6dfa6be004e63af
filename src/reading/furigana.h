// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace norvix::reading {

class Readings;

// A run of text as shown with furigana: reading empty for plain text, else the reading
// written over text.
struct RubyPiece
{
    QString text;
    QString reading;
    bool operator==(const RubyPiece &) const = default;
};

// text cut into plain runs and words with their readings over the kanji a pupil at
// gradeSetting (see grade::) has not learned. Kana before and after the kanji stay
// plain ("食べる" → 食[た] + "べる"). Without readings the text stays as it is.
QList<RubyPiece> rubyPieces(const QString &text, const Readings &readings, int gradeSetting);

} // namespace norvix::reading
