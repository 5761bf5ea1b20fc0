/*
 * Computes the statistics of one search at a time over its own contents and index, both opened on
 * first use. Search fills the rows, documents and hits that Concordance, Collocates, Distribution
 * and Provenance read afterwards, so it has to succeed before them; Ngrams needs no search. N-gram
 * tables are cached by range, target, length and dispersion. Another thread reaches a running job
 * through the stop flag and the progress word.
 */
#include "app/stats_engine.h"

#include <algorithm>
#include <thread>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/search_rows.h"

namespace koten {

namespace {

// Tables kept at once: a whole-book table of 4-grams runs to hundreds of
// megabytes, so only the last few ranges asked for stay.
constexpr std::size_t kKeptTables = 3;

}  // namespace

CStatsEngine::CStatsEngine(std::string dataDir) : m_strDir(std::move(dataDir)) {}

// Contents are loaded once and the index is reopened when the target changes; whatever failed to
// open is tried again at the next call.
bool CStatsEngine::Open(SearchTarget target) {
    if (!m_bContents) m_bContents = m_Contents.Load(JoinPath(m_strDir, "vesk.dir"), nullptr).opened;
    if (!m_bIndexOpen || m_eIndexTarget != target) {
        m_Index.Close();
        m_bIndexOpen = m_Index.Open(m_strDir, "Index", target);
        m_eIndexTarget = target;
        // The kept rows came from the index just closed. Listing n-grams for another target
        // therefore makes the next Search run again, even for an equal query.
        m_bSearched = false;
    }
    return m_bContents && m_bIndexOpen;
}

// Gives the half-open span [first, end) of a record and all below it. If record 5 has level 2,
// records 6 and 7 level 3 and record 8 level 2, range 5 gives 5 to 8. Zero, negative or too large
// a range means all records from 1.
void CStatsEngine::RangeRecords(std::int32_t range, std::int32_t& first, std::int32_t& end) const {
    // The records under r follow it until one of its level or above.
    first = 1;
    end = m_Contents.NodeCount();
    if (range <= 0 || range >= m_Contents.NodeCount()) return;
    first = range;
    end = range + 1;
    while (end < m_Contents.NodeCount() && m_Contents.Item(end).level > m_Contents.Item(range).level) ++end;
}

bool CStatsEngine::Search(const StatsQuery& q) {
    if (!Open(q.target)) return false;
    // Lets several tabs ask for the same search while the index is searched once.
    if (m_bSearched && q == m_Query) return true;
    m_Query = q;
    std::vector<std::uint32_t> docs, hits;
    const std::u16string& searched = q.advanced ? q.query : q.keywords;
    const SearchScope scope{q.advanced, q.within.get()};
    if (q.range > 0 && q.range < m_Contents.NodeCount())
        m_nTotal = SearchRows(m_Index, CContents::FindRangeNode(m_Contents.Root(), m_Contents.Item(q.range)),
                              searched, q.useOr, q.foldVariants, docs, hits, m_arrRows, scope);
    else
        m_nTotal = SearchRowsInBook(m_Index, m_Contents.Root(), searched, q.useOr, q.foldVariants, docs, hits,
                                    m_arrRows, scope);
    // Distribution works from these two lists, Concordance and Collocates from m_arrRows.
    m_arrDocs = m_Index.GetResultDocs();
    m_arrHits = m_Index.GetResultHits();
    m_bSearched = true;
    return true;
}

// Call before each job, while none runs: a stop flag left over from the last job would end the new
// one early.
void CStatsEngine::BeginJob() {
    m_bStop.store(false);
    m_nProgress.store(0);
}

// Both numbers go into one word, done in the upper half, so a reader never pairs the done of one
// step with the total of another. 3 of 10 is stored as 0x000000030000000A; larger values are
// capped at 32 bits. A total of 0 means unknown.
void CStatsEngine::SetProgress(std::uint64_t done, std::uint64_t total) {
    m_nProgress.store((std::min<std::uint64_t>(done, 0xFFFFFFFFu) << 32) | std::min<std::uint64_t>(total, 0xFFFFFFFFu));
}

void CStatsEngine::Progress(std::uint64_t& done, std::uint64_t& total) const {
    const std::uint64_t p = m_nProgress.load();
    done = p >> 32;
    total = p & 0xFFFFFFFFu;
}

// Progress counts rows, not lines, since one row may give several lines. A stop drops the lines
// gathered so far.
std::vector<ConcordanceLine> CStatsEngine::Concordance(int width) {
    std::vector<ConcordanceLine> lines;
    if (!m_bSearched) return lines;
    const PageMarks marks = m_Query.advanced ? MarksOfSearch(m_Query.query, true) : PageMarks{m_Query.keywords, {}};
    SetProgress(0, m_arrRows.size());
    std::uint64_t done = 0;
    for (const SearchNodeTag& row : m_arrRows) {
        if (Stopped()) return {};
        for (KwicHit& h : KeywordsInContext(m_Index, static_cast<std::uint32_t>(row.docIndex), marks,
                                            m_Query.target, m_Query.foldVariants, width))
            lines.push_back({row, std::move(h)});
        SetProgress(++done, m_arrRows.size());
    }
    return lines;
}

// Needs an open index. The cache owns the table: the pointer holds only until a later call clears
// the cache. Returns nullptr when the build did not complete, and nothing is cached then. With
// three tables kept, asking for a fourth key drops all three.
const CNgramTable* CStatsEngine::Table(std::int32_t range, SearchTarget target, int n, bool dispersion) {
    // Dispersion is part of the key, so a table built for Collocates does not serve Ngrams with
    // the same range and length.
    const auto key = std::make_tuple(range, static_cast<int>(target), n, dispersion);
    auto it = m_mapTables.find(key);
    if (it != m_mapTables.end()) return it->second.get();
    // Before the build, so that the old tables are gone when the new one
    // grows (a stop then leaves the cache empty).
    if (m_mapTables.size() >= kKeptTables) m_mapTables.clear();
    auto table = std::make_unique<CNgramTable>();
    const StatsRange pages = RangeOfRecord(m_Contents, range, m_Index.FileList().GetRecordCount());
    SetProgress(0, pages.Pages());
    const bool built = table->Build(
        m_Index.FileList(), pages, n, target,
        [this](std::uint64_t done, std::uint64_t total) {
            SetProgress(done, total);
            return !Stopped();
        },
        dispersion);
    if (!built) return nullptr;
    SetProgress(0, 0);  // DP and what the caller does next: no total known
    return m_mapTables.emplace(key, std::move(table)).first->second.get();
}

CollocateResult CStatsEngine::Collocates(const CollocateOptions& options, int n) {
    if (!m_bSearched) return {};
    const CNgramTable* table = Table(m_Query.range, m_Query.target, n, false);
    if (!table) return {};
    std::vector<std::uint32_t> docs;
    for (const SearchNodeTag& r : m_arrRows) docs.push_back(static_cast<std::uint32_t>(r.docIndex));
    std::vector<CIndex*> indexes = {&m_Index};
    // A second index on the same files is added only with more than one hardware thread. If it
    // does not open, the first does the work alone; it is reopened when the target changes.
    if (std::thread::hardware_concurrency() > 1) {
        if (!m_bSecondOpen || m_eSecondTarget != m_Query.target) {
            m_Second.Close();
            m_bSecondOpen = m_Second.Open(m_strDir, "Index", m_Query.target);
            m_eSecondTarget = m_Query.target;
        }
        if (m_bSecondOpen) indexes.push_back(&m_Second);
    }
    SetProgress(0, 0);  // the hits' spans: no total known
    // Qualified because the member function of the same name hides the free one.
    return koten::Collocates(indexes, docs, m_Query.keywords, m_Query.target, m_Query.foldVariants, *table, options);
}

// Without a search or a table the result carries only the level.
DistributionResult CStatsEngine::Distribution(int level) {
    DistributionResult d;
    d.level = level;
    if (!m_bSearched) return d;
    // Page sizes are the same in every table of the range and target.
    const CNgramTable* table = nullptr;
    for (const auto& [key, t] : m_mapTables)
        if (std::get<0>(key) == m_Query.range && std::get<1>(key) == static_cast<int>(m_Query.target)) table = t.get();
    // Only page sizes are needed, so without a cached table the shortest length, 1, is built.
    if (!table) table = Table(m_Query.range, m_Query.target, 1, false);
    if (!table) return d;
    RangeRecords(m_Query.range, d.rangeFirst, d.rangeEnd);
    d.rates = RatesByNode(m_Contents, d.rangeFirst, d.rangeEnd, level, table->Range(), table->PageSizes(), m_arrDocs,
                          m_arrHits);
    // One name for each rate, in the same order.
    for (const NodeRate& r : d.rates) d.names.push_back(m_Contents.Item(r.record).Name());
    d.strip = HitStrip(table->Range(), m_arrDocs, m_arrHits);
    d.rangePages = table->Range().Pages();
    return d;
}

// The settings and counts are those of the last search run here; only the two texts come from the
// caller, who must pass the ones belonging to that search. Range 12 is written as "12: " and the
// record's path.
SearchProvenance CStatsEngine::Provenance(const std::string& typed, const std::string& within) const {
    SearchProvenance p;
    p.query = typed;
    p.within = within;
    p.advanced = m_Query.advanced;
    p.useOr = m_Query.useOr;
    p.foldVariants = m_Query.foldVariants;
    p.target = SearchTargetName(m_Query.target);
    p.range = m_Query.range <= 0 ? std::string("whole book")
                                 : std::to_string(m_Query.range) + ": " +
                                       Utf16ToUtf8(RecordPath(m_Contents, m_Query.range));
    p.rows = m_arrRows.size();
    p.hits = m_nTotal;
    if (m_bIndexOpen) {
        const auto& header = const_cast<CIndex&>(m_Index).FileList().GetHeaderText();
        p.dataset = DatasetLine(header.data(), header.size());
    }
    return p;
}

// Opens the index itself, as no search need come first. The row limit is not in the table's key,
// so changing it alone reuses the table. An empty list may also mean a stop, which the caller
// tells apart with Stopped.
std::vector<NgramRow> CStatsEngine::Ngrams(std::int32_t range, SearchTarget target, int n, std::size_t top) {
    if (!Open(target)) return {};
    const CNgramTable* table = Table(range, target, n, true);
    return table ? TopNgrams(*table, top) : std::vector<NgramRow>{};
}

}  // namespace koten
