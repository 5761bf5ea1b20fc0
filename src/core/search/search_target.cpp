/*
 * Matches names against SearchTargetName's own spellings; "whole" itself falls through to the last
 * return.
 */
#include "core/search/search_target.h"

namespace koten {

SearchTarget SearchTargetOfName(const std::string& name) {
    for (const SearchTarget t : {SearchTarget::kMain, SearchTarget::kNotes})
        if (name == SearchTargetName(t)) return t;
    return SearchTarget::kWhole;
}

}  // namespace koten
