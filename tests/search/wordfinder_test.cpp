// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/wordfinder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;
using norvix::search::WordFinder;

namespace {

// Where each word occurs, found one place at a time; a word equal to an earlier one gets
// no places.
std::vector<std::vector<qsizetype>> placesOneByOne(const QStringList &words, const QString &text)
{
    std::vector<std::vector<qsizetype>> places(size_t(words.size()));
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString &word = words.at(w);
        if (word.isEmpty() || words.indexOf(word) < w)
            continue;
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
            places[size_t(w)].push_back(at);
    }
    return places;
}

} // namespace

// Random words over small alphabets share prefixes and suffixes, so the failure chains get
// long; the alphabets mix ASCII, kana, kanji and a surrogate pair.
TEST(WordFinder, FindsWhatASearchForEachWordFinds)
{
    const QStringList alphabets = {u"ab"_s, u"abc"_s, u"あいう漢"_s, u"aあ\U0001F600"_s};
    std::mt19937 random(20261221);
    for (const QString &alphabet : alphabets) {
        for (int round = 0; round < 40; ++round) {
            const auto randomText = [&](int length) {
                QString s;
                for (int i = 0; i < length; ++i)
                    s += alphabet.at(qsizetype(random() % alphabet.size()));
                return s;
            };
            QStringList words;
            const int count = 1 + int(random() % 30);
            for (int i = 0; i < count; ++i)
                words << randomText(int(random() % 6));
            if (round % 4 == 0 && !words.isEmpty())
                words << words.first(); // the same word twice
            const QString text = randomText(int(random() % 200));
            const WordFinder finder(words);
            EXPECT_EQ(finder.occurrences(text), placesOneByOne(words, text))
                << qPrintable(words.join(u',')) << " in " << qPrintable(text);
            const std::vector<bool> occurring = finder.occurring(text);
            for (qsizetype w = 0; w < words.size(); ++w)
                EXPECT_EQ(occurring[size_t(w)],
                          !words.at(w).isEmpty() && text.contains(words.at(w)))
                    << qPrintable(words.at(w)) << " in " << qPrintable(text);
        }
    }
}

TEST(WordFinder, NoWordsAndEmptyText)
{
    EXPECT_TRUE(WordFinder({}).occurrences(u"abc"_s).empty());
    const WordFinder finder({u""_s, u"a"_s});
    EXPECT_EQ(finder.occurrences(QString()), (std::vector<std::vector<qsizetype>>{{}, {}}));
    EXPECT_EQ(finder.occurring(u"a"_s), (std::vector<bool>{false, true}));
}
