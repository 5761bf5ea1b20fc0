// Hits found without composing the result page, for the queries whose page
// is one marking pass of one literal keyword: the marker then marks the
// leftmost matches of the keyword's bytes in each run the target covers,
// each search going on after the last match, and keyword in context
// (kwic.h) reads each mark as one hit at the character where it starts.
// What could make the composed page read otherwise (a match inside a tag or
// a character, the marker's own markup already in the text) is refused, and
// the caller composes the page instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/markup.h"
#include "core/search/search_target.h"

namespace koten {

class CVariantTable;
struct PageChars;

// Whether the query is one keyword without "*", "?", "？", "<", ">" or an
// unpaired surrogate and, when folding, with no character in a variant
// group; keyword then receives the marker's bytes for it.
bool IsSingleLiteralQuery(const std::u16string& query, bool foldVariants, const CVariantTable& variants,
                          std::string& keyword);

// Reads the unmarked runs of a cell into page (ReadPageCharsOfRuns) and the
// characters where the keyword's hits start into positions (reading order).
// False (both then undefined) when the page must be composed.
bool ReadLiteralHits(const std::vector<FilterItem>& runs, SearchTarget target, const std::string& keyword,
                     PageChars& page, std::vector<std::int32_t>& positions);

}  // namespace koten
