// Index writing for the data-set build: the spill writer (bounded memory,
// sorted runs on disk) against the in-memory writer, on the postings of a
// generated book (documents of a few hundred characters over a Zipf-like
// vocabulary). Prints spill / in-memory time ratios. The whole build at
// scale (hundreds of millions of characters, time and peak memory) is
// measured by bench/build_scale.sh.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/dataset/index_writer.h"
#include "core/dataset/spill_index_writer.h"
#include "ratio_reporter.h"

namespace koten {
namespace {

struct Entry {
    std::int32_t slot;
    std::uint32_t doc;
    std::vector<std::uint32_t> positions;
};

// Documents of ~300 characters drawn from 8,000 slots with Zipf weights.
const std::vector<Entry>& Book() {
    static const std::vector<Entry> book = [] {
        std::mt19937 rng(11);
        std::vector<double> weights(8000);
        for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / std::pow(static_cast<double>(i + 1), 1.05);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::vector<Entry> out;
        std::vector<std::vector<std::uint32_t>> bySlot(8000);
        for (std::uint32_t doc = 0; doc < 40000; ++doc) {
            for (auto& v : bySlot) v.clear();
            std::uint32_t pos = 0;
            for (int c = 0; c < 300; ++c) {
                if (c % 40 == 0 && c) pos += 301;  // paragraph gap
                bySlot[static_cast<std::size_t>(pick(rng))].push_back(pos++);
            }
            for (std::int32_t s = 0; s < 8000; ++s)
                if (!bySlot[static_cast<std::size_t>(s)].empty())
                    out.push_back(Entry{s * 3, doc, bySlot[static_cast<std::size_t>(s)]});
        }
        return out;
    }();
    return book;
}

std::string TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "koten-build-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) return ".";
    return templ;
}

void BM_InMemoryWriter(benchmark::State& state) {
    const auto& book = Book();
    const std::string dir = TempDir();
    for (auto _ : state) {
        CIndexWriter w;
        std::string error;
        for (const auto& e : book) w.AddDocument(e.slot, e.doc, e.positions, &error);
        w.Write(dir, "Mem", 0, &error);
    }
    std::filesystem::remove_all(dir);
}

void BM_SpillWriter(benchmark::State& state) {
    const auto& book = Book();
    const std::string dir = TempDir();
    std::size_t runs = 0;
    for (auto _ : state) {
        CSpillIndexWriter w(dir, "run", static_cast<std::size_t>(state.range(0)) << 20);
        std::string error;
        for (const auto& e : book) w.AddDocument(e.slot, e.doc, e.positions, &error);
        runs = w.RunCount();
        w.Write(dir, "Spill", 0, &error);
    }
    state.counters["runs"] = static_cast<double>(runs);
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_InMemoryWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpillWriter)->Arg(8)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koten

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    koten::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SpillWriter/8", "BM_InMemoryWriter", "spill writer, 8 MiB budget / in-memory writer");
    reporter.PrintRatio("BM_SpillWriter/1024", "BM_InMemoryWriter", "spill writer, no spill / in-memory writer");
    benchmark::Shutdown();
    return 0;
}
