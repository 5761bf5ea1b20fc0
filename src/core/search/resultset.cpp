// The result set: documents of the last search with their hit counts.
//
// Order after a merge of keyword documents K into the earlier set R:
//  - replace: K;
//  - intersect: the entries of K found in R, in K's order;
//  - union: R unchanged, then the entries of K not found in R, in K's order.
// A document of K is looked up among R's entries only (never among those a
// union has just appended), and the first entry of R holding it wins. R is
// not sorted after a union, so the lookup goes through a sorted view of R:
// O((|R| + |K|) log |R|) rather than a scan of R for every document.
#include <algorithm>
#include <utility>

#include "core/search/index.h"

namespace koten {

void CIndex::ClearResults() {
    m_arrResultDocs.clear();
    m_arrResultHits.clear();
    m_nResultCount = 0;
    m_bDamaged = false;  // damage belongs to the result it spoiled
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

}  // namespace

std::int32_t CIndex::MergeResults(const std::vector<std::uint32_t>& docs, const std::vector<std::uint32_t>& hits,
                                  int mode, bool countHits) {
    // The earlier set as the count says it is; a hits list shorter than the
    // documents (not counted before) reads as zeros.
    const std::size_t c = std::min(static_cast<std::size_t>(std::max(m_nResultCount, 0)), m_arrResultDocs.size());
    if (mode == 1) {
        CResultLookup lookup(m_arrResultDocs, c);
        m_arrResultDocs.resize(c);
        if (countHits) m_arrResultHits.resize(c, 0);
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const std::ptrdiff_t i = lookup.Find(docs[j]);
            if (i >= 0) {
                if (countHits) m_arrResultHits[static_cast<std::size_t>(i)] += At(hits, j);
            } else {
                m_arrResultDocs.push_back(docs[j]);
                if (countHits) m_arrResultHits.push_back(At(hits, j));
            }
        }
        if (!countHits) m_arrResultHits.clear();
    } else if (mode == 2) {
        CResultLookup lookup(m_arrResultDocs, c);
        std::vector<std::uint32_t> d;
        std::vector<std::uint32_t> g;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const std::ptrdiff_t i = lookup.Find(docs[j]);
            if (i < 0) continue;
            d.push_back(docs[j]);
            if (countHits) g.push_back(At(hits, j) + At(m_arrResultHits, static_cast<std::size_t>(i)));
        }
        m_arrResultDocs.swap(d);
        m_arrResultHits.swap(g);
    } else {
        m_arrResultDocs = docs;
        if (countHits) {
            m_arrResultHits = hits;
            m_arrResultHits.resize(docs.size(), 0);
        } else {
            m_arrResultHits.clear();
        }
    }
    m_nResultCount = static_cast<std::int32_t>(m_arrResultDocs.size());
    return m_nResultCount;
}

}  // namespace koten
