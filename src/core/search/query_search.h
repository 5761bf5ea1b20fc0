// Query evaluation on the index files alone: each keyword matched on its
// own (keyword_match.h), several at once, then merged into a result set in
// keyword order, so the result is the one a keyword-by-keyword evaluation
// gives. CIndex searches through it; tests call it on index files of their
// own (with plain decoding, say).
#pragma once

#include <string>
#include <vector>

#include "core/search/keyword_match.h"
#include "core/search/result_set.h"

namespace koten {

class CAccelerator;
class CIndexFiles;
class CVariantTable;

struct QuerySearch {
    int sum = 0;                  // the counts after each keyword's merge, added up
    bool keywordTooLong = false;  // a keyword did not fit the pattern buffer
};

// Replaces results with the query's outcome: AND (replace, then intersect)
// or OR (union) over the keywords (SplitKeywords). A keyword that matches
// nothing empties an AND and adds nothing to an OR. The query should have
// passed CheckQuery. matches: working buffers, kept for their capacity.
// Matching runs on one thread when the files decode plainly or
// helperThreads is false; the outcome is the same either way, and the same
// with an accelerator of these files (accel, may be null) or without.
QuerySearch SearchQuery(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& query,
                        bool countHits, bool foldVariants, bool useOr, CResultSet& results,
                        std::vector<KeywordMatch>& matches, bool helperThreads = true,
                        const CAccelerator* accel = nullptr);

}  // namespace koten
