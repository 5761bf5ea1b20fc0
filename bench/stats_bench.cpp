// Corpus statistics on a real book, in process: collocates of 之 and of
// 明月 over the whole book, the n-gram lists of 唐詩三百首 and of the whole
// book, and the distribution of 劍 by part, book and volume. Each is timed
// as the window would run it after a search: the range's tables (unigram
// counts, page sizes) are built once and kept, and their building is timed
// on its own. Medians of the repetitions are printed; nothing is asserted.
//
//   KOTEN_DATA=DIR   the book (default: the folder of the executable)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/contents/search_rows.h"
#include "core/search/index.h"
#include "core/stats/collocates.h"
#include "core/stats/distribution.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "core/stats/stats_range.h"

namespace {

std::string g_strDir;
// Opened once in main before any benchmark runs, then shared by every search and count below.
koten::CIndex g_Index;
koten::CContents g_Contents;
koten::StatsRange g_Book;
// Filled by the unigram benchmark alone and read by the three collocate functions, so that
// benchmark has to run before theirs.
koten::CNgramTable g_Unigrams;  // the whole book, kept
// Filled by the page-size benchmark and read by the distribution one, which relies on the same
// order.
std::vector<std::uint32_t> g_Sizes;

// Searches from the contents root and rebuilds the document list from the result rows, so that
// docs[i] and (*hitsOut)[i] describe the same row. Hits are appended to hitsOut without clearing
// it, so callers pass an empty vector.
std::vector<std::uint32_t> SearchDocs(const std::u16string& query, std::vector<std::uint32_t>* hitsOut = nullptr) {
    std::vector<std::uint32_t> docs, hits;
    std::vector<koten::SearchNodeTag> rows;
    koten::SearchRowsInBook(g_Index, g_Contents.Root(), query, false, true, docs, hits, rows);
    // The list used by the search call is dropped here; what is returned follows the order of the
    // rows.
    docs.clear();
    for (const koten::SearchNodeTag& r : rows) {
        docs.push_back(static_cast<std::uint32_t>(r.docIndex));
        if (hitsOut) hitsOut->push_back(static_cast<std::uint32_t>(r.hits));
    }
    return docs;
}

// The search sits inside the timed loop, so the figure covers both finding the documents and
// counting around the hits.
void Collocates(benchmark::State& state, const std::u16string& query) {
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<std::uint32_t> docs = SearchDocs(query);
        const koten::CollocateResult r = koten::Collocates(g_Index, docs, query, koten::SearchTarget::kWhole, true,
                                                           g_Unigrams, koten::CollocateOptions());
        // The row count outlives the loop to become the counter, and DoNotOptimize keeps the
        // compiler from discarding the work as unused.
        rows = r.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["collocates"] = static_cast<double>(rows);
}

// The collocates call alone, on the documents of a search made before.
void CollocatesAfterSearch(benchmark::State& state, const std::u16string& query) {
    // Runs before the loop, where the timer has not started, so the search is not part of the
    // figure.
    const std::vector<std::uint32_t> docs = SearchDocs(query);
    std::size_t rows = 0;
    for (auto _ : state) {
        const koten::CollocateResult r = koten::Collocates(g_Index, docs, query, koten::SearchTarget::kWhole, true,
                                                           g_Unigrams, koten::CollocateOptions());
        rows = r.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["collocates"] = static_cast<double>(rows);
    state.counters["pages"] = static_cast<double>(docs.size());
}

// The same call with the documents shared between two indexes, one thread
// each (the machine's two cores).
void CollocatesOnTwoIndexes(benchmark::State& state, const std::u16string& query) {
    // Static, so the second index is opened on the first call and reused by later repetitions and
    // by the other query; IsOpen() then skips the Open. Either way this happens before the timed
    // loop.
    static koten::CIndex second;
    if (!second.IsOpen() && !second.Open(g_strDir, "Index", koten::SearchTarget::kWhole)) {
        state.SkipWithError("cannot open the book a second time");
        // Leaves before the loop is entered, since there is no second index to share the documents
        // with.
        return;
    }
    const std::vector<std::uint32_t> docs = SearchDocs(query);
    std::size_t rows = 0;
    for (auto _ : state) {
        const koten::CollocateResult r = koten::Collocates({&g_Index, &second}, docs, query,
                                                           koten::SearchTarget::kWhole, true, g_Unigrams,
                                                           koten::CollocateOptions());
        rows = r.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["collocates"] = static_cast<double>(rows);
}

// The table is local to each iteration, so every pass pays for a full build as well as for picking
// the top 50. Nothing carries over from one pass to the next.
void Ngrams(benchmark::State& state, const koten::StatsRange& range, int n) {
    for (auto _ : state) {
        koten::CNgramTable table;
        table.Build(g_Index.FileList(), range, n, koten::SearchTarget::kWhole, {}, true);
        const std::vector<koten::NgramRow> top = koten::TopNgrams(table, 50);
        benchmark::DoNotOptimize(top.data());
        state.counters["distinct"] = static_cast<double>(table.Distinct());
    }
}

// Linear scan that returns the first record with exactly this name, or -1 when none has it. It
// starts at 1, so record 0, which main uses for the whole-book range, is never returned.
std::int32_t RecordNamed(const std::u16string& name) {
    for (std::int32_t r = 1; r < g_Contents.NodeCount(); ++r)
        if (g_Contents.Item(r).Name() == name) return r;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argc and argv before anything else runs.
    benchmark::Initialize(&argc, argv);
    const char* data = std::getenv("KOTEN_DATA");
    g_strDir = data ? data : koten::ExecutableDir();
    // The || stops at the first failure: the contents are not loaded when the index does not open.
    if (!g_Index.Open(g_strDir, "Index", koten::SearchTarget::kWhole) ||
        !g_Contents.Load(koten::JoinPath(g_strDir, "vesk.dir"), nullptr).opened) {
        std::fprintf(stderr, "cannot open the book in %s\n", g_strDir.c_str());
        return 1;
    }
    const std::uint32_t documents = g_Index.FileList().GetRecordCount();
    g_Book = koten::RangeOfRecord(g_Contents, 0, documents);
    const std::int32_t tang = RecordNamed(u"唐詩三百首");
    // Static storage lets the captureless lambda registered below use the range without capturing
    // it.
    static const koten::StatsRange tangRange = koten::RangeOfRecord(g_Contents, tang, documents);

    // Benchmarks run in registration order by default, so this one comes first to fill g_Unigrams
    // for the collocate benchmarks. One iteration and three repetitions make three builds.
    benchmark::RegisterBenchmark("whole book: unigram table (built once per range)", [](benchmark::State& s) {
        for (auto _ : s) g_Unigrams.Build(g_Index.FileList(), g_Book, 1, koten::SearchTarget::kWhole);
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    benchmark::RegisterBenchmark("collocates 之 (search and spans)", [](benchmark::State& s) { Collocates(s, u"之"); })
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    // Three iterations in each of five repetitions make 15 timed searches, against three for 之.
    benchmark::RegisterBenchmark("collocates 明月 (search and spans)", [](benchmark::State& s) { Collocates(s, u"明月"); })
        ->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    benchmark::RegisterBenchmark("collocates 之 after the search", [](benchmark::State& s) {
        CollocatesAfterSearch(s, u"之");
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    // The function is entered once per repetition, so its untimed search runs five times while the
    // collocates call runs 15 times.
    benchmark::RegisterBenchmark("collocates 明月 after the search", [](benchmark::State& s) {
        CollocatesAfterSearch(s, u"明月");
    })->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    // UseRealTime matters most here: the default CPU time counts the main thread only and would
    // miss work done on other threads.
    benchmark::RegisterBenchmark("collocates 之 after the search, two indexes", [](benchmark::State& s) {
        CollocatesOnTwoIndexes(s, u"之");
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    benchmark::RegisterBenchmark("collocates 明月 after the search, two indexes", [](benchmark::State& s) {
        CollocatesOnTwoIndexes(s, u"明月");
    })->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    // RecordNamed gives -1 when the book has no such title, and the benchmark is then not
    // registered at all.
    if (tang > 0)
        benchmark::RegisterBenchmark("ngrams n=2 of 唐詩三百首", [](benchmark::State& s) { Ngrams(s, tangRange, 2); })
            ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    benchmark::RegisterBenchmark("ngrams n=2 of the whole book", [](benchmark::State& s) { Ngrams(s, g_Book, 2); })
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    // Registered ahead of the distribution benchmark, which needs g_Sizes filled.
    benchmark::RegisterBenchmark("whole book: page sizes (built once per range)", [](benchmark::State& s) {
        for (auto _ : s) g_Sizes = koten::CountPageCharacters(g_Index.FileList(), g_Book, koten::SearchTarget::kWhole).value();
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
    benchmark::RegisterBenchmark("distribution of 劍 after the search", [](benchmark::State& s) {
        // Filled in step with docs by SearchDocs, before the timed loop.
        std::vector<std::uint32_t> hits;
        const std::vector<std::uint32_t> docs = SearchDocs(u"劍", &hits);
        std::size_t n = 0;
        for (auto _ : s) {
            // One pass covers all three levels plus the hit strip. The sum n keeps growing over
            // the ten iterations and serves only to keep the results in use.
            for (const int level : {1, 2, 3})
                n += koten::RatesByNode(g_Contents, 1, g_Contents.NodeCount(), level, g_Book, g_Sizes, docs, hits).size();
            n += koten::HitStrip(g_Book, docs, hits).size();
        }
        benchmark::DoNotOptimize(n);
    })->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    // Runs the registered benchmarks that match the command-line filter; the globals must be
    // loaded by now.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
