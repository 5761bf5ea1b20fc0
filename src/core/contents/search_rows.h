// One search as the search panel runs it; koten-tool search makes the same
// call, so the window and the command line cannot list different rows.
//
// Evaluates the query with AND (or OR) on the open index, folding variants
// or not, then keeps the documents the range node covers, names them from
// the contents model and sorts them by page (CollectResults). The query
// should have passed CheckQuery; it is not changed (WithIdeographicSeparators
// gives the form the panel keeps). docs and hits are working buffers (left
// empty); rows is replaced. Returns the rows' total hits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contents/result_rows.h"

namespace koten {

class CIndex;

// Beyond the plain search: the advanced syntax (CIndex::SearchAdvanced, the
// query then passes ParseAdvancedQuery instead of CheckQuery), and a search
// within the pages of an earlier result (ascending; CIndex::SearchWithin).
struct SearchScope {
    bool advanced = false;
    const std::vector<std::uint32_t>* within = nullptr;
};

std::int64_t SearchRows(CIndex& index, const ContentsNodeTag* range, const std::u16string& query, bool useOr,
                        bool foldVariants, std::vector<std::uint32_t>& docs, std::vector<std::uint32_t>& hits,
                        std::vector<SearchNodeTag>& rows, const SearchScope& scope = {});

// The same over the whole book (CollectResultsInBook under root).
std::int64_t SearchRowsInBook(CIndex& index, const ContentsNodeTag* root, const std::u16string& query, bool useOr,
                              bool foldVariants, std::vector<std::uint32_t>& docs, std::vector<std::uint32_t>& hits,
                              std::vector<SearchNodeTag>& rows, const SearchScope& scope = {});

}  // namespace koten
