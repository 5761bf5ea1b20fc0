// CIndex's searches beyond the plain syntax: the advanced query and a plain
// query within an earlier result. Both leave their outcome in the result set
// as SearchAnd and SearchOr do.
#include "core/common/messages.h"
#include "core/search/advanced_search.h"
#include "core/search/index.h"
#include "core/search/query_check.h"

namespace koten {

int CIndex::SearchAdvanced(const std::u16string& query, bool useOr, bool countHits, bool foldVariants,
                           const std::vector<std::uint32_t>* within) {
    ClearResults();
    AdvancedQuery parsed;
    const AdvancedCheck check = ParseAdvancedQuery(query, parsed);
    if (!check.ok) {
        Report(check.message.c_str());
        return 0;
    }
    const QuerySearch outcome = SearchAdvancedQuery(m_Files, m_VariantGroups, parsed, countHits, foldVariants, useOr,
                                                    within, m_Results, Accelerator(), m_bHelperThreads);
    if (outcome.keywordTooLong) Report(kMsgKeywordTooLong);
    ReportAcceleratorDamage();
    return m_Results.Count();
}

int CIndex::SearchWithin(const std::u16string& query, bool useOr, bool countHits, bool foldVariants,
                         const std::vector<std::uint32_t>& within) {
    SearchKeywords(query, countHits, foldVariants, useOr);
    return m_Results.KeepOnly(within);
}

}  // namespace koten
