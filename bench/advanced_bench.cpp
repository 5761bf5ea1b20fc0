// The advanced syntax's searches on a real book, in-process: NEAR/BEFORE
// pairs, an exclusion and a search within an earlier result, each beside the
// plain AND of the same keywords (the alternative: what a reader would run
// without the operators), one row each; the advanced search also on the
// calling thread alone (CIndex::SetHelperThreads(false)).
//
//   advanced_bench [benchmark flags]
//   KOTEN_DATA=DIR   the book (default: the folder of the executable)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/search/narrowing_trail.h"

namespace {

struct Case {
    const char* name;
    const char* advanced;  // the advanced query
    const char* plain;     // the plain AND beside it
    const char* within;    // when set: the advanced query runs within this plain query's pages
};

const std::vector<Case> kCases = {
    {"不 NEAR/5 人", "不 NEAR/5 人", "不 人", nullptr},
    {"之 NEAR/3 也", "之 NEAR/3 也", "之 也", nullptr},
    {"明月 NEAR/5 秋", "明月 NEAR/5 秋", "明月 秋", nullptr},
    {"明月 BEFORE/10 光", "明月 BEFORE/10 光", "明月 光", nullptr},
    {"明月 -秋", "明月 -秋", "明月 秋", nullptr},
    {"酒 within 月", "酒", "月 酒", "月"},
};

koten::CIndex& Index() {
    static koten::CIndex index;
    static bool opened = false;
    if (!opened) {
        const char* env = std::getenv("KOTEN_DATA");
        const std::string dir = env && *env ? env : koten::ExecutableDir();
        if (!index.Open(dir, "Index", koten::SearchTarget::kWhole)) {
            std::fprintf(stderr, "advanced_bench: cannot open the book in %s\n", dir.c_str());
            std::exit(1);
        }
        opened = true;
    }
    return index;
}


void BM_Advanced(benchmark::State& state, const Case& c, bool helperThreads) {
    koten::CIndex& index = Index();
    index.SetHelperThreads(helperThreads);
    std::vector<std::uint32_t> pages;
    if (c.within) {
        index.SearchAnd(koten::Utf8ToUtf16(c.within), true, true);
        pages = koten::SortedPages(index.GetResultDocs());
    }
    const std::u16string q = koten::Utf8ToUtf16(c.advanced);
    for (auto _ : state) {
        index.SearchAdvanced(q, false, true, true, c.within ? &pages : nullptr);
        benchmark::DoNotOptimize(index.GetResultCount());
    }
    state.counters["pages"] = index.GetResultCount();
    index.SetHelperThreads(true);
}

void BM_Plain(benchmark::State& state, const Case& c) {
    koten::CIndex& index = Index();
    const std::u16string q = koten::Utf8ToUtf16(c.plain);
    for (auto _ : state) {
        index.SearchAnd(q, true, true);
        benchmark::DoNotOptimize(index.GetResultCount());
    }
    state.counters["pages"] = index.GetResultCount();
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("advanced/") + c.name).c_str(), BM_Advanced, c, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("advanced, one thread/") + c.name).c_str(), BM_Advanced, c, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("plain AND/") + c.plain).c_str(), BM_Plain, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
