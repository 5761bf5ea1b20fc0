#include "core/search/first_appearance.h"

#include <utility>

namespace koten {

namespace {

constexpr std::size_t kClosed = static_cast<std::size_t>(-1);

class CWalk {
public:
    CWalk(const std::vector<QueryPosition>& positions, IKeywordVisitor& visitor)
        : m_Positions(positions), m_Visitor(visitor), m_Form(positions.size(), 0),
          m_SeparatorLater(positions.size() + 1, 0) {
        for (std::size_t i = positions.size(); i-- > 0;)
            m_SeparatorLater[i] = positions[i].CanSeparate() || m_SeparatorLater[i + 1];
    }

    void Run() {
        const bool waiting = m_SeparatorLater[0] != 0;
        const std::size_t open = m_Positions.empty() ? kClosed : 0;
        if (open != kClosed && !waiting && !m_Visitor.MayHit(0, 0, m_Form)) return;
        Node(0, waiting, open, 0);
    }

private:
    // Forms beginning with m_Form[0, d). waiting: all picks so far are 0 and
    // a keyword may still start later. open: start of the keyword whose picks
    // are being chosen, or kClosed. m_Ended[from, end): keywords that ended,
    // so that only 0 may follow.
    void Node(std::size_t d, bool waiting, std::size_t open, std::size_t from) {
        const std::size_t n = m_Positions.size();
        if (d < n && !waiting && open == kClosed) {
            for (std::size_t i = d; i < n; ++i) m_Form[i] = 0;
            d = n;
        }
        if (d == n) {
            for (std::size_t e = from; e < m_Ended.size(); ++e) {
                const std::pair<std::size_t, std::size_t> kw = m_Ended[e];
                m_Visitor.Keyword(kw.first, kw.second, m_Form);
            }
            if (open != kClosed) m_Visitor.Keyword(open, n, m_Form);
            return;
        }
        const QueryPosition& p = m_Positions[d];
        for (std::size_t k = 0; k < p.m_Forms.size(); ++k) {
            m_Form[d] = k;
            const bool separator = p.m_Kinds[k] == FormKind::kSeparator;
            const bool first = k == p.m_nFirstSeparator;
            const std::size_t childFrom = k == 0 ? from : m_Ended.size();
            bool pushed = false;
            std::size_t childOpen = kClosed;
            if (open != kClosed) {
                if (!separator) {
                    childOpen = open;
                } else if (first && d > open) {
                    m_Ended.emplace_back(open, d);
                    pushed = true;
                }
            }
            if (waiting && first && d + 1 < n) childOpen = d + 1;
            const bool childWaiting = waiting && k == 0 && m_SeparatorLater[d + 1];
            const bool others = childWaiting || childFrom < m_Ended.size();
            // Where the open keyword is alone, every form below is its first
            // appearance and nothing else: the visitor may skip them together.
            if (childOpen != kClosed && !others && !m_Visitor.MayHit(childOpen, d + 1, m_Form)) childOpen = kClosed;
            if (childOpen != kClosed || others) Node(d + 1, childWaiting, childOpen, childFrom);
            if (pushed) m_Ended.pop_back();
        }
    }

    const std::vector<QueryPosition>& m_Positions;
    IKeywordVisitor& m_Visitor;
    std::vector<std::size_t> m_Form;
    std::vector<char> m_SeparatorLater;  // some position from here on can be a separator
    std::vector<std::pair<std::size_t, std::size_t>> m_Ended;
};

}  // namespace

void WalkFirstAppearances(const std::vector<QueryPosition>& positions, IKeywordVisitor& visitor) {
    CWalk(positions, visitor).Run();
}

}  // namespace koten
