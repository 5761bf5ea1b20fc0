// The result set: the documents of the last search with their hit counts,
// built keyword by keyword. Invariants after every operation: the count
// equals the number of documents; with hits counted there is one hit
// count per document, without, none; no document occurs twice.
//
// A keyword's documents are distinct and ascending when they come from
// matching; a list handed in otherwise may repeat a document: Merge then
// takes it once, at its first place, with the hits of all its repeats
// summed, so the invariants hold whatever the input.
#pragma once

#include <cstdint>
#include <vector>

#include "core/search/keyword_match.h"

namespace koten {

// How a keyword's documents K are merged into the earlier set R.
enum class MergeMode {
    kReplace = 0,    // K
    kUnion = 1,      // R, then the documents of K not in R
    kIntersect = 2,  // the documents of K that are in R, in K's order
};

class CResultSet {
public:
    const std::vector<std::uint32_t>& Docs() const { return m_arrResultDocs; }
    const std::vector<std::uint32_t>& Hits() const { return m_arrResultHits; }
    std::int32_t Count() const { return m_nResultCount; }

    void Clear();
    // Merges a keyword's outcome; takes its lists over (they are left in
    // any state). Returns the new count.
    std::int32_t Merge(KeywordMatch& k, MergeMode mode, bool countHits);
    // Keeps the entries whose documents are in docs (ascending), in their
    // order: a search within an earlier result. Returns the new count.
    std::int32_t KeepOnly(const std::vector<std::uint32_t>& docs);

private:
    template <typename Found, typename Missing>
    void LookUp(const std::vector<std::uint32_t>& k, std::size_t c, Found found, Missing missing);

    std::vector<std::uint32_t> m_arrResultDocs;
    std::vector<std::uint32_t> m_arrResultHits;
    std::int32_t m_nResultCount = 0;
    // Merge lookup table by document number: entry + 1, or 0. All zero
    // between merges.
    std::vector<std::uint32_t> m_arrDocEntry;
};

}  // namespace koten
