#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <QHash>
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

private:
    struct Node
    {
        int fail = 0;
        bool terminal = false;
        std::vector<std::pair<char16_t, int>> children;
    };
    int next(int node, char16_t c) const;

    std::vector<Node> m_nodes;
    QHash<quint64, int> m_edges;
    std::vector<int> m_wordNode; // terminal node of each word, -1 for an empty word
};

} // namespace norvix::search
