// The three search targets. Code passes SearchTarget; numbers exist only
// where a target meets a file, and there are two of them that must never be
// mixed:
//  - the index kind names the index files (0 whole text, 1 annotations
//    "_desc", 2 main text "_content"): IndexKindOf, for IndexStem only;
//  - the page target code is what settings and the search history store
//    (0 whole text, 1 main text, 2 annotations): PageTargetOf and
//    SearchTargetOfPageTarget.
#pragma once

#include <string>

namespace koten {

enum class SearchTarget { kWhole, kMain, kNotes };

// The index kind of the target's files (term_slot.h, IndexStem).
constexpr int IndexKindOf(SearchTarget t) {
    return t == SearchTarget::kMain ? 2 : t == SearchTarget::kNotes ? 1 : 0;
}

// The code settings and the search history store.
constexpr int PageTargetOf(SearchTarget t) {
    return t == SearchTarget::kMain ? 1 : t == SearchTarget::kNotes ? 2 : 0;
}

// A stored code read back; anything else is the whole text.
constexpr SearchTarget SearchTargetOfPageTarget(int code) {
    return code == 1 ? SearchTarget::kMain : code == 2 ? SearchTarget::kNotes : SearchTarget::kWhole;
}

// "whole", "main", "notes": the command-line names, also written in the
// provenance line of a saved or printed result table.
constexpr const char* SearchTargetName(SearchTarget t) {
    return t == SearchTarget::kMain ? "main" : t == SearchTarget::kNotes ? "notes" : "whole";
}

// A command-line name read back; anything else is the whole text.
SearchTarget SearchTargetOfName(const std::string& name);

}  // namespace koten
