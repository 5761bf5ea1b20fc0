#include "core/search/advanced_search.h"

#include <algorithm>
#include <iterator>
#include <thread>

#include "core/search/index_files.h"
#include "core/search/variants.h"

namespace koten {

namespace {

// The hits of x that have a partner in y: one that starts 0..d positions
// past x's end (after), or ends 0..d positions before x's start (before).
// Both lists ascend by first and by last position (hits of one keyword have
// one length), so each test is a pointer that only moves forward. flags
// (when given) is raised for each hit with a partner.
std::uint32_t WithPartner(const HitSpan* x, std::size_t nx, const HitSpan* y, std::size_t ny, std::int64_t d,
                          bool after, bool before, char* flags = nullptr) {
    std::uint32_t count = 0;
    std::size_t j = 0, k = 0;
    for (std::size_t i = 0; i < nx; ++i) {
        bool found = false;
        if (after) {
            while (j < ny && y[j].first < x[i].last + 1) ++j;
            found = j < ny && y[j].first <= x[i].last + 1 + d;
        }
        if (!found && before) {
            while (k < ny && y[k].last < x[i].first - 1 - d) ++k;
            found = k < ny && y[k].last <= x[i].first - 1;
        }
        count += found;
        if (flags && found) flags[i] = 1;
    }
    return count;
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
               bool foldVariants, const std::vector<std::uint32_t>* within, bool helperThreads,
               const CAccelerator* accel, KeywordMatch& out) {
    out.docs.clear();
    out.hits.clear();
    // The pages holding both keywords first (the accelerator answers most
    // keywords at once); only their hits' places are read, each keyword's
    // on a thread of its own when helpers are allowed.
    KeywordMatch second;
    MatchKeyword(files, variants, item.first, false, foldVariants, out, accel);
    if (out.status != KeywordMatch::kMatched) return;
    MatchKeyword(files, variants, item.second, false, foldVariants, second, accel);
    out.status = second.status;
    if (second.status != KeywordMatch::kMatched) return;
    std::vector<std::uint32_t> both;
    std::set_intersection(out.docs.begin(), out.docs.end(), second.docs.begin(), second.docs.end(),
                          std::back_inserter(both));
    if (within) {
        std::vector<std::uint32_t> kept;
        std::set_intersection(both.begin(), both.end(), within->begin(), within->end(), std::back_inserter(kept));
        both.swap(kept);
    }
    // Each part of the pages is walked by both keywords together, page by
    // page, so a page's hits are paired while they are at hand.
    const std::size_t parts = helperThreads && !files.PlainDecoding() && both.size() > 256 ? 2 : 1;
    std::vector<KeywordMatch> found(parts);
    const auto walk = [&](std::size_t part) {
        const std::size_t from = both.size() * part / parts, to = both.size() * (part + 1) / parts;
        CKeywordSpanWalk a, b;
        a.Start(files, variants, item.first, foldVariants);
        b.Start(files, variants, item.second, foldVariants);
        std::vector<HitSpan> sa, sb;
        for (std::size_t i = from; i < to; ++i) {
            const std::uint32_t doc = both[i];
            if (!a.HitsIn(doc, sa) || !b.HitsIn(doc, sb)) continue;
            const std::uint32_t h = PairedHits(sa.data(), sa.size(), sb.data(), sb.size(), item.distance,
                                               item.kind == AdvancedItem::kBefore);
            if (!h) continue;
            found[part].docs.push_back(doc);
            if (countHits) found[part].hits.push_back(h);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(walk, part);
    walk(0);
    for (auto& t : helpers) t.join();
    out.docs.clear();
    for (const KeywordMatch& f : found) {
        out.docs.insert(out.docs.end(), f.docs.begin(), f.docs.end());
        out.hits.insert(out.hits.end(), f.hits.begin(), f.hits.end());
    }
}

}  // namespace

std::uint32_t PairedHits(const HitSpan* a, std::size_t na, const HitSpan* b, std::size_t nb, std::uint32_t n,
                         bool ordered) {
    const std::int64_t d = n;
    // No hit of a in a pair: no pair at all, so b's hits need no look (most
    // pages holding both keywords hold no pair).
    const std::uint32_t first = WithPartner(a, na, b, nb, d, true, !ordered);
    return first ? first + WithPartner(b, nb, a, na, d, !ordered, true) : 0;
}

std::uint32_t PairedFlags(const std::vector<HitSpan>& a, const std::vector<HitSpan>& b, std::uint32_t n,
                          bool ordered, std::vector<char>& inA, std::vector<char>& inB) {
    const std::int64_t d = n;
    inA.assign(a.size(), 0);
    inB.assign(b.size(), 0);
    return WithPartner(a.data(), a.size(), b.data(), b.size(), d, true, !ordered, inA.data()) +
           WithPartner(b.data(), b.size(), a.data(), a.size(), d, !ordered, true, inB.data());
}

QuerySearch SearchAdvancedQuery(const CIndexFiles& files, const CVariantTable& variants, const AdvancedQuery& query,
                                bool countHits, bool foldVariants, bool useOr,
                                const std::vector<std::uint32_t>* within, CResultSet& results,
                                const CAccelerator* accel, bool helperThreads) {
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
            MatchPair(files, variants, item, countHits, foldVariants, within, helperThreads, accel, m);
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
