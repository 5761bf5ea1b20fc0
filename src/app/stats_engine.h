// CStatsEngine: the statistics of one accepted search, computed with the
// same core calls as koten-tool (SearchRows, KeywordsInContext, Collocates,
// RatesByNode and HitStrip, CNgramTable and TopNgrams), on an index and
// contents of its own opened from the data directory on first use.
//
// No Qt widget and no shared state with the panel: the statistics window
// runs every call of one engine on one worker thread, one call at a time,
// while the panel goes on using its own index. Collocates share their pages
// with a second thread on a second index of the engine's own. The range tables (n-gram
// counts, page sizes) are kept per range, target and n, so a second
// statistic on the same range only counts the search's pages.
//
// Stopping and progress are the two things another thread may touch while
// a call runs: RequestStop() makes the running call end at its next page
// (a table being built, the concordance's rows), and Progress() reads how
// far the current stage is. A stopped call returns an empty result and
// Stopped() says so; a stopped table is never kept. BeginJob() clears both
// before the next call.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "core/contents/result_table.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/stats/collocates.h"
#include "core/stats/distribution.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "core/stats/stats_range.h"

namespace koten {

// What the engine needs of an accepted search (the panel's snapshot).
struct StatsQuery {
    std::u16string keywords;
    bool useOr = false;
    bool foldVariants = true;
    SearchTarget target = SearchTarget::kWhole;
    std::int32_t range = 0;  // contents record, 0 the whole book
    bool advanced = false;   // the advanced syntax: query searched, its pairs marked only where they pair
    std::u16string query;    // advanced: the query as searched
    // A narrowing's pages (ascending): the search runs over them alone.
    std::shared_ptr<const std::vector<std::uint32_t>> within;
    bool operator==(const StatsQuery& o) const {
        const bool sameWithin = within == o.within || (within && o.within && *within == *o.within);
        return keywords == o.keywords && useOr == o.useOr && foldVariants == o.foldVariants && target == o.target &&
               range == o.range && advanced == o.advanced && query == o.query && sameWithin;
    }
};

struct ConcordanceLine {
    SearchNodeTag row;
    KwicHit hit;
};

struct DistributionResult {
    int level = 1;
    std::int32_t rangeFirst = 1;  // records [rangeFirst, rangeEnd) lie under the range
    std::int32_t rangeEnd = 1;
    std::vector<NodeRate> rates;  // every record of the level under the range, record order
    std::vector<std::u16string> names;  // by rate
    std::vector<StripPoint> strip;
    std::uint64_t rangePages = 0;
};

class CStatsEngine {
public:
    explicit CStatsEngine(std::string dataDir);

    // Searches q unless it is the search held. False when the book cannot
    // be opened.
    bool Search(const StatsQuery& q);
    const StatsQuery& Query() const { return m_Query; }
    const std::vector<SearchNodeTag>& Rows() const { return m_arrRows; }
    std::int64_t TotalHits() const { return m_nTotal; }
    CContents& Contents() { return m_Contents; }
    CIndex& Index() { return m_Index; }

    // Every hit of every row, rows in page order, hits in reading order (as
    // `koten-tool kwic --width W`); the request to stop is read between rows.
    std::vector<ConcordanceLine> Concordance(int width);
    // As `koten-tool collocates`: sorted by f(pair) (SortCollocates orders
    // them otherwise).
    CollocateResult Collocates(const CollocateOptions& options, int n);
    // As `koten-tool search --by LEVEL --rate` with the strip beside.
    DistributionResult Distribution(int level);
    // As `koten-tool ngrams --n N --top K` over the search's range (no
    // search needed: a range is enough).
    std::vector<NgramRow> Ngrams(std::int32_t range, SearchTarget target, int n, std::size_t top);

    // The search's provenance as the result list saves it; typed: the
    // keyword field as searched (UTF-8).
    // within: the earlier steps of a narrowing as the panel names them.
    SearchProvenance Provenance(const std::string& typed, const std::string& within = {}) const;

    // Records [first, end) under a range record (0: the whole book).
    void RangeRecords(std::int32_t range, std::int32_t& first, std::int32_t& end) const;

    // From the thread that starts the calls, between them: no stop asked,
    // no progress.
    void BeginJob();
    // From any thread.
    void RequestStop() { m_bStop.store(true); }
    bool Stopped() const { return m_bStop.load(); }
    // The current stage's items done and in all (a table's pages, the
    // concordance's rows; a stopped stage's numbers stay until the next
    // job); total 0 while no total is known. From any thread.
    void Progress(std::uint64_t& done, std::uint64_t& total) const;

private:
    bool Open(SearchTarget target);
    // nullptr when stopped.
    const CNgramTable* Table(std::int32_t range, SearchTarget target, int n, bool dispersion);
    // A new stage of total items (0: none known).
    void SetProgress(std::uint64_t done, std::uint64_t total);

    std::string m_strDir;
    CIndex m_Index;
    // A second index on the same files for the collocates' second thread
    // (an index is never shared between threads).
    CIndex m_Second;
    bool m_bSecondOpen = false;
    SearchTarget m_eSecondTarget = SearchTarget::kWhole;
    bool m_bIndexOpen = false;
    SearchTarget m_eIndexTarget = SearchTarget::kWhole;
    CContents m_Contents;
    bool m_bContents = false;
    bool m_bSearched = false;
    StatsQuery m_Query;
    std::vector<SearchNodeTag> m_arrRows;
    std::vector<std::uint32_t> m_arrDocs, m_arrHits;  // the result set's, entry i together
    std::int64_t m_nTotal = 0;
    std::atomic<bool> m_bStop{false};
    // done << 32 | total, in one word so that a reader never pairs the done
    // of one stage with the total of another (pages and rows fit in 32 bits).
    std::atomic<std::uint64_t> m_nProgress{0};
    // (range, target, n, dispersion) -> table
    std::map<std::tuple<std::int32_t, int, int, bool>, std::unique_ptr<CNgramTable>> m_mapTables;
};

}  // namespace koten
