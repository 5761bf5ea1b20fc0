// Where the hits of a search fall in a range.
//
// Rates: for each contents record of one level (1 part, 2 book, 3 volume)
// among records [first, end) (the range's records), its result pages, hits
// and counted characters, and the hits per 10,000 counted characters. The
// characters are those the index holds: every character with a term slot
// in the text cell's runs the target covers (PageChars::counted), summed
// over the record's pages inside the range (page sizes by range ordinal,
// as CountPageCharacters or CNgramTable::PageSizes give them); punctuation
// is not counted (PageChars).
//
// Strip: each result page inside the range, by its ordinal along the range
// (0 its first page), with its hits, in range order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/search/search_target.h"
#include "core/stats/ngram_table.h"
#include "core/stats/stats_range.h"

namespace koten {

class CContents;
class CFileList;

struct NodeRate {
    std::int32_t record = 0;
    std::int64_t pages = 0;  // result pages
    std::int64_t hits = 0;
    std::uint64_t characters = 0;
    double per10k = 0;  // 0 when the record holds no counted character
};

struct StripPoint {
    std::uint64_t ordinal = 0;
    std::uint32_t doc = 0;
    std::uint32_t hits = 0;
};

// Counted characters of each page of the range, by ordinal; nothing when
// progress stopped the count (before the next page).
std::optional<std::vector<std::uint32_t>> CountPageCharacters(CFileList& files, const StatsRange& range,
                                                              SearchTarget target, const StatsProgress& progress = {});

// docs and hits as the result set holds them (entry i together). Every
// record of the level in [first, end), in record order.
std::vector<NodeRate> RatesByNode(const CContents& contents, std::int32_t first, std::int32_t end, int level,
                                  const StatsRange& range, const std::vector<std::uint32_t>& sizes,
                                  const std::vector<std::uint32_t>& docs, const std::vector<std::uint32_t>& hits);

std::vector<StripPoint> HitStrip(const StatsRange& range, const std::vector<std::uint32_t>& docs,
                                 const std::vector<std::uint32_t>& hits);

}  // namespace koten
