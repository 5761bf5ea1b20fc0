/*
 * Counts the result documents in each record's range and sums their hits. The documents are put in
 * order once and their hits turned into running totals, so a record needs two binary searches and
 * one subtraction, however many documents it covers. Records are counted independently: a document
 * counts again for every record whose range holds it.
 */
#include "core/contents/node_counts.h"

#include <algorithm>
#include <limits>

namespace koten {

std::vector<NodeCount> CountByRecord(const CContents& contents, const std::vector<std::uint32_t>& docs,
                                     const std::vector<std::uint32_t>& hits) {
    // Documents as 1-based numbers, ascending, with running hit totals.
    std::vector<std::pair<std::int64_t, std::int64_t>> byDoc(docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i)
        byDoc[i] = {static_cast<std::int64_t>(docs[i]) + 1, i < hits.size() ? hits[i] : 0};
    if (!std::is_sorted(byDoc.begin(), byDoc.end())) std::sort(byDoc.begin(), byDoc.end());
    std::vector<std::int64_t> running(byDoc.size() + 1, 0);
    for (std::size_t i = 0; i < byDoc.size(); ++i) running[i + 1] = running[i] + byDoc[i].second;

    const std::int32_t count = std::max<std::int32_t>(contents.NodeCount(), 1);
    std::vector<NodeCount> out(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r < count; ++r) {
        const NodeItem& item = contents.Item(r);
        // As unsigned 32-bit numbers, as the rows compare them.
        const std::int64_t first = static_cast<std::uint32_t>(item.docID);
        const std::int64_t last = first + static_cast<std::uint32_t>(item.docNo) - 1;
        // A docNo of 0 puts last just below first; the entry keeps its zeros.
        if (last < first) continue;
        // The -1 sorts before every hit count, so lo lands on the first entry for document first.
        const auto lo = std::lower_bound(byDoc.begin(), byDoc.end(), std::make_pair(first, std::int64_t{-1}));
        const auto hi = std::upper_bound(byDoc.begin(), byDoc.end(),
                                         std::make_pair(last, std::numeric_limits<std::int64_t>::max()));
        if (hi <= lo) continue;
        NodeCount& c = out[static_cast<std::size_t>(r)];
        c.pages = hi - lo;
        // Hits 2, 5, 1 give running 0, 2, 7, 8; the last two entries sum to 8 - 2 = 6.
        c.hits = running[static_cast<std::size_t>(hi - byDoc.begin())] - running[static_cast<std::size_t>(lo - byDoc.begin())];
    }
    return out;
}

}  // namespace koten
