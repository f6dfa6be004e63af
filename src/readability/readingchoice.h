// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace norvix::readability {

// The colours a page and the program's windows are shown in.
enum class Scheme {
    PageOwn,      // the page's own colours
    WhiteOnBlack, // 白黒反転
    BlackOnCream, // 黄色背景
    Blue,         // 青背景
};

// Furigana grades: 1–6 the end of that school year, 7 中学 (every kanji of the primary grades
// known), 0 readings over every kanji.
inline constexpr int kLowerSecondaryGrade = 7;
inline constexpr int kEveryKanji = 0;

// What one learner chose to read the pages by.
struct Choice
{
    Scheme scheme = Scheme::PageOwn;
    int textPercent = 100;      // text only; the page zoom stays apart
    int lineSpacingPercent = 0; // 0: the page's own
    QString fontFamily;         // empty: the page's own
    bool furigana = false;
    int furiganaGrade = 1; // 1–6 or kLowerSecondaryGrade
    int readAloudSpeedPercent = 100;

    bool operator==(const Choice &) const = default;
    bool isPlain() const { return *this == Choice{}; }
};

// The steps offered, the first being the page's own.
const QList<int> &textSteps();
const QList<int> &lineSpacingSteps();
// Speeds of reading aloud, percent of the voice's normal rate.
inline constexpr int kSlowestSpeed = 50;
inline constexpr int kFastestSpeed = 200;

// Japanese fonts offered besides the page's own, in this order, where installed: the
// universal-design ones first because they are made for reading at school.
struct FontOffer
{
    QString family;
    bool universalDesign = false;
    bool serif = false;
};
QList<FontOffer> fontOffers(const QStringList &installedFamilies);

// The choice as one line of text for a settings file, and back. Unknown or damaged parts
// fall back to the plain choice's values one by one.
QString toText(const Choice &choice);
Choice fromText(const QString &text);

} // namespace norvix::readability
