// Evaluation of an advanced query (advanced_query.h) on the index files:
// each positive item matched (a keyword by MatchKeyword, with the
// accelerator when one is given; a NEAR/BEFORE pair from both keywords' hit
// places, CKeywordSpanWalk), its pages outside `within` or holding an
// excluded keyword dropped, then merged into the result set in item order as
// the plain query's keywords are (replace then intersect, or union).
//
// Hits of a NEAR/BEFORE pair on a page: the hits of its first keyword that
// have a partner hit of the second, plus the hits of the second that have a
// partner of the first (each hit counted once, however many partners).
#pragma once

#include <cstdint>
#include <vector>

#include "core/search/advanced_query.h"
#include "core/search/keyword_match.h"
#include "core/search/query_search.h"
#include "core/search/result_set.h"

namespace koten {

class CAccelerator;
class CIndexFiles;
class CVariantTable;

// within: when given, ascending; the result holds only those documents.
QuerySearch SearchAdvancedQuery(const CIndexFiles& files, const CVariantTable& variants, const AdvancedQuery& query,
                                bool countHits, bool foldVariants, bool useOr,
                                const std::vector<std::uint32_t>* within, CResultSet& results,
                                const CAccelerator* accel = nullptr, bool helperThreads = true);

// The hits of one page that take part in a pair: a's and b's hits (each
// ascending, of one length), pairs at most n apart, a first when ordered.
// The pages a pair is looked for on are those both keywords' plain matches
// hold (with the accelerator when given); the two keywords' places are read
// side by side on a helper thread when helperThreads allows.
std::uint32_t PairedHits(const HitSpan* a, std::size_t na, const HitSpan* b, std::size_t nb, std::uint32_t n,
                         bool ordered);
// The same hit by hit: inA[i] (inB[j]) is 1 when a[i] (b[j]) takes part in a
// pair; returns PairedHits' count.
std::uint32_t PairedFlags(const std::vector<HitSpan>& a, const std::vector<HitSpan>& b, std::uint32_t n,
                          bool ordered, std::vector<char>& inA, std::vector<char>& inB);

}  // namespace koten
