// The result set: documents of the last search with their hit counts.
//
// Order after a merge of keyword documents K into the earlier set R:
//  - replace: K;
//  - intersect: the entries of K found in R, in K's order;
//  - union: R unchanged, then the entries of K not found in R, in K's order.
// K's repeated documents are first taken once (result_set.h), so every
// document of K is looked up once, among R's entries.
// The lookup, cheapest first:
//  - R and K both ascending (every AND, the second keyword of an OR): one
//    walk through both, O(|R| + |K|);
//  - document numbers not much above the lists' lengths: a table by
//    document number (kept between merges, cleared entry by entry),
//    O(|R| + |K|);
//  - otherwise a sorted view of R, O((|R| + |K|) log |R|).
// The keyword's own lists are taken over (replace) or compacted in place
// (intersect), so a merge allocates nothing once the lists have grown.
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "core/search/result_set.h"

namespace koten {

void CResultSet::Clear() {
    m_arrResultDocs.clear();
    m_arrResultHits.clear();
    m_nResultCount = 0;
}

std::int32_t CResultSet::KeepOnly(const std::vector<std::uint32_t>& docs) {
    const bool hits = m_arrResultHits.size() == m_arrResultDocs.size() && !m_arrResultHits.empty();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_arrResultDocs.size(); ++i) {
        if (!std::binary_search(docs.begin(), docs.end(), m_arrResultDocs[i])) continue;
        m_arrResultDocs[kept] = m_arrResultDocs[i];
        if (hits) m_arrResultHits[kept] = m_arrResultHits[i];
        ++kept;
    }
    m_arrResultDocs.resize(kept);
    if (hits) m_arrResultHits.resize(kept);
    m_nResultCount = static_cast<std::int32_t>(kept);
    return m_nResultCount;
}

namespace {

// Finds documents among the first c entries of an earlier result set.
class CResultLookup {
public:
    CResultLookup(const std::vector<std::uint32_t>& docs, std::size_t c) : m_docs(docs), m_count(c) {
        m_sorted = std::is_sorted(docs.begin(), docs.begin() + static_cast<std::ptrdiff_t>(c));
        if (!m_sorted) {
            m_view.reserve(c);
            for (std::size_t i = 0; i < c; ++i) m_view.emplace_back(docs[i], static_cast<std::uint32_t>(i));
            std::sort(m_view.begin(), m_view.end());  // (doc, entry): the first entry of a doc first
        }
    }

    // Entry of the first occurrence of doc, or -1.
    std::ptrdiff_t Find(std::uint32_t doc) const {
        if (m_sorted) {
            auto end = m_docs.begin() + static_cast<std::ptrdiff_t>(m_count);
            auto it = std::lower_bound(m_docs.begin(), end, doc);
            return it != end && *it == doc ? it - m_docs.begin() : -1;
        }
        auto it = std::lower_bound(m_view.begin(), m_view.end(), std::make_pair(doc, std::uint32_t{0}));
        return it != m_view.end() && it->first == doc ? static_cast<std::ptrdiff_t>(it->second) : -1;
    }

private:
    const std::vector<std::uint32_t>& m_docs;
    std::size_t m_count;
    bool m_sorted = true;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_view;
};

std::uint32_t At(const std::vector<std::uint32_t>& v, std::size_t i) { return i < v.size() ? v[i] : 0; }

// Takes each document of a keyword's lists once, at its first place, with
// the hits of its repeats added. Matched keywords are strictly ascending
// and pass unchanged after one look.
void TakeRepeatsOnce(KeywordMatch& k, bool countHits) {
    std::vector<std::uint32_t>& d = k.docs;
    if (std::adjacent_find(d.begin(), d.end(), std::greater_equal<std::uint32_t>()) == d.end()) return;
    if (countHits && k.hits.size() < d.size()) k.hits.resize(d.size(), 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byDoc;  // (doc, place), a doc's first place first
    byDoc.reserve(d.size());
    for (std::size_t j = 0; j < d.size(); ++j) byDoc.emplace_back(d[j], static_cast<std::uint32_t>(j));
    std::sort(byDoc.begin(), byDoc.end());
    std::vector<bool> repeat(d.size(), false);
    for (std::size_t i = 1, head = 0; i < byDoc.size(); ++i) {
        if (byDoc[i].first != byDoc[head].first) {
            head = i;
            continue;
        }
        repeat[byDoc[i].second] = true;
        if (countHits) k.hits[byDoc[head].second] += k.hits[byDoc[i].second];
    }
    std::size_t w = 0;
    for (std::size_t j = 0; j < d.size(); ++j) {
        if (repeat[j]) continue;
        d[w] = d[j];
        if (countHits) k.hits[w] = k.hits[j];
        ++w;
    }
    d.resize(w);
    if (countHits) k.hits.resize(w);
}

// Largest document number for which the table lookup is used: the table
// holds 4 bytes a document and is kept, so it stays far below the index.
constexpr std::uint32_t kMaxTableDocument = 1u << 24;

}  // namespace

// Calls found(j, i) for every entry j of K found among the first c entries
// of R (at its first entry i there), in K's order, and missing(j) for the
// others.
template <typename Found, typename Missing>
void CResultSet::LookUp(const std::vector<std::uint32_t>& k, std::size_t c, Found found, Missing missing) {
    const std::vector<std::uint32_t>& r = m_arrResultDocs;
    const auto rEnd = r.begin() + static_cast<std::ptrdiff_t>(c);
    if (std::is_sorted(r.begin(), rEnd) && std::is_sorted(k.begin(), k.end())) {
        std::size_t i = 0;
        for (std::size_t j = 0; j < k.size(); ++j) {
            while (i < c && r[i] < k[j]) ++i;
            if (i < c && r[i] == k[j]) found(j, i);
            else missing(j);
        }
        return;
    }
    std::uint32_t top = 0;
    for (std::size_t i = 0; i < c; ++i) top = std::max(top, r[i]);
    for (std::uint32_t d : k) top = std::max(top, d);
    if (top < kMaxTableDocument && top / 16 <= c + k.size()) {
        if (m_arrDocEntry.size() <= top) m_arrDocEntry.resize(static_cast<std::size_t>(top) + 1, 0);
        for (std::size_t i = c; i-- > 0;) m_arrDocEntry[r[i]] = static_cast<std::uint32_t>(i + 1);
        for (std::size_t j = 0; j < k.size(); ++j) {
            const std::uint32_t e = m_arrDocEntry[k[j]];
            if (e) found(j, e - 1);
            else missing(j);
        }
        for (std::size_t i = 0; i < c; ++i) m_arrDocEntry[r[i]] = 0;
        return;
    }
    CResultLookup lookup(r, c);
    for (std::size_t j = 0; j < k.size(); ++j) {
        const std::ptrdiff_t i = lookup.Find(k[j]);
        if (i >= 0) found(j, static_cast<std::size_t>(i));
        else missing(j);
    }
}

std::int32_t CResultSet::Merge(KeywordMatch& k, MergeMode mode, bool countHits) {
    TakeRepeatsOnce(k, countHits);
    // The earlier set as the count says it is; a hits list shorter than the
    // documents (not counted before) reads as zeros.
    const std::size_t c = std::min(static_cast<std::size_t>(std::max(m_nResultCount, 0)), m_arrResultDocs.size());
    if (mode == MergeMode::kUnion) {
        m_arrResultDocs.resize(c);
        if (countHits) m_arrResultHits.resize(c, 0);
        // Appends go behind the first c entries, which alone are looked up.
        LookUp(
            k.docs, c,
            [&](std::size_t j, std::size_t i) {
                if (countHits) m_arrResultHits[i] += At(k.hits, j);
            },
            [&](std::size_t j) {
                m_arrResultDocs.push_back(k.docs[j]);
                if (countHits) m_arrResultHits.push_back(At(k.hits, j));
            });
        if (!countHits) m_arrResultHits.clear();
    } else if (mode == MergeMode::kIntersect) {
        // Survivors are written over K's own lists, in K's order.
        if (countHits && k.hits.size() < k.docs.size()) k.hits.resize(k.docs.size(), 0);
        std::size_t w = 0;
        LookUp(
            k.docs, c,
            [&](std::size_t j, std::size_t i) {
                k.docs[w] = k.docs[j];
                if (countHits) k.hits[w] = k.hits[j] + At(m_arrResultHits, i);
                ++w;
            },
            [](std::size_t) {});
        k.docs.resize(w);
        m_arrResultDocs.swap(k.docs);
        if (countHits) {
            k.hits.resize(w);
            m_arrResultHits.swap(k.hits);
        } else {
            m_arrResultHits.clear();
        }
    } else {
        m_arrResultDocs.swap(k.docs);
        if (countHits) {
            m_arrResultHits.swap(k.hits);
            m_arrResultHits.resize(m_arrResultDocs.size(), 0);
        } else {
            m_arrResultHits.clear();
        }
    }
    m_nResultCount = static_cast<std::int32_t>(m_arrResultDocs.size());
    return m_nResultCount;
}

}  // namespace koten
