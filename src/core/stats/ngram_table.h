// CNgramTable: every n-gram of one length n (1..6) in a range, counted.
//
// An n-gram is n characters that follow one another in a page's text cell,
// all counting (PageChars: a term slot, no punctuation, in a run the target
// covers; so any n-gram holding punctuation is left out), in one context
// segment (not across a paragraph, heading, or the edge of an annotation)
// and not across a line break. The range's pages are read in document order.
//
// For each n-gram: its count, the pages holding it, and (when asked for)
// Gries's DP over the range's pages:
//   DP = 1/2 * sum over pages i of |v_i - s_i|,
// v_i the n-gram's share of its count on page i, s_i page i's share of the
// range's counted characters. 0 is a spread exactly as the text is spread,
// values near 1 all on a few small pages. (Juilland's D over pages was
// dropped: with tens of thousands of pages it puts nearly every n-gram
// above 0.9.) As pages pass, each n-gram's count on each page it holds is
// kept (12 bytes each) until Build ends; a table built without DP keeps
// nothing but the counts.
//
// A build can be stopped through its progress callback: it then ends before
// the next page and leaves the table empty (no range, no counts) and
// Stopped(), so that no caller takes a half count for a whole one.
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

// Called with (pages done, pages in all) after each page read; false stops
// the work before the next page.
using StatsProgress = std::function<bool(std::uint64_t, std::uint64_t)>;

class CNgramTable {
public:
    static constexpr int kMaxN = 6;

    struct Entry {
        NgramKey key;
        std::uint32_t count = 0;  // 0: an empty slot
        std::uint32_t pages = 0;
        std::uint32_t lastPage = 0;  // ordinal + 1 of the last page counted
        std::uint32_t onPage = 0;    // count on that page, not yet kept
        std::uint32_t id = 0;        // order of first sight
    };

    // Reads the range's pages (n clamped to 1..6); dispersion: compute DP.
    // False when progress stopped it (the table is then empty and Stopped()).
    bool Build(CFileList& files, const StatsRange& range, int n, SearchTarget target,
               const StatsProgress& progress = {}, bool dispersion = false);
    bool Stopped() const { return m_bStopped; }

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
    // Gries's DP; 0 for a table built without it.
    double Dispersion(const Entry& e) const { return e.id < m_arrDp.size() ? m_arrDp[e.id] : 0.0; }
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
    void ComputeDispersion();

    struct PageCount {
        std::uint32_t id;
        std::uint32_t ordinal;
        std::uint32_t count;
    };

    int m_nN = 1;
    StatsRange m_Range;
    SearchTarget m_Target = SearchTarget::kWhole;
    std::uint64_t m_nTokens = 0;
    std::uint64_t m_nCharacters = 0;
    std::uint64_t m_nParts = 0;
    std::vector<std::uint32_t> m_arrSizes;
    std::vector<Entry> m_arrSlots;  // open addressing, a power of two
    std::size_t m_nUsed = 0;
    bool m_bDispersion = false;
    bool m_bStopped = false;
    // While building with DP, in chunks: never copied as it grows.
    std::vector<std::vector<PageCount>> m_arrPageCounts;
    std::vector<double> m_arrDp;             // by entry id
};

}  // namespace koten
