// The pages a statistic runs over: a contents record's documents (as the
// search range covers them: record r holds the 0-based documents
// docID - 1 .. docID + docNo - 2), or the whole book (the documents of
// every top-level record), clipped to the store's documents. Spans are
// sorted and disjoint.
#pragma once

#include <cstdint>
#include <vector>

namespace koten {

class CContents;

struct DocSpan {
    std::uint32_t first = 0;  // documents [first, end)
    std::uint32_t end = 0;
};

struct StatsRange {
    std::vector<DocSpan> spans;

    std::uint64_t Pages() const;
    bool Holds(std::uint32_t doc) const;
    // The document's ordinal among the range's pages (0 first), or -1.
    std::int64_t Ordinal(std::uint32_t doc) const;
    // Calls f(doc) for every document in order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const DocSpan& s : spans)
            for (std::uint32_t d = s.first; d < s.end; ++d) f(d);
    }
};

// record 0: the whole book. documents: the store's record count.
StatsRange RangeOfRecord(const CContents& contents, std::int32_t record, std::uint32_t documents);

}  // namespace koten
