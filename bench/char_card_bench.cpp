// The character card's build time on the default book: the Unihan lookup,
// the unfolded counts of the character and of each form of its variant
// group, the range and the parts (core/chars/char_card.h), as the window
// builds it on a click. The goal is a card within 30 ms of the click; the
// medians of repeated runs are printed, with their ratio to that budget.
//
//   char_card_bench [benchmark flags]   KOTEN_DATA=DIR names the book,
//                                       KOTEN_UNIHAN=FILE the table
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/chars/char_card.h"
#include "core/chars/unihan_place.h"
#include "core/common/data_lookup.h"
#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/search/index.h"
#include <map>

namespace {

constexpr std::int32_t kCollectionsPart = 104;  // 集部 of the default book, the range
constexpr double kBudgetMs = 30.0;

std::string g_Dir;
koten::CUnihanTable g_Table;
koten::CIndex g_Index;
koten::CContents g_Contents;

// Keeps each run's real time per iteration, the medians of repeated runs
// included (RatioReporter keeps plain runs only).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) m_mapTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "what: <ms> ms, <ratio> of the budget" when both ran.
    void PrintMedian(const std::string& name, const std::string& budget, const char* what) const {
        const auto x = m_mapTimes.find(name), y = m_mapTimes.find(budget);
        if (x != m_mapTimes.end() && y != m_mapTimes.end() && y->second > 0)
            std::printf("%s: %.3g ms, %.3g of the 30 ms budget\n", what, x->second, x->second / y->second);
    }

private:
    std::map<std::string, double> m_mapTimes;
};

void BM_Card(benchmark::State& state, std::uint32_t cp) {
    std::int64_t hits = 0;
    for (auto _ : state) {
        const koten::CharCard card = koten::BuildCharCard(cp, &g_Table, &g_Index, &g_Contents, kCollectionsPart);
        hits = card.book.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["occurrences"] = static_cast<double>(hits);
}

// What the first card also pays: opening the table and the card's own index.
void BM_OpenSources(benchmark::State& state) {
    for (auto _ : state) {
        koten::CUnihanTable table;
        koten::CIndex index;
        index.SetHelperThreads(false);
        benchmark::DoNotOptimize(table.Open(koten::FindUnihanTable()));
        benchmark::DoNotOptimize(index.Open(g_Dir, "Index", koten::SearchTarget::kWhole));
    }
}

void BM_Budget30ms(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(kBudgetMs / 1000.0);
}

BENCHMARK_CAPTURE(BM_Card, xue_traditional, 0x5B78)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Card, xue_simplified, 0x5B66)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Card, zhi_commonest, 0x4E4B)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Card, extension_b, 0x222D9)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSources)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Budget30ms)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* env = std::getenv("KOTEN_DATA");
    g_Dir = env ? env : koten::LookUpDataDir("", koten::DataLookupEnv::FromProcess()).dir;
    if (!koten::HoldsDataSet(g_Dir)) {
        std::fprintf(stderr, "char_card_bench: no book in %s (run scripts/dataset, or set KOTEN_DATA)\n", g_Dir.c_str());
        return 0;
    }
    const std::string table = koten::FindUnihanTable();
    if (table.empty() || !g_Table.Open(table))
        std::fprintf(stderr, "char_card_bench: no character table; the cards are timed without it\n");
    g_Index.SetHelperThreads(false);  // as the window's card index
    if (!g_Index.Open(g_Dir, "Index", koten::SearchTarget::kWhole) ||
        !g_Contents.Load(koten::JoinPath(g_Dir, "vesk.dir"), nullptr).opened) {
        std::fprintf(stderr, "char_card_bench: cannot open the book in %s\n", g_Dir.c_str());
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* budget = "BM_Budget30ms/iterations:1/manual_time";
    reporter.PrintMedian("BM_Card/xue_traditional/repeats:15_median", budget, "card of 學 (median)");
    reporter.PrintMedian("BM_Card/xue_simplified/repeats:15_median", budget, "card of 学 (median)");
    reporter.PrintMedian("BM_Card/zhi_commonest/repeats:15_median", budget, "card of 之 (median)");
    reporter.PrintMedian("BM_Card/extension_b/repeats:15_median", budget, "card of U+222D9 (median)");
    reporter.PrintMedian("BM_OpenSources/repeats:5_median", budget, "first card's opening of table and index (median)");
    benchmark::Shutdown();
    return 0;
}
