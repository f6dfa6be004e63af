// SPDX-License-Identifier: GPL-3.0-or-later
#include "kanjigrades.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace norvix::reading {

namespace {

// Tells which kanji a pupil has yet to learn, using a table of kanji by school year from the
// program's resources. The table is parsed into one static hash on first use; schoolYearOf looks
// characters up in it, and allKanjiLearned compares the result with the pupil's grade. A missing
// table ends the program.
const QHash<char32_t, int> &yearTable()
{
    static const QHash<char32_t, int> table = [] {
        QHash<char32_t, int> years;
        QFile file(u":/reading/kanjigrades.txt"_s);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The kanji-by-year table is missing from the program's resources");
        const QString text = QString::fromUtf8(file.readAll());
        for (QStringView line : QStringView(text).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // A line holds the year digit, one separator and then the kanji, which therefore start
            // at index 2.
            const int year = line.at(0).digitValue();
            for (char32_t c : line.mid(2).toUcs4())
                years.insert(c, year);
        }
        return years;
    }();
    return table;
}

} // namespace

bool isKanji(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FA1F) || c == U'々';
}

int schoolYearOf(char32_t c)
{
    return yearTable().value(c, 0);
}

bool containsKanji(QStringView text)
{
    for (char32_t c : text.toUcs4())
        if (isKanji(c))
            return true;
    return false;
}

bool allKanjiLearned(QStringView word, int gradeSetting)
{
    if (gradeSetting == grade::EveryKanji)
        return !containsKanji(word);
    // MiddleSchool (7) is cut to year 6. A year 4 kanji fails at grade 3 and passes at 7; one with
    // year 0 fails at both.
    const int lastYear = gradeSetting >= grade::MiddleSchool ? 6 : gradeSetting;
    for (char32_t c : word.toUcs4()) {
        if (!isKanji(c) || c == U'々')
            continue;
        const int year = schoolYearOf(c);
        if (year == 0 || year > lastYear)
            return false;
    }
    return true;
}

} // namespace norvix::reading
