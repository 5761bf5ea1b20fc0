/*
 * Sums the parallels between books over repeated Add calls, in a map keyed by two book names, and
 * lets Pairs rank the totals.
 */
#include "core/contents/reuse_summary.h"

#include <algorithm>

#include "core/contents/result_rows.h"

namespace koten {

void CReuseSummary::Add(std::uint32_t passagePage, const std::vector<ParallelRow>& rows) {
    if (rows.empty()) return;
    Parallel self;
    self.doc = passagePage;
    // The passage page goes through PlaceParallels like the rows, so its book is named the same
    // way and compares equal to theirs.
    const std::vector<ParallelRow> place = PlaceParallels(m_pRoot, {self});
    const Book a{place[0].part, place[0].book};
    for (const ParallelRow& r : rows) {
        Book b{r.part, r.book};
        // The smaller name goes first, so A with B and B with A share one key.
        auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        auto& counts = m_Pairs[key];
        counts.first += 1;
        counts.second += static_cast<std::uint64_t>(r.parallel.shared);
    }
}

std::vector<BookReuse> CReuseSummary::Pairs() const {
    std::vector<BookReuse> out;
    for (const auto& [key, counts] : m_Pairs) {
        BookReuse r;
        r.partA = key.first.first;
        r.bookA = key.first.second;
        r.partB = key.second.first;
        r.bookB = key.second.second;
        r.parallels = counts.first;
        r.shared = counts.second;
        out.push_back(std::move(r));
    }
    // The map yields pairs by name, and the stable sort keeps that order on full ties.
    std::stable_sort(out.begin(), out.end(), [](const BookReuse& x, const BookReuse& y) {
        if (x.shared != y.shared) return x.shared > y.shared;
        return x.parallels > y.parallels;
    });
    return out;
}

}  // namespace koten
