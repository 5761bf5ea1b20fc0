#include "core/search/advanced_search.h"

#include <algorithm>
#include <iterator>

#include "core/search/index_files.h"
#include "core/search/variants.h"

namespace koten {

namespace {

// Whether some span's first (or last) position lies in [lo, hi]; spans
// ascending by both.
bool AnyFirstIn(const HitSpan* s, std::size_t n, std::int64_t lo, std::int64_t hi) {
    const HitSpan* it = std::lower_bound(s, s + n, lo, [](const HitSpan& h, std::int64_t v) { return h.first < v; });
    return it != s + n && it->first <= hi;
}
bool AnyLastIn(const HitSpan* s, std::size_t n, std::int64_t lo, std::int64_t hi) {
    const HitSpan* it = std::lower_bound(s, s + n, lo, [](const HitSpan& h, std::int64_t v) { return h.last < v; });
    return it != s + n && it->last <= hi;
}

// Keeps the entries of m whose documents are in within (when given) and not
// in excluded; both ascending, as m's documents are.
void Restrict(KeywordMatch& m, const std::vector<std::uint32_t>* within, const std::vector<std::uint32_t>& excluded) {
    std::size_t kept = 0;
    const bool hits = !m.hits.empty();
    for (std::size_t i = 0; i < m.docs.size(); ++i) {
        const std::uint32_t d = m.docs[i];
        if (within && !std::binary_search(within->begin(), within->end(), d)) continue;
        if (std::binary_search(excluded.begin(), excluded.end(), d)) continue;
        m.docs[kept] = d;
        if (hits) m.hits[kept] = m.hits[i];
        ++kept;
    }
    m.docs.resize(kept);
    if (hits) m.hits.resize(kept);
}

void MatchPair(const CIndexFiles& files, const CVariantTable& variants, const AdvancedItem& item, bool countHits,
               bool foldVariants, const std::vector<std::uint32_t>* within, KeywordMatch& out) {
    out.docs.clear();
    out.hits.clear();
    KeywordSpans a, b;
    MatchKeywordSpans(files, variants, item.first, foldVariants, within, a);
    out.status = a.status;
    if (a.status != KeywordMatch::kMatched) return;
    // The second keyword is walked only over the pages the first holds.
    MatchKeywordSpans(files, variants, item.second, foldVariants, &a.docs, b);
    out.status = b.status;
    if (b.status != KeywordMatch::kMatched) return;
    std::size_t ia = 0;
    for (std::size_t ib = 0; ib < b.docs.size(); ++ib) {
        while (a.docs[ia] < b.docs[ib]) ++ia;  // b's documents are a subset of a's
        const HitSpan* sa = a.spans.data() + a.first[ia];
        const HitSpan* sb = b.spans.data() + b.first[ib];
        const std::uint32_t h = PairedHits(sa, a.first[ia + 1] - a.first[ia], sb, b.first[ib + 1] - b.first[ib],
                                           item.distance, item.kind == AdvancedItem::kBefore);
        if (!h) continue;
        out.docs.push_back(b.docs[ib]);
        if (countHits) out.hits.push_back(h);
    }
}

}  // namespace

std::uint32_t PairedHits(const HitSpan* a, std::size_t na, const HitSpan* b, std::size_t nb, std::uint32_t n,
                         bool ordered) {
    const std::int64_t d = n;
    std::uint32_t hits = 0;
    for (std::size_t i = 0; i < na; ++i) {
        const HitSpan& h = a[i];
        // A partner after it starts 0..n positions past its end; one before
        // it ends 0..n positions before its start.
        if (AnyFirstIn(b, nb, h.last + 1, h.last + 1 + d) || (!ordered && AnyLastIn(b, nb, h.first - 1 - d, h.first - 1)))
            ++hits;
    }
    for (std::size_t i = 0; i < nb; ++i) {
        const HitSpan& h = b[i];
        if (AnyLastIn(a, na, h.first - 1 - d, h.first - 1) || (!ordered && AnyFirstIn(a, na, h.last + 1, h.last + 1 + d)))
            ++hits;
    }
    return hits;
}

QuerySearch SearchAdvancedQuery(const CIndexFiles& files, const CVariantTable& variants, const AdvancedQuery& query,
                                bool countHits, bool foldVariants, bool useOr,
                                const std::vector<std::uint32_t>* within, CResultSet& results,
                                const CAccelerator* accel) {
    QuerySearch outcome;
    results.Clear();
    std::vector<std::uint32_t> excluded;
    KeywordMatch m;
    for (const std::u16string& k : query.exclusions) {
        MatchKeyword(files, variants, k, false, foldVariants, m, accel);
        if (m.status == KeywordMatch::kTooLong) outcome.keywordTooLong = true;
        if (m.status != KeywordMatch::kMatched) continue;
        std::vector<std::uint32_t> merged;
        std::set_union(excluded.begin(), excluded.end(), m.docs.begin(), m.docs.end(), std::back_inserter(merged));
        excluded.swap(merged);
    }
    for (std::size_t i = 0; i < query.items.size(); ++i) {
        const AdvancedItem& item = query.items[i];
        const MergeMode mode = useOr ? MergeMode::kUnion : i == 0 ? MergeMode::kReplace : MergeMode::kIntersect;
        if (item.kind == AdvancedItem::kKeyword)
            MatchKeyword(files, variants, item.first, countHits, foldVariants, m, accel);
        else
            MatchPair(files, variants, item, countHits, foldVariants, within, m);
        if (m.status == KeywordMatch::kTooLong) outcome.keywordTooLong = true;
        if (m.status != KeywordMatch::kMatched) {
            if (mode != MergeMode::kUnion) results.Clear();
            continue;
        }
        Restrict(m, within, excluded);
        outcome.sum += results.Merge(m, mode, countHits);
    }
    return outcome;
}

}  // namespace koten
