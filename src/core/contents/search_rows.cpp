/*
 * Runs one query on the index and turns its result into named, page-sorted rows. Both entry points
 * share Search, which fills docs and hits, and differ in the collecting step that names the rows
 * and empties the buffers: one node's range, or the parts under a root.
 */
#include "core/contents/search_rows.h"

#include "core/search/index.h"

namespace koten {

namespace {

void Search(CIndex& index, const std::u16string& query, bool useOr, bool foldVariants, std::vector<std::uint32_t>& docs,
            std::vector<std::uint32_t>& hits, const SearchScope& scope) {
    // Tested first because the advanced search takes the within pointer itself, null or not;
    // tested second, a scope with both set would run as the plain syntax.
    if (scope.advanced)
        index.SearchAdvanced(query, useOr, true, foldVariants, scope.within);
    else if (scope.within)
        index.SearchWithin(query, useOr, true, foldVariants, *scope.within);
    else if (useOr)
        index.SearchOr(query, true, foldVariants);
    else
        index.SearchAnd(query, true, foldVariants);
    docs = index.GetResultDocs();
    hits = index.GetResultHits();
}

}  // namespace

std::int64_t SearchRows(CIndex& index, const ContentsNodeTag* range, const std::u16string& query, bool useOr,
                        bool foldVariants, std::vector<std::uint32_t>& docs, std::vector<std::uint32_t>& hits,
                        std::vector<SearchNodeTag>& rows, const SearchScope& scope) {
    Search(index, query, useOr, foldVariants, docs, hits, scope);
    return CollectResults(range, docs, hits, rows);
}

std::int64_t SearchRowsInBook(CIndex& index, const ContentsNodeTag* root, const std::u16string& query, bool useOr,
                              bool foldVariants, std::vector<std::uint32_t>& docs, std::vector<std::uint32_t>& hits,
                              std::vector<SearchNodeTag>& rows, const SearchScope& scope) {
    Search(index, query, useOr, foldVariants, docs, hits, scope);
    return CollectResultsInBook(root, docs, hits, rows);
}

}  // namespace koten
