#include "search/wordfinder.h"

namespace norvix::search {

namespace {
constexpr quint64 kFree = ~quint64(0);

quint64 edgeKey(int node, char16_t c)
{
    return (quint64(quint32(node)) << 16) | c;
}
} // namespace

int WordFinder::next(int node, char16_t c) const
{
    const quint64 key = edgeKey(node, c);
    const size_t mask = m_edgeKeys.size() - 1;
    for (size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> m_edgeShift);; i = (i + 1) & mask) {
        if (m_edgeKeys[i] == key)
            return m_edgeTargets[i];
        if (m_edgeKeys[i] == kFree)
            return -1;
    }
}

void WordFinder::addEdge(int node, char16_t c, int child)
{
    const quint64 key = edgeKey(node, c);
    const size_t mask = m_edgeKeys.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> m_edgeShift);
    while (m_edgeKeys[i] != kFree)
        i = (i + 1) & mask;
    m_edgeKeys[i] = key;
    m_edgeTargets[i] = child;
    Node &added = m_nodes[size_t(child)];
    added.c = c;
    added.depth = m_nodes[size_t(node)].depth + 1;
    added.nextSibling = m_nodes[size_t(node)].firstChild;
    m_nodes[size_t(node)].firstChild = child;
}

WordFinder::WordFinder(const QStringList &words)
{
    // At most one edge per character of the words; the table stays at most half full.
    qsizetype characters = 0;
    for (const QString &word : words)
        characters += word.size();
    int bits = 4;
    while ((qsizetype(1) << bits) < 2 * characters)
        ++bits;
    m_edgeShift = 64 - bits;
    m_edgeKeys.assign(size_t(1) << bits, kFree);
    m_edgeTargets.assign(size_t(1) << bits, -1);
    m_nodes.reserve(size_t(characters) + 1);
    m_nodes.emplace_back();
    m_wordNode.reserve(size_t(words.size()));
    for (const QString &word : words) {
        if (word.isEmpty()) {
            m_wordNode.push_back(-1);
            continue;
        }
        int node = 0;
        for (QChar ch : word) {
            const char16_t c = ch.unicode();
            int child = next(node, c);
            if (child < 0) {
                child = int(m_nodes.size());
                m_nodes.emplace_back();
                addEdge(node, c, child);
            }
            node = child;
        }
        m_nodes[size_t(node)].terminal = true;
        if (m_nodes[size_t(node)].word < 0)
            m_nodes[size_t(node)].word = int(m_wordNode.size());
        m_wordNode.push_back(node);
    }
    // Failure links, breadth first (the nodes' own array is the queue): the longest proper
    // suffix that is also a prefix.
    std::vector<int> queue;
    queue.reserve(m_nodes.size());
    for (int child = m_nodes[0].firstChild; child >= 0; child = m_nodes[size_t(child)].nextSibling)
        queue.push_back(child);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        for (int child = m_nodes[size_t(node)].firstChild; child >= 0;
             child = m_nodes[size_t(child)].nextSibling) {
            const char16_t c = m_nodes[size_t(child)].c;
            int f = m_nodes[size_t(node)].fail;
            int target;
            while ((target = next(f, c)) < 0 && f != 0)
                f = m_nodes[size_t(f)].fail;
            const int fail = target >= 0 && target != child ? target : 0;
            m_nodes[size_t(child)].fail = fail;
            m_nodes[size_t(child)].output =
                m_nodes[size_t(fail)].terminal ? fail : m_nodes[size_t(fail)].output;
            queue.push_back(child);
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
