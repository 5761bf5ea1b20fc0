// CNgramTable: every n-gram of one length n (1..6) in a range, counted.
//
// An n-gram is n characters that follow one another in a page's text cell,
// all counting (PageChars: a term slot, in a run the target covers; so any
// n-gram holding punctuation is left out), in one context segment (not
// across a paragraph, heading, or the edge of an annotation) and not across
// a line break. The range's pages are read in document order.
//
// For each n-gram: its count, the pages holding it, and Juilland's D over
// the range's pages. D uses each page's relative frequency
// p_i = count on page i / counted characters of page i, over the P pages
// that hold at least one counted character:
//   V = sd(p) / mean(p)  (population sd), D = 1 - V / sqrt(P - 1),
// clamped to [0, 1]; 1 is an even spread, 0 everything on one page. With
// P < 2 D is 1. Sums of p and p^2 are kept per n-gram as pages pass, so the
// table is built in one pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/search/search_target.h"
#include "core/stats/stats_range.h"

namespace koten {

class CFileList;
struct PageChars;

// Up to six 21-bit code points, three to a word.
struct NgramKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const NgramKey& o) const { return a == o.a && b == o.b; }
};

NgramKey KeyOf(const char32_t* chars, std::size_t n);
std::u32string CharsOf(const NgramKey& key, std::size_t n);

// Called with (pages done, pages in all) as pages are read.
using StatsProgress = std::function<void(std::uint64_t, std::uint64_t)>;

class CNgramTable {
public:
    static constexpr int kMaxN = 6;

    struct Entry {
        NgramKey key;
        std::uint32_t count = 0;  // 0: an empty slot
        std::uint32_t pages = 0;
        std::uint32_t lastPage = 0;  // ordinal + 1 of the last page counted
        std::uint32_t onPage = 0;    // count on that page, not yet in the sums
        double sumP = 0;
        double sumP2 = 0;
    };

    // Reads the range's pages (n clamped to 1..6).
    void Build(CFileList& files, const StatsRange& range, int n, SearchTarget target,
               const StatsProgress& progress = {});

    int N() const { return m_nN; }
    const StatsRange& Range() const { return m_Range; }
    SearchTarget Target() const { return m_Target; }
    std::uint64_t Tokens() const { return m_nTokens; }          // n-grams counted (with repeats)
    std::uint64_t Characters() const { return m_nCharacters; }  // counted characters
    std::uint64_t Parts() const { return m_nParts; }            // pages with a counted character
    // Counted characters per page, by ordinal in the range.
    const std::vector<std::uint32_t>& PageSizes() const { return m_arrSizes; }
    std::size_t Distinct() const { return m_nUsed; }

    // The entry, or nullptr.
    const Entry* Find(const NgramKey& key) const;
    double Juilland(const Entry& e) const;
    template <typename F>
    void ForEach(F&& f) const {
        for (const Entry& e : m_arrSlots)
            if (e.count) f(e);
    }

private:
    Entry& Insert(const NgramKey& key);
    void Grow();
    void Flush(Entry& e);
    void CountPage(const PageChars& page, std::uint32_t ordinal);

    int m_nN = 1;
    StatsRange m_Range;
    SearchTarget m_Target = SearchTarget::kWhole;
    std::uint64_t m_nTokens = 0;
    std::uint64_t m_nCharacters = 0;
    std::uint64_t m_nParts = 0;
    std::vector<std::uint32_t> m_arrSizes;
    std::vector<Entry> m_arrSlots;  // open addressing, a power of two
    std::size_t m_nUsed = 0;
};

}  // namespace koten
