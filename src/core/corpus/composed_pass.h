// The composition passes that marked something: the keyword and the anchors
// it wrote [firstAnchor, endAnchor). Anchors of one pass come in matches of
// a fixed size (one per piece of the keyword, plus one per wildcard gap), so
// the record tells which anchors belong to one match; keyword in context
// needs that, the page itself does not.
//
// Composition appends to a list its caller hands in (nullptr: nothing is
// recorded). A pass whose first anchor lies below what was recorded before
// starts a new composition (a page composed again from the stored page): the
// earlier records are dropped, so the list describes the page last composed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

struct ComposedPass {
    std::string keyword;  // UTF-8, as the marker saw it
    std::int32_t firstAnchor = 0;
    std::int32_t endAnchor = 0;
};

// Records one pass into passes (when given); a pass that marked nothing is
// not recorded.
void NotePass(std::vector<ComposedPass>* passes, const std::string& keyword, std::int32_t firstAnchor,
              std::int32_t endAnchor);

// Anchors one match of the keyword writes.
std::int32_t AnchorsPerMatch(const std::string& keyword);

}  // namespace koten
