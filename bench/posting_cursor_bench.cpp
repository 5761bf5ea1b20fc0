// Decoding a posting list through CIndex's checked cursor (every byte
// bounds-checked, chain links counted, blocks scattered through the mapped
// file) against the unchecked alternative: a plain pointer over the same
// list bytes held contiguously in memory. Prints the ratio checked/plain.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dataset/filelist_writer.h"
#include "core/dataset/index_writer.h"
#include "core/search/index.h"
#include "ratio_reporter.h"

namespace {

// Both decode loops count with these two constants instead of the lengths stored in the list, so
// the data built below and the loops must change together.
constexpr std::uint32_t kDocs = 4000;
constexpr std::uint32_t kPositionsPerDoc = 300;

struct Data {
    std::string dir;
    std::string listBytes;
    koten::CIndex index;
    Data() {
        char templ[] = "/tmp/koten-bench-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template has to be a writable array.
        if (!::mkdtemp(templ)) std::abort();
        dir = templ;
        koten::CIndexWriter w;
        w.SetShuffleSeed(99);
        std::string error;
        for (std::uint32_t d = 0; d < kDocs; ++d) {
            std::vector<std::uint32_t> positions;
            // The stride runs from 1 to 300 with d, so the largest position is 299 * 300 = 89,700.
            for (std::uint32_t k = 0; k < kPositionsPerDoc; ++k) positions.push_back(k * (1 + d % 300));
            if (!w.AddDocument(0, d * 3, positions, &error)) std::abort();
            // Other slots interleave blocks with slot 0's in the file.
            if (!w.AddDocument(1 + static_cast<std::int32_t>(d % 50), d, {1, 2, 3}, &error)) std::abort();
        }
        listBytes = w.ListBytes(0);
        koten::CFileListWriter fl;
        if (!w.Write(dir, "Index", 0, &error) || !fl.Create(dir, "Index", 0, "", 100, &error) ||
            !fl.Finish(&error) || !index.Open(dir, "Index", koten::SearchTarget::kWhole))
            std::abort();
    }
    ~Data() {
        // Members are destroyed only after this body has run, so the index is closed by hand
        // before its directory is deleted. The error_code overload keeps a failed removal from
        // throwing out of the destructor.
        index.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Data& Shared() {
    // Built on the first call, which both benchmarks make before their timed loop, and destroyed
    // at normal exit, which removes the directory.
    static Data data;
    return data;
}

// Walks the list: per entry the document delta, the length, every position.
void BM_CheckedCursor(benchmark::State& state) {
    const koten::CIndexFiles& index = Shared().index.Files();
    for (auto _ : state) {
        koten::PostingCursor c = index.StartCursor(0);
        std::uint64_t sum = 0;
        std::uint32_t doc = 0;
        for (std::uint32_t e = 0; e < kDocs; ++e) {
            std::uint32_t delta = 0, v = 0;
            std::uint8_t lo = 0, hi = 0;
            index.ReadPacked(c, delta);
            doc += delta;
            // The two length bytes are read only to move past them; the plain loop skips them with
            // p += 2.
            index.ReadByte(c, lo);
            index.ReadByte(c, hi);
            for (std::uint32_t k = 0; k < kPositionsPerDoc; ++k) {
                index.ReadPacked(c, v);
                sum += v;
            }
        }
        benchmark::DoNotOptimize(sum + doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().listBytes.size()));
}

// The top bits of the first byte give the size: below 0x80 it is the value itself, below 0xC0 it
// starts a 14-bit value in two bytes, otherwise a 22-bit value in three. 81 2C gives (1 << 8) |
// 0x2C = 300, and C1 5E 64 gives 89,700. Nothing checks for the end of the list, so the caller
// must ask for no more values than it holds.
std::uint32_t Packed(const unsigned char*& p) {
    const std::uint32_t b0 = *p++;
    if (b0 < 0x80) return b0;
    if (b0 < 0xC0) return ((b0 & 0x3F) << 8) | *p++;
    const std::uint32_t v = ((b0 & 0x3F) << 16) | (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
    p += 2;
    return v;
}

void BM_PlainPointer(benchmark::State& state) {
    const std::string& bytes = Shared().listBytes;
    for (auto _ : state) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        std::uint64_t sum = 0;
        std::uint32_t doc = 0;
        for (std::uint32_t e = 0; e < kDocs; ++e) {
            doc += Packed(p);
            p += 2;
            for (std::uint32_t k = 0; k < kPositionsPerDoc; ++k) sum += Packed(p);
        }
        benchmark::DoNotOptimize(sum + doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_CheckedCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPointer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    koten::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered function names; if a filter leaves either one out, no
    // ratio is printed.
    reporter.PrintRatio("BM_CheckedCursor", "BM_PlainPointer",
                        "checked cursor over scattered mapped blocks / plain pointer over contiguous bytes");
    benchmark::Shutdown();
    return 0;
}
