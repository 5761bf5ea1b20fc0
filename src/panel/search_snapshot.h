// What an accepted search was: its keywords, options and range, taken once
// when the search is accepted. The rows on show, their contexts, the result
// pages, a saved table and the history entry all come from it, so changing
// an option control afterwards changes none of them; a refused query leaves
// it as it was.
#pragma once

#include <QString>

#include "core/search/page_marks.h"
#include "core/search/search_target.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace koten {

// The range of the whole book (every part), beside the contents records
// 1, 2, ... the tree offers.
inline constexpr std::int32_t kWholeBookRange = 0;

struct SearchSnapshot {
    bool valid = false;        // a search has been accepted
    QString typed;             // the keyword field as searched
    QString keywords;          // as result pages mark them (separators U+3000); advanced: its positive keywords
    bool advanced = false;     // the advanced syntax (core/search/advanced_query.h)
    PageMarks marks;           // what result pages mark: keywords, and an advanced query's pairs (page_marks.h)
    QString within;            // earlier queries of a narrowing, " > "-joined; empty for a search of its own
    // The pages a narrowing searched over (ascending); null for a search of its own.
    std::shared_ptr<const std::vector<std::uint32_t>> withinPages;
    bool useOr = false;        // pages holding any keyword, else all of them
    bool foldVariants = true;  // variant characters folded
    SearchTarget target = SearchTarget::kWhole;
    std::int32_t range = 1;    // contents record, or kWholeBookRange
    std::int64_t totalHits = 0;
    std::uint64_t serial = 0;  // counts the accepted searches: tells one search from the next
};

}  // namespace koten
