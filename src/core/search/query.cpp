// Query evaluation: a query is cut into keywords at ASCII spaces; each
// keyword is matched against the posting lists of its characters and merged
// into the result set (replace then intersect for AND, union for OR).
//
// The keywords of a query are matched side by side, one per core
// (keyword_match.cpp: matching reads the index only), and their outcomes
// are then merged into the result set one by one in keyword order, so the
// result is the one a keyword-by-keyword evaluation gives.
//
// A query with a keyword too long for the pattern buffer is refused whole:
// the message goes to the message sink and the result set is emptied (so no
// earlier result is listed as if it answered this query). The query itself
// is never changed.
#include <algorithm>
#include <atomic>
#include <thread>

#include "core/common/messages.h"
#include "core/search/index.h"
#include "core/search/query_check.h"
#include "core/search/query_search.h"

namespace koten {

int CIndex::CountKeywords(const std::u16string& query) {
    int count = 0;
    bool open = false;
    for (char16_t c : query) {
        if (c == u' ' || c == u'\u3000') {
            open = false;
        } else if (IsKeywordCharacter(c)) {
            if (!open) ++count;
            open = true;
        } else {
            return 0;
        }
    }
    return count;
}

namespace {

// Matches every keyword into its slot of matches: on the calling thread and,
// when helperThreads allows, as many more as there are other cores and
// keywords left.
void MatchKeywords(const CIndexFiles& files, const CVariantTable& variants, const std::vector<std::u16string>& keywords,
                   bool countHits, bool foldVariants, std::vector<KeywordMatch>& matches, bool helperThreads,
                   const CAccelerator* accel) {
    if (matches.size() < keywords.size()) matches.resize(keywords.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < keywords.size();)
            MatchKeyword(files, variants, keywords[i], countHits, foldVariants, matches[i], accel);
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Keywords the accelerator answers take a fraction of a millisecond:
    // less than starting a thread for them; only the others count.
    std::size_t heavy = keywords.size();
    if (accel)
        for (const std::u16string& k : keywords) heavy -= AcceleratorAnswers(k);
    const std::size_t helpers =
        files.PlainDecoding() || !helperThreads || heavy == 0 ? 0 : std::min(cores, heavy) - 1;
    std::vector<std::thread> threads;
    for (std::size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

}  // namespace

QuerySearch SearchQuery(const CIndexFiles& files, const CVariantTable& variants, const std::u16string& query,
                        bool countHits, bool foldVariants, bool useOr, CResultSet& results,
                        std::vector<KeywordMatch>& matches, bool helperThreads, const CAccelerator* accel) {
    QuerySearch outcome;
    results.Clear();
    const std::vector<std::u16string> keywords = SplitKeywords(query);
    MatchKeywords(files, variants, keywords, countHits, foldVariants, matches, helperThreads, accel);
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const MergeMode mode = useOr ? MergeMode::kUnion : i == 0 ? MergeMode::kReplace : MergeMode::kIntersect;
        KeywordMatch& match = matches[i];
        if (match.status == KeywordMatch::kTooLong) outcome.keywordTooLong = true;
        if (match.status != KeywordMatch::kMatched) {
            if (mode != MergeMode::kUnion) results.Clear();
            continue;
        }
        outcome.sum += results.Merge(match, mode, countHits);
    }
    return outcome;
}

// The common course of SearchAnd and SearchOr: check the query, forget the
// last result and its damage, then evaluate (SearchQuery).
int CIndex::SearchKeywords(const std::u16string& query, bool countHits, bool foldVariants, bool useOr) {
    if (CountKeywords(query) == 0) return 0;
    const QueryCheck check = CheckQuery(query);
    if (!check.ok()) {
        // A keyword too long for the pattern buffer: refused as a whole
        // rather than searched cut short.
        Report(check.Message().c_str());
        ClearResults();
        return 0;
    }
    ClearResults();
    const QuerySearch outcome =
        SearchQuery(m_Files, m_VariantGroups, query, countHits, foldVariants, useOr, m_Results, m_arrMatches,
                    m_bHelperThreads, Accelerator());
    if (outcome.keywordTooLong) Report(kMsgKeywordTooLong);
    ReportAcceleratorDamage();
    return outcome.sum;
}

int CIndex::SearchAnd(const std::u16string& query, bool countHits, bool foldVariants) {
    return SearchKeywords(query, countHits, foldVariants, false);
}

int CIndex::SearchOr(const std::u16string& query, bool countHits, bool foldVariants) {
    return SearchKeywords(query, countHits, foldVariants, true);
}

int CIndex::EvaluateKeyword(const std::u16string& keyword, MergeMode mode, bool countHits, bool foldVariants) {
    KeywordMatch match;
    MatchKeyword(m_Files, m_VariantGroups, keyword, countHits, foldVariants, match, Accelerator());
    ReportAcceleratorDamage();
    return ApplyKeywordMatch(match, mode, countHits);
}

int CIndex::ApplyKeywordMatch(KeywordMatch& match, MergeMode mode, bool countHits) {
    // Guard: hit counts that do not belong to the documents cannot be added to.
    if (countHits && mode != MergeMode::kUnion && GetResultHits().size() != GetResultDocs().size()) {
        ClearResults();
        return 0;
    }
    if (match.status == KeywordMatch::kTooLong) Report(kMsgKeywordTooLong);
    if (match.status != KeywordMatch::kMatched) {
        if (mode != MergeMode::kUnion) ClearResults();
        return 0;
    }
    return m_Results.Merge(match, mode, countHits);
}

}  // namespace koten
