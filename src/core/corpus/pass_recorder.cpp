/*
 * Stacks recorders per thread through m_pOuter and files each pass with the innermost only.
 */
#include "core/corpus/pass_recorder.h"

#include "core/corpus/hit_marker.h"

namespace koten {

namespace {
thread_local CPassRecorder* t_pRecorder = nullptr;
}

CPassRecorder::CPassRecorder() : m_pOuter(t_pRecorder) { t_pRecorder = this; }

// Recorders must be destroyed in reverse order of construction, on their own thread, or
// t_pRecorder ends up dangling.
CPassRecorder::~CPassRecorder() { t_pRecorder = m_pOuter; }

void CPassRecorder::Note(const std::string& keyword, std::int32_t firstAnchor, std::int32_t endAnchor) {
    CPassRecorder* r = t_pRecorder;
    if (!r || endAnchor <= firstAnchor) return;
    // After [1, 5), a pass from 5 is appended; one from 1 clears the list first.
    if (!r->m_arrPasses.empty() && firstAnchor < r->m_arrPasses.back().endAnchor) r->m_arrPasses.clear();
    r->m_arrPasses.push_back({keyword, firstAnchor, endAnchor});
}

std::int32_t AnchorsPerMatch(const std::string& keyword) {
    std::int32_t n = 0;
    // One first piece and one gap piece give 1 + 2 = 3.
    for (const HitPiece& piece : ParseHitPattern(keyword)) n += piece.m_nKind == HitPiece::kGap ? 2 : 1;
    return n;
}

}  // namespace koten
