/*
 * Finds matching stretches of two key sequences by filling a banded score table, tracing one path
 * back from its best cell and cutting that path down. CScoreBand holds the scores of one window,
 * DiagonalOf supplies the starting score of a path, and Trim picks the part worth keeping.
 * AlignInWindow runs them over a stack of windows, where each cut stretch splits its window into
 * the columns before and after it. Rows must be filled top down and left to right, because a cell
 * is built from its upper, left and diagonal neighbours, and the trace reads the same cells again.
 */
#include "core/search/alignment.h"

#include <algorithm>

namespace koten {

namespace {

// Stored scores are floored at 0, so this value can never be mistaken for one.
constexpr std::int32_t kNone = INT_MIN / 4;  // a cell outside the window or its band

// The window's scores, one row per key of a, kept in the band of diagonals.
class CScoreBand {
public:
    // Narrows the band to diagonals the window can reach, from its bottom left to its top right
    // corner. With 3 rows and 5 columns, both from 0, that is -2 to 4, a width of 7. A band that
    // misses the window gets width 0 and no cells.
    CScoreBand(const AlignWindow& w) : m_W(w) {
        m_nLow = std::max(w.dLow, w.bFrom - (w.aTo - 1));
        m_nHigh = std::min(w.dHigh, (w.bTo - 1) - w.aFrom);
        m_nWidth = m_nHigh >= m_nLow ? m_nHigh - m_nLow + 1 : 0;
        m_Cells.assign(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(std::max(0, w.aTo - w.aFrom)),
                       kNone);
    }
    bool Empty() const { return m_nWidth == 0; }
    bool Inside(std::int32_t i, std::int32_t j) const {
        return i >= m_W.aFrom && i < m_W.aTo && j >= m_W.bFrom && j < m_W.bTo && j - i >= m_nLow && j - i <= m_nHigh;
    }
    std::int32_t Get(std::int32_t i, std::int32_t j) const { return Inside(i, j) ? m_Cells[Index(i, j)] : kNone; }
    // Unlike Get, this does no bounds check: j must lie between First(i) and Last(i).
    void Set(std::int32_t i, std::int32_t j, std::int32_t v) { m_Cells[Index(i, j)] = v; }
    std::int32_t First(std::int32_t i) const { return std::max(m_W.bFrom, i + m_nLow); }
    std::int32_t Last(std::int32_t i) const { return std::min(m_W.bTo - 1, i + m_nHigh); }

private:
    // A diagonal keeps the same slot in every row. With aFrom 0, m_nLow -2 and width 7, cell (2,
    // 3) is at 2 * 7 + 3 = 17.
    std::size_t Index(std::int32_t i, std::int32_t j) const {
        return static_cast<std::size_t>(i - m_W.aFrom) * static_cast<std::size_t>(m_nWidth) +
               static_cast<std::size_t>(j - i - m_nLow);
    }
    AlignWindow m_W;
    std::int32_t m_nLow = 0, m_nHigh = -1, m_nWidth = 0;
    std::vector<std::int32_t> m_Cells;
};

// The diagonal predecessor's score: 0 outside the window (the path starts
// here), as the local alignment's floor gives.
std::int32_t DiagonalOf(const CScoreBand& h, std::int32_t i, std::int32_t j) {
    const std::int32_t d = h.Get(i - 1, j - 1);
    return d == kNone ? 0 : d;
}

// Step 2: the longest stretch of columns that begins and ends with a shared
// key and holds at most one difference per ten columns. Returns false when
// the path shares no key.
bool Trim(const std::vector<AlignColumn>& path, const std::vector<bool>& shared, std::size_t& first,
          std::size_t& last) {
    const std::size_t n = path.size();
    std::vector<std::int64_t> sum(n + 1, 0);
    // Prefix sums with +1 per shared column and -9 per difference, so a stretch is within the
    // limit exactly when its sum is not negative: 9 shared and 1 difference give 0, 8 and 1 give
    // -1.
    for (std::size_t k = 0; k < n; ++k) sum[k + 1] = sum[k] + (shared[k] ? 1 : -9);
    std::size_t bestLength = 0;
    for (std::size_t s = 0; s < n && n - s > bestLength; ++s) {
        if (!shared[s]) continue;
        // Tries the longest end first and only lengths above bestLength, so the first hit is the
        // best for s and an equal later stretch never replaces an earlier one.
        for (std::size_t e = n - 1; e + 1 > s + bestLength; --e) {
            if (shared[e] && sum[e + 1] - sum[s] >= 0) {
                bestLength = e - s + 1;
                first = s;
                last = e;
                break;
            }
            if (e == s) break;
        }
    }
    return bestLength > 0;
}

}  // namespace

void AlignInWindow(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const AlignWindow& window,
                   std::int32_t minShared, std::vector<LocalAlignment>& out) {
    std::vector<AlignWindow> pending{window};
    // With 0, a best score of 0 would pass the score test below and the trace would start at row
    // -1.
    if (minShared < 1) minShared = 1;
    while (!pending.empty()) {
        AlignWindow w = pending.back();
        pending.pop_back();
        w.aFrom = std::max(w.aFrom, 0);
        w.bFrom = std::max(w.bFrom, 0);
        w.aTo = std::min(w.aTo, static_cast<std::int32_t>(a.size()));
        w.bTo = std::min(w.bTo, static_cast<std::int32_t>(b.size()));
        // A shared key uses up one row and one column, so a window smaller than this cannot hold
        // enough of them.
        if (w.aTo - w.aFrom < minShared || w.bTo - w.bFrom < minShared) continue;
        CScoreBand h(w);
        if (h.Empty()) continue;

        // Step 1: scores, and the best cell (first in row order).
        std::int32_t best = 0, bi = -1, bj = -1;
        for (std::int32_t i = w.aFrom; i < w.aTo; ++i) {
            const std::uint32_t ka = a[static_cast<std::size_t>(i)];
            for (std::int32_t j = h.First(i), last = h.Last(i); j <= last; ++j) {
                std::int32_t v = DiagonalOf(h, i, j) + (ka == b[static_cast<std::size_t>(j)] ? kAlignShared
                                                                                              : -kAlignDifference);
                // Either neighbour can fall outside the band even when the cell itself is inside,
                // so kNone is tested before the penalty is taken off.
                const std::int32_t up = h.Get(i - 1, j), left = h.Get(i, j - 1);
                if (up != kNone) v = std::max(v, up - kAlignDifference);
                if (left != kNone) v = std::max(v, left - kAlignDifference);
                v = std::max(v, 0);
                h.Set(i, j, v);
                if (v > best) {
                    best = v;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (3 * best < 5 * minShared) continue;

        // The path, traced back from the best cell.
        std::vector<AlignColumn> path;
        // No directions are stored: each step finds the neighbour that explains the score. For
        // keys 1 2 3 4 5 against 1 2 3 9 4 5 the scores run back 7, 5, 3, 6, 4, 2, with 9 as an
        // inserted key.
        for (std::int32_t i = bi, j = bj;;) {
            const std::int32_t v = h.Get(i, j);
            const bool same = a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(j)];
            const std::int32_t diag = DiagonalOf(h, i, j);
            if (same && v == diag + kAlignShared) {
                path.push_back({i, j});
                if (diag == 0) break;
                --i;
                --j;
            } else if (!same && diag > 0 && v == diag - kAlignDifference) {
                path.push_back({i, j});
                --i;
                --j;
            } else if (h.Get(i - 1, j) != kNone && v == h.Get(i - 1, j) - kAlignDifference) {
                path.push_back({i, -1});
                --i;
            } else if (h.Get(i, j - 1) != kNone && v == h.Get(i, j - 1) - kAlignDifference) {
                path.push_back({-1, j});
                --j;
            } else {
                break;  // cannot happen: every positive score has a predecessor
            }
        }
        std::reverse(path.begin(), path.end());

        // Step 2.
        std::vector<bool> shared(path.size());
        // Shared() only says that both sides are present, which a substitution also satisfies, so
        // the keys are compared too.
        for (std::size_t k = 0; k < path.size(); ++k)
            shared[k] = path[k].Shared() &&
                        a[static_cast<std::size_t>(path[k].a)] == b[static_cast<std::size_t>(path[k].b)];
        std::size_t first = 0, last = 0;
        if (!Trim(path, shared, first, last)) continue;
        LocalAlignment kept;
        // Both end columns of the stretch are shared keys, so none of these indices is -1.
        kept.aBegin = path[first].a;
        kept.bBegin = path[first].b;
        kept.aEnd = path[last].a + 1;
        kept.bEnd = path[last].b + 1;
        kept.columns.assign(path.begin() + static_cast<std::ptrdiff_t>(first),
                            path.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        for (std::size_t k = first; k <= last; ++k) (shared[k] ? kept.shared : kept.differences) += 1;

        // Step 3: the rest of the window, after (searched last) and before.
        AlignWindow after = w, before = w;
        // The stretch covers at least one column, so both windows are narrower than w and the loop
        // ends.
        after.bFrom = kept.bEnd;
        before.bTo = kept.bBegin;
        pending.push_back(after);
        pending.push_back(before);
        // Moved only after the windows have read its bounds. A stretch goes out ahead of those
        // found on either side of it, so out is not sorted by position.
        if (kept.shared >= minShared) out.push_back(std::move(kept));
    }
}

}  // namespace koten
