// Parallels on a real book, in-process: the index is opened once, then the
// parallels of a 100-character passage and of a whole volume are found
// again and again; the medians are printed at the end (no time is
// asserted).
//
//   parallels_bench [benchmark flags]
//   KOTEN_DATA=DIR   the book (default: the folder of the executable)
//   KOTEN_DOC=N      the page the passages come from (default: the book's
//                    middle page); the 100 characters are the first 100
//                    matchable ones of the page and the following pages, the
//                    volume is the contents record of level 3 covering it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "core/search/index.h"
#include "core/search/page_text.h"
#include "core/search/parallels.h"

namespace {

using namespace koten;

struct Fixture {
    std::string dir;
    CIndex index;
    CContents contents;
    std::vector<PassageSpan> hundred;  // the 100-character passage
    std::vector<PassageSpan> volume;   // the volume's pages
    std::size_t volumeChars = 0;
    std::string volumeName;
    bool ok = false;
};

const ContentsNodeTag* VolumeCovering(const ContentsNodeTag* node, std::uint32_t doc) {
    if (node->level == 3 && Covers(*node, doc)) return node;
    for (const auto& c : node->children)
        if (const ContentsNodeTag* v = VolumeCovering(c.get(), doc)) return v;
    return nullptr;
}

Fixture& Book() {
    static Fixture f;
    static bool made = false;
    if (made) return f;
    made = true;
    const char* env = std::getenv("KOTEN_DATA");
    const std::string dir = env ? env : ExecutableDir();
    f.dir = dir;
    if (!f.index.Open(dir, "Index", SearchTarget::kWhole)) {
        std::fprintf(stderr, "parallels_bench: no book in %s (set KOTEN_DATA)\n", dir.c_str());
        return f;
    }
    f.contents.Load(JoinPath(dir, "vesk.dir"), nullptr);
    const std::uint32_t count = f.index.FileList().GetRecordCount();
    const char* docEnv = std::getenv("KOTEN_DOC");
    std::uint32_t doc = docEnv ? static_cast<std::uint32_t>(std::strtoul(docEnv, nullptr, 10)) : count / 2;
    // 100 matchable characters from the start of the page on.
    int need = 100;
    for (std::uint32_t d = doc; d < count && need > 0; ++d) {
        std::u32string text;
        if (!ReadPageText(f.index, d, text)) break;
        const std::vector<std::int32_t> pos = MatchablePositions(text, 0, static_cast<std::int32_t>(text.size()));
        if (pos.empty()) continue;
        const int take = std::min<int>(need, static_cast<int>(pos.size()));
        f.hundred.push_back({d, 0, pos[static_cast<std::size_t>(take - 1)] + 1});
        need -= take;
    }
    if (const ContentsNodeTag* v = VolumeCovering(f.contents.Root(), doc)) {
        std::string name;
        for (char16_t c : v->name) name += c < 0x80 ? static_cast<char>(c) : '?';
        for (std::int32_t d = v->docID - 1; d < v->docID - 1 + v->docNo && d < static_cast<std::int32_t>(count); ++d) {
            std::u32string text;
            if (!ReadPageText(f.index, static_cast<std::uint32_t>(d), text)) continue;
            f.volumeChars += MatchablePositions(text, 0, static_cast<std::int32_t>(text.size())).size();
            f.volume.push_back({static_cast<std::uint32_t>(d), 0, -1});
        }
    }
    std::printf("book: %u pages; passage from page %u; volume: %zu pages, %zu matchable characters\n", count, doc,
                f.volume.size(), f.volumeChars);
    f.ok = !f.hundred.empty();
    return f;
}

void Run(benchmark::State& state, const std::vector<PassageSpan>& spans) {
    Fixture& f = Book();
    if (!f.ok || spans.empty()) {
        state.SkipWithError("no book");
        return;
    }
    CParallelFinder finder(f.index);
    finder.MapPages(f.dir);
    ParallelOptions opt;
    std::vector<Parallel> found;
    for (auto _ : state) {
        finder.FindForSpans(spans, opt, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["parallels"] = static_cast<double>(found.size());
    state.counters["candidate_pages"] = static_cast<double>(finder.CandidatePages());
}

void BM_Passage100(benchmark::State& state) { Run(state, Book().hundred); }
void BM_Volume(benchmark::State& state) { Run(state, Book().volume); }

BENCHMARK(BM_Passage100)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_Volume)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
