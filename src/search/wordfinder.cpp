// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/wordfinder.h"

#include <algorithm>

namespace norvix::search {

int WordFinder::next(int node, char16_t c) const
{
    if (node == 0)
        return m_rootChildren[c];
    const Node &n = m_nodes[size_t(node)];
    const char16_t *const begin = m_chars.data() + n.childBegin;
    const char16_t *const end = m_chars.data() + n.childEnd;
    const char16_t *const at = std::lower_bound(begin, end, c);
    return at != end && *at == c ? int(at - m_chars.data()) : -1;
}

WordFinder::WordFinder(const QStringList &words)
{
    qsizetype characters = 0;
    for (const QString &word : words)
        characters += word.size();
    m_nodes.reserve(size_t(characters) + 1);
    m_chars.reserve(size_t(characters) + 1);
    m_nodes.emplace_back();
    m_chars.push_back(0);
    m_rootChildren.assign(0x10000, -1);
    m_wordNode.assign(size_t(words.size()), -1);

    // The words' characters side by side: read level by level, they stay in the cache.
    std::vector<char16_t> text;
    text.reserve(size_t(characters));
    std::vector<int> starts;
    starts.reserve(size_t(words.size()) + 1);
    std::vector<int> order;
    order.reserve(size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        starts.push_back(int(text.size()));
        text.insert(text.end(), word.utf16(), word.utf16() + word.size());
        if (!word.isEmpty())
            order.push_back(int(i));
    }
    starts.push_back(int(text.size()));
    struct Range
    {
        int lo;
        int hi;
    };
    // The trie is built level by level: each node owns the range of words (in order)
    // that share its prefix, sorted there by their next character; the words ending at
    // the node sort first, each group of the rest becomes a child.
    std::vector<Range> ranges; // by node
    ranges.reserve(size_t(characters) + 1);
    ranges.push_back({0, int(order.size())});
    std::vector<std::pair<int, int>> keyed; // (next character or -1 at the end, word)
    for (size_t node = 0; node < ranges.size(); ++node) {
        const auto [lo, hi] = ranges[node];
        const int depth = m_nodes[node].depth;
        keyed.clear();
        for (int i = lo; i < hi; ++i) {
            const int word = order[size_t(i)];
            const int at = starts[size_t(word)] + depth;
            keyed.emplace_back(at == starts[size_t(word) + 1] ? -1 : int(text[size_t(at)]), word);
        }
        // Equal words keep their order: the first of them is the one found.
        if (keyed.size() > 1)
            std::sort(keyed.begin(), keyed.end());
        int i = 0;
        for (; i < int(keyed.size()) && keyed[size_t(i)].first < 0; ++i) {
            Node &here = m_nodes[node];
            here.terminal = true;
            if (here.word < 0)
                here.word = keyed[size_t(i)].second;
            m_wordNode[size_t(keyed[size_t(i)].second)] = int(node);
        }
        m_nodes[node].childBegin = int(m_nodes.size());
        while (i < int(keyed.size())) {
            const int c = keyed[size_t(i)].first;
            int j = i;
            for (; j < int(keyed.size()) && keyed[size_t(j)].first == c; ++j)
                order[size_t(lo + j)] = keyed[size_t(j)].second;
            const int child = int(m_nodes.size());
            m_nodes.emplace_back().depth = depth + 1;
            m_chars.push_back(char16_t(c));
            if (node == 0)
                m_rootChildren[size_t(c)] = child;
            ranges.push_back({lo + i, lo + j});
            i = j;
        }
        m_nodes[node].childEnd = int(m_nodes.size());
    }

    // Failure links, breadth first (the order the nodes are in): the longest proper
    // suffix that is also a prefix.
    for (size_t node = 0; node < m_nodes.size(); ++node) {
        const int begin = m_nodes[node].childBegin;
        const int end = m_nodes[node].childEnd;
        for (int child = begin; child < end; ++child) {
            const char16_t c = m_chars[size_t(child)];
            int fail = 0;
            if (node != 0) {
                int f = m_nodes[node].fail;
                int target;
                while ((target = next(f, c)) < 0 && f != 0)
                    f = m_nodes[size_t(f)].fail;
                fail = target >= 0 ? target : 0;
            }
            Node &added = m_nodes[size_t(child)];
            added.fail = fail;
            added.output = m_nodes[size_t(fail)].terminal ? fail : m_nodes[size_t(fail)].output;
        }
    }
}

int WordFinder::step(int state, char16_t c) const
{
    int target;
    while ((target = next(state, c)) < 0 && state != 0)
        state = m_nodes[size_t(state)].fail;
    return target < 0 ? 0 : target;
}

std::vector<std::vector<qsizetype>> WordFinder::occurrences(QStringView text) const
{
    std::vector<std::vector<qsizetype>> places(m_wordNode.size());
    int state = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        state = step(state, text[i].unicode());
        const Node &here = m_nodes[size_t(state)];
        for (int s = here.terminal ? state : here.output; s != 0; s = m_nodes[size_t(s)].output) {
            const Node &found = m_nodes[size_t(s)];
            places[size_t(found.word)].push_back(i + 1 - found.depth);
        }
    }
    return places;
}

std::vector<bool> WordFinder::occurring(QStringView text) const
{
    std::vector<bool> seen(m_nodes.size(), false);
    int state = 0;
    for (QChar ch : text) {
        state = step(state, ch.unicode());
        // Every suffix state is reached through the failure chain; a chain already seen
        // was walked to its end before.
        for (int s = state; s != 0 && !seen[size_t(s)]; s = m_nodes[size_t(s)].fail)
            seen[size_t(s)] = true;
    }
    std::vector<bool> found(m_wordNode.size(), false);
    for (size_t i = 0; i < m_wordNode.size(); ++i)
        found[i] = m_wordNode[i] >= 0 && seen[size_t(m_wordNode[i])];
    return found;
}

} // namespace norvix::search
