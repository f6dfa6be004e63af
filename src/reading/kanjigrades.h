// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace norvix::reading {

// Whom the furigana are for: the kanji a pupil has learned get none.
// 1–6: the end of that elementary school year; MiddleSchool: every elementary kanji
// learned; EveryKanji: readings over all kanji.
namespace grade {
constexpr int EveryKanji = 0;
constexpr int MiddleSchool = 7;
} // namespace grade

bool isKanji(char32_t c);
// The elementary school year (1–6) that teaches c, 0 for a kanji taught later or a
// character that is none.
int schoolYearOf(char32_t c);
// Whether a pupil at gradeSetting has learned every kanji of word ("々" repeats the kanji
// before it and counts as learned with it).
bool allKanjiLearned(QStringView word, int gradeSetting);
bool containsKanji(QStringView text);

} // namespace norvix::reading
