#include "core/search/earlier_spelling.h"
#include "core/common/utf.h"

#include <cstdint>
#include <string>

namespace koten {

namespace {


int Compare(std::size_t x, std::size_t y) { return x < y ? -1 : (x > y ? 1 : 0); }

// Bits of a spelling state: the picks so far equal the form's, or make an
// earlier form already.
constexpr std::uint8_t kSame = 1;
constexpr std::uint8_t kEarlier = 2;

}  // namespace

CEarlierSpelling::CEarlierSpelling(const std::vector<QueryPosition>& positions) : m_Positions(positions) {
    const std::size_t n = positions.size();
    for (std::size_t a = 0; a < n; ++a) {
        if (a > 0 && !positions[a - 1].CanSeparate()) continue;
        for (std::size_t b = a + 1; b <= n && positions[b - 1].m_bJoins; ++b)
            if (b == n || positions[b].CanSeparate()) m_Spans.emplace_back(a, b);
    }
}

bool CEarlierSpelling::SpelledBefore(const std::vector<std::size_t>& form, std::size_t a, std::size_t b) const {
    const std::size_t n = m_Positions.size();
    std::u16string t;
    for (std::size_t j = a; j < b; ++j) t += m_Positions[j].m_Forms[form[j]];
    // Marker bytes are equal exactly when the texts are equal after dropping
    // a final high surrogate, which the conversion drops.
    if (!t.empty() && IsHighSurrogate(t.back())) t.pop_back();
    const bool exact = t.empty() || !IsHighSurrogate(t.back());
    std::size_t firstNonZero = n, lastNonZero = n;
    for (std::size_t j = 0; j < n; ++j)
        if (form[j] != 0) {
            if (firstNonZero == n) firstNonZero = j;
            lastNonZero = j;
        }

    std::vector<std::uint8_t> cur, next;
    for (const auto& [a2, b2] : m_Spans) {
        // The other keyword's first form is 0 before a2 - 1 and the first
        // separator form at a2 - 1: compare that stretch first.
        int order = 0;
        if (a2 > 0) order = firstNonZero < a2 - 1 ? -1 : Compare(m_Positions[a2 - 1].m_nFirstSeparator, form[a2 - 1]);
        if (order > 0) continue;
        cur.assign(t.size() + 1, 0);
        cur[0] = order < 0 ? kEarlier : kSame;
        std::uint8_t longer = 0;  // spelled with one more high surrogate at the end
        bool alive = true;
        for (std::size_t j = a2; j < b2 && alive; ++j) {
            const QueryPosition& p = m_Positions[j];
            next.assign(t.size() + 1, 0);
            alive = false;
            for (std::size_t o = 0; o <= t.size(); ++o) {
                if (!cur[o]) continue;
                for (std::size_t k = 0; k < p.m_Forms.size(); ++k) {
                    if (p.m_Kinds[k] == FormKind::kSeparator) continue;
                    std::uint8_t state = cur[o] & kEarlier;
                    if (cur[o] & kSame) state |= k < form[j] ? kEarlier : (k == form[j] ? kSame : 0);
                    if (!state) continue;
                    const std::u16string& s = p.m_Forms[k];
                    if (o + s.size() <= t.size() && t.compare(o, s.size(), s) == 0) {
                        next[o + s.size()] |= state;
                        alive = true;
                    } else if (j + 1 == b2 && s.size() == t.size() - o + 1 && IsHighSurrogate(s.back()) &&
                               t.compare(o, t.size() - o, s, 0, t.size() - o) == 0) {
                        longer |= state;
                    }
                }
            }
            cur.swap(next);
        }
        const std::uint8_t done = longer | (alive && exact ? cur[t.size()] : 0);
        if (done & kEarlier) return true;
        if (done & kSame) {
            // Same picks: the first separator form at b2 and 0 after it.
            int after = b2 < n ? Compare(m_Positions[b2].m_nFirstSeparator, form[b2]) : 0;
            if (after == 0 && lastNonZero != n && lastNonZero > b2) after = -1;
            if (after < 0 || (after == 0 && a2 < a)) return true;
        }
    }
    return false;
}

}  // namespace koten
