/*
 * Builds the document spans of one record or of the whole book and answers size and position
 * questions by walking them. Ordinal relies on the ascending, disjoint spans that RangeOfRecord
 * produces.
 */
#include "core/stats/stats_range.h"

#include <algorithm>

#include "core/contents/contents.h"

namespace koten {

namespace {

// Signed 64-bit arithmetic lets a docID of 0 clip to document 0 instead of wrapping. With docID 5,
// docNo 3 and 6 documents, [4, 7) becomes [4, 6); an empty span is dropped.
void AddSpan(StatsRange& range, const NodeItem& item, std::uint32_t documents) {
    const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(item.docID) - 1);
    const std::int64_t end = std::min<std::int64_t>(documents, static_cast<std::int64_t>(item.docID) - 1 + item.docNo);
    if (end > first) range.spans.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end)});
}

}  // namespace

std::uint64_t StatsRange::Pages() const {
    std::uint64_t n = 0;
    for (const DocSpan& s : spans) n += s.end - s.first;
    return n;
}

bool StatsRange::Holds(std::uint32_t doc) const { return Ordinal(doc) >= 0; }

// With spans [2, 5) and [8, 10), document 9 gives 3 + 1 = 4, and document 6 stops at the second
// span with -1.
std::int64_t StatsRange::Ordinal(std::uint32_t doc) const {
    std::int64_t before = 0;
    for (const DocSpan& s : spans) {
        if (doc < s.first) return -1;
        if (doc < s.end) return before + (doc - s.first);
        before += s.end - s.first;
    }
    return -1;
}

StatsRange RangeOfRecord(const CContents& contents, std::int32_t record, std::uint32_t documents) {
    StatsRange range;
    if (record > 0) {
        if (record < contents.NodeCount()) AddSpan(range, contents.Item(record), documents);
        return range;
    }
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r)
        if (contents.Item(r).level == kMinLevel) AddSpan(range, contents.Item(r), documents);
    std::sort(range.spans.begin(), range.spans.end(),
              [](const DocSpan& a, const DocSpan& b) { return a.first < b.first; });
    std::vector<DocSpan> merged;
    // Touching spans join too: [0, 5) and [5, 9) become [0, 9). The maximum keeps a nested span
    // from shortening the one around it.
    for (const DocSpan& s : range.spans) {
        if (!merged.empty() && s.first <= merged.back().end)
            merged.back().end = std::max(merged.back().end, s.end);
        else
            merged.push_back(s);
    }
    range.spans = std::move(merged);
    return range;
}

}  // namespace koten
