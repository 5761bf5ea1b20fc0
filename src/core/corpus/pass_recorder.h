// Records, on this thread, the composition passes that marked something:
// the keyword and the anchors it wrote [firstAnchor, endAnchor). Anchors of
// one pass come in matches of a fixed size (one per piece of the keyword,
// plus one per wildcard gap), so the record tells which anchors belong to
// one match; keyword in context needs that, the page itself does not.
//
// Only one recorder is active at a time per thread (the innermost). A pass
// whose first anchor lies below what was recorded before starts a new
// composition (a page composed again from the stored page): the earlier
// records are dropped.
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

class CPassRecorder {
public:
    CPassRecorder();
    ~CPassRecorder();
    CPassRecorder(const CPassRecorder&) = delete;
    CPassRecorder& operator=(const CPassRecorder&) = delete;

    const std::vector<ComposedPass>& Passes() const { return m_arrPasses; }

    // Called by each composition pass; does nothing without a recorder.
    static void Note(const std::string& keyword, std::int32_t firstAnchor, std::int32_t endAnchor);

private:
    std::vector<ComposedPass> m_arrPasses;
    CPassRecorder* m_pOuter;
};

// Anchors one match of the keyword writes.
std::int32_t AnchorsPerMatch(const std::string& keyword);

}  // namespace koten
