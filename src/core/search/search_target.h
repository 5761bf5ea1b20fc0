// The three search targets and their two numberings. The index files are
// chosen by index kind (0 whole text, 1 annotations "_desc", 2 main text
// "_content"); page composition marks by page target code (0 whole text,
// 1 main text, 2 annotations). The two must never be mixed, so callers name
// the target and ask for the number they need.
#pragma once

#include <string>

namespace koten {

enum class SearchTarget { kWhole, kMain, kNotes };

// Argument of CIndex::Open.
constexpr int IndexKindOf(SearchTarget t) {
    return t == SearchTarget::kMain ? 2 : t == SearchTarget::kNotes ? 1 : 0;
}

// Argument of MakeResultPage and page composition.
constexpr int PageTargetOf(SearchTarget t) {
    return t == SearchTarget::kMain ? 1 : t == SearchTarget::kNotes ? 2 : 0;
}

// "whole", "main", "notes" (the command-line names); anything else is the
// whole text.
SearchTarget SearchTargetOfName(const std::string& name);

}  // namespace koten
