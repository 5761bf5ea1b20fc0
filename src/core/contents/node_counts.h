// Where the hits of a search fall: for every contents record, the result
// documents it covers (docID <= d + 1 <= docID + docNo - 1) and their hits.
// One pass over the records, each a binary search in the result documents,
// so a search over the whole book is counted in O(records log docs).
#pragma once

#include <cstdint>
#include <vector>

#include "core/contents/contents.h"

namespace koten {

struct NodeCount {
    std::int64_t pages = 0;
    std::int64_t hits = 0;
};

// Indexed by record slot (0 and slots past NodeCount() unused). docs and
// hits as the result set holds them (entry i together); docs out of order
// are sorted first.
std::vector<NodeCount> CountByRecord(const CContents& contents, const std::vector<std::uint32_t>& docs,
                                     const std::vector<std::uint32_t>& hits);

}  // namespace koten
