#include "core/contents/search_rows.h"

#include "core/search/index.h"

namespace koten {

std::int64_t SearchRows(CIndex& index, const ContentsNodeTag* range, std::u16string& query, bool useOr,
                        bool foldVariants, std::vector<std::uint32_t>& docs, std::vector<std::uint32_t>& hits,
                        std::vector<SearchNodeTag>& rows) {
    if (useOr)
        index.SearchOr(query, true, foldVariants);
    else
        index.SearchAnd(query, true, foldVariants);
    docs = index.GetResultDocs();
    hits = index.GetResultHits();
    return CollectResults(range, docs, hits, rows);
}

}  // namespace koten
