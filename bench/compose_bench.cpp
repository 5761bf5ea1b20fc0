// Result pages with variant folding. The folded walk (ComposeFoldedPage)
// against the definition (list every variant form, one composition pass per
// distinct keyword), on a page of about 7 KB of CJK text with headings,
// paragraphs and annotations. Every query character has three forms; the
// page mixes all forms and holds the whole query twice. A second page mixes
// 於 and 于 (one group) into its paragraphs, for keywords 於*於*… of growing
// length. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/search/result_page.h"
#include "core/search/variants.h"
#include "ratio_reporter.h"

namespace {

constexpr std::uint32_t kGroupBase = 0x4E00;  // group i: base + 3i, +1, +2
constexpr int kGroups = 20;

struct Data {
    koten::CVariantTable table;
    std::string page;
    std::u16string query20, query20split, query8, queryGaps, queryStars;

    Data() {
        std::string text;
        for (int g = 0; g < kGroups; ++g) {
            char line[64];
            const std::uint32_t b = kGroupBase + 3 * static_cast<std::uint32_t>(g);
            std::snprintf(line, sizeof line, "%X,%X,%X\n", b, b + 1, b + 2);
            text += line;
        }
        table.LoadFromBytes(text);

        std::mt19937 rng(7);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // 60 characters with variants, 40 without.
        auto character = [&]() {
            std::string s;
            const int r = pick(100);
            koten::AppendUtf8(s, r < 60 ? kGroupBase + static_cast<std::uint32_t>(r) : 0x6000 + static_cast<std::uint32_t>(r));
            return s;
        };
        // Runs of the query in some variant form, so that long prefixes survive.
        auto queryRun = [&](int len) {
            std::string s;
            const int from = pick(kGroups - len + 1);
            for (int k = 0; k < len; ++k)
                koten::AppendUtf8(s, kGroupBase + 3 * static_cast<std::uint32_t>(from + k) + static_cast<std::uint32_t>(pick(3)));
            return s;
        };
        std::string first;
        for (int para = 0; para < 12; ++para) {
            first += "<h4>" + character() + character() + character() + "</h4><p>";
            for (int i = 0; i < 150; ++i) {
                const int r = pick(100);
                if (r < 4) first += queryRun(2 + pick(6));
                else if (r < 6) first += "<font size=-1 color=\"#993366\">" + character() + character() + queryRun(3) + "</font>";
                else first += character();
            }
        }
        // Two whole 20-character runs in mixed forms, so every query hits.
        std::string whole1, whole2;
        for (int k = 0; k < kGroups; ++k) {
            const std::uint32_t b = kGroupBase + 3 * static_cast<std::uint32_t>(k);
            koten::AppendUtf8(whole1, b + static_cast<std::uint32_t>(pick(3)));
            koten::AppendUtf8(whole2, b + static_cast<std::uint32_t>(pick(3)));
        }
        first += "<p>" + whole1 + character() + whole2;
        page = "<html><head><title>" + character() + character() + "</title></head><body><table><tr><TD>" + first +
               "</TD><TD>" + character() + "</TD></tr></table></body></html>";

        for (int k = 0; k < 20; ++k) {
            const std::uint32_t b = kGroupBase + 3 * static_cast<std::uint32_t>(k);
            koten::AppendUtf16(query20, b);
            if (k > 0 && k % 5 == 0) query20split += u' ';
            koten::AppendUtf16(query20split, b);
            if (k < 8) koten::AppendUtf16(query8, b);
            if (k < 6) {
                if (k > 0) queryStars += u'*';
                koten::AppendUtf16(queryStars, b);
            }
            if (k < 10) {
                if (k > 0) queryGaps += u"??";
                koten::AppendUtf16(queryGaps, b);
            }
        }
    }
};

// Twelve paragraphs of 150 characters, each character 於 or 于 with
// probability 6%, and a table where they are one group.
struct StarData {
    koten::CVariantTable table;
    std::string page;

    StarData() {
        table.LoadFromBytes("65BC,4E8E\n");
        std::mt19937 rng(11);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        std::string cell;
        for (int para = 0; para < 12; ++para) {
            cell += "<h4>\xE5\xBA\x8F</h4><p>";
            for (int i = 0; i < 150; ++i) {
                const int r = pick(100);
                koten::AppendUtf8(cell, r < 3 ? 0x65BC : r < 6 ? 0x4E8E : 0x6000 + static_cast<std::uint32_t>(r));
            }
        }
        page = "<html><head><title>t</title></head><body><table><tr><TD>" + cell + "</TD><TD>x</TD></tr></table></body></html>";
    }
};

StarData& SharedStars() {
    static StarData data;
    return data;
}

// 於*於*… with the given number of 於.
std::u16string Stars(int count) {
    std::u16string q;
    for (int i = 0; i < count; ++i) q += i ? u"*於" : u"於";
    return q;
}

// The definition: every form, joined by spaces, composed keyword by keyword.
int ListingForms(const std::string& page, const std::u16string& query, const koten::CVariantTable& table,
                 std::string& out) {
    std::u16string joined;
    for (const std::u16string& form : table.ExpandVariants(query)) {
        if (!joined.empty()) joined += u' ';
        joined += form;
    }
    return koten::ComposeStoredPage(page, 0, joined, koten::SearchTarget::kWhole, out);
}

Data& Shared() {
    static Data data;
    return data;
}

void Folded(benchmark::State& state, const std::u16string& query) {
    const Data& d = Shared();
    int anchors = 0;
    for (auto _ : state) {
        std::string out;
        anchors = koten::ComposeFoldedPage(d.page, 0, query, d.table, koten::SearchTarget::kWhole, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["anchors"] = anchors;
}

void BM_Folded20OneKeyword(benchmark::State& state) { Folded(state, Shared().query20); }
void BM_Folded20FourKeywords(benchmark::State& state) { Folded(state, Shared().query20split); }
void BM_Folded8(benchmark::State& state) { Folded(state, Shared().query8); }
// Ten characters with two wildcards between each: 3^10 forms, and every
// character alone occurs all over the page.
void BM_Folded10WithGaps(benchmark::State& state) { Folded(state, Shared().queryGaps); }
// Six characters joined by "*": 729 forms, each part a single character.
void BM_Folded6WithStars(benchmark::State& state) { Folded(state, Shared().queryStars); }

void BM_Expanded8(benchmark::State& state) {
    const Data& d = Shared();
    int anchors = 0;
    for (auto _ : state) {
        std::string out;
        anchors = ListingForms(d.page, d.query8, d.table, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["anchors"] = anchors;
}

// 於*於*… with state.range(0) characters 於: 2^n forms.
void BM_FoldedStars(benchmark::State& state) {
    const StarData& d = SharedStars();
    const std::u16string query = Stars(static_cast<int>(state.range(0)));
    int anchors = 0;
    for (auto _ : state) {
        std::string out;
        anchors = koten::ComposeFoldedPage(d.page, 0, query, d.table, koten::SearchTarget::kWhole, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["anchors"] = anchors;
}

void BM_ListingStars(benchmark::State& state) {
    const StarData& d = SharedStars();
    const std::u16string query = Stars(static_cast<int>(state.range(0)));
    int anchors = 0;
    for (auto _ : state) {
        std::string out;
        anchors = ListingForms(d.page, query, d.table, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["anchors"] = anchors;
}

// One pass without folding: the floor of any result page.
void BM_PlainPass20(benchmark::State& state) {
    const Data& d = Shared();
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(koten::ComposeStoredPage(d.page, 0, d.query20, koten::SearchTarget::kWhole, out));
    }
}

BENCHMARK(BM_Folded20OneKeyword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Folded20FourKeywords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Folded8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Folded10WithGaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Folded6WithStars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expanded8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldedStars)->Arg(8)->Arg(12)->Arg(16)->Arg(24)->Arg(32)->Arg(48)->Unit(benchmark::kMillisecond);
// Listing the forms is feasible only for the short ones.
BENCHMARK(BM_ListingStars)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    koten::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page: %zu bytes\n", Shared().page.size());
    reporter.PrintRatio("BM_Expanded8", "BM_Folded8", "8-character query (6561 forms), listing forms / folded walk");
    reporter.PrintRatio("BM_Folded20OneKeyword", "BM_PlainPass20", "20-character query (3^20 forms), folded walk / one plain pass");
    reporter.PrintRatio("BM_Folded20FourKeywords", "BM_PlainPass20", "20 characters in 4 keywords, folded walk / one plain pass");
    reporter.PrintRatio("BM_Folded10WithGaps", "BM_PlainPass20", "10 characters with ?? between, folded walk / one plain pass");
    reporter.PrintRatio("BM_ListingStars/8", "BM_FoldedStars/8", "8 of 於 joined by * (256 forms), listing forms / folded walk");
    reporter.PrintRatio("BM_ListingStars/12", "BM_FoldedStars/12", "12 of 於 joined by * (4096 forms), listing forms / folded walk");
    reporter.PrintRatio("BM_FoldedStars/16", "BM_FoldedStars/8", "於*於*…, 16 against 8 characters, folded walk");
    reporter.PrintRatio("BM_FoldedStars/24", "BM_FoldedStars/16", "於*於*…, 24 against 16 characters, folded walk");
    reporter.PrintRatio("BM_FoldedStars/32", "BM_FoldedStars/24", "於*於*…, 32 against 24 characters, folded walk");
    reporter.PrintRatio("BM_FoldedStars/48", "BM_FoldedStars/32", "於*於*…, 48 against 32 characters, folded walk");
    benchmark::Shutdown();
    return 0;
}
