// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace norvix::search {

// Which of many words occur in a text, found in one pass over the text (Aho-Corasick).
// Heading linking checks thousands of titles against one page; a word that does not occur
// cannot change it.
class WordFinder final
{
public:
    explicit WordFinder(const QStringList &words);

    // One flag per word given, true when the word occurs in text (empty words never).
    std::vector<bool> occurring(QStringView text) const;

    // For each word given, where each of its occurrences in text starts, in text order,
    // overlapping ones included. A word given again after an equal one gets no places.
    std::vector<std::vector<qsizetype>> occurrences(QStringView text) const;

private:
    struct Node
    {
        int fail = 0;
        int output = 0; // the nearest terminal node on the failure chain, 0 for none
        int depth = 0;
        int word = -1;      // the first word ending here, -1 when none does
        int childBegin = 0; // the children are the nodes [childBegin, childEnd), in the
        int childEnd = 0;   // order of their characters
        bool terminal = false;
    };
    int next(int node, char16_t c) const;
    int step(int state, char16_t c) const;

    // Breadth first: a node's children lie side by side, and each node comes after its
    // parent.
    std::vector<Node> m_nodes;
    std::vector<char16_t> m_chars; // the character leading to each node
    // The root's children by character: most steps of a search and of the failure chains
    // end there.
    std::vector<int> m_rootChildren;
    std::vector<int> m_wordNode; // terminal node of each word, -1 for an empty word
};

} // namespace norvix::search
