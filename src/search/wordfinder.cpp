#include "search/wordfinder.h"

#include <deque>

namespace norvix::search {

namespace {
quint64 edgeKey(int node, char16_t c)
{
    return (quint64(quint32(node)) << 16) | c;
}
} // namespace

int WordFinder::next(int node, char16_t c) const
{
    return m_edges.value(edgeKey(node, c), -1);
}

WordFinder::WordFinder(const QStringList &words)
{
    m_nodes.emplace_back();
    m_nodes.reserve(size_t(words.size()) * 4);
    m_edges.reserve(words.size() * 4);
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
                m_nodes[size_t(node)].children.emplace_back(c, child);
                m_edges.insert(edgeKey(node, c), child);
            }
            node = child;
        }
        m_nodes[size_t(node)].terminal = true;
        m_wordNode.push_back(node);
    }
    // Failure links, breadth first: the longest proper suffix that is also a prefix.
    std::deque<int> queue;
    for (const auto &[c, child] : m_nodes[0].children) {
        m_nodes[size_t(child)].fail = 0;
        queue.push_back(child);
    }
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const auto &[c, child] : m_nodes[size_t(node)].children) {
            int f = m_nodes[size_t(node)].fail;
            int target;
            while ((target = next(f, c)) < 0 && f != 0)
                f = m_nodes[size_t(f)].fail;
            m_nodes[size_t(child)].fail = target >= 0 && target != child ? target : 0;
            queue.push_back(child);
        }
    }
}

std::vector<bool> WordFinder::occurring(QStringView text) const
{
    std::vector<bool> seen(m_nodes.size(), false);
    int state = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        int target;
        while ((target = next(state, c)) < 0 && state != 0)
            state = m_nodes[size_t(state)].fail;
        state = target < 0 ? 0 : target;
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
