/*
 * Keeps the list of passes in rising anchor order and works out a match's anchor count from the
 * same parsed pattern that MarkHits follows.
 */
#include "core/corpus/composed_pass.h"

#include "core/corpus/hit_marker.h"

namespace koten {

void NotePass(std::vector<ComposedPass>* passes, const std::string& keyword, std::int32_t firstAnchor,
              std::int32_t endAnchor) {
    if (!passes || endAnchor <= firstAnchor) return;
    if (!passes->empty() && firstAnchor < passes->back().endAnchor) passes->clear();
    passes->push_back({keyword, firstAnchor, endAnchor});
}

std::int32_t AnchorsPerMatch(const std::string& keyword) {
    std::int32_t n = 0;
    // "ab?c*d" gives 1 + 2 + 1 = 4; this must agree with the anchors MarkHits writes.
    for (const HitPiece& piece : ParseHitPattern(keyword)) n += piece.m_nKind == HitPiece::kGap ? 2 : 1;
    return n;
}

}  // namespace koten
