// Searching a generated book through the index against a brute-force scan
// of the same pages' unscrambled texts held in memory. The book: 20,000
// pages of 300 characters drawn from 3,000 ideographs with Zipf-like
// frequencies (the commonest few occur on nearly every page), written with
// the data-set writers (corpus store, whole-text index, variant table).
// Each query runs both ways; the two must agree on every page and hit count
// (checked once before timing), and the scan/index time ratio is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/dataset/filelist_writer.h"
#include "core/dataset/index_writer.h"
#include "core/dataset/variant_writer.h"
#include "core/search/index.h"
#include "core/search/variants.h"

namespace {

constexpr std::uint32_t kPages = 20000;
constexpr std::uint32_t kPageChars = 300;
constexpr std::uint32_t kAlphabet = 3000;
// Ranks 0 to 2999 map to 0x4E00 to 0x59B7, so kRareVariant is never drawn by chance and appears
// only where the book places it.
constexpr std::uint32_t kFirstChar = 0x4E00;
// A rare character folded together with the 7th commonest.
constexpr std::uint32_t kRareVariant = 0x9F00;

std::uint32_t Ranked(std::uint32_t rank) { return kFirstChar + rank; }

struct Book {
    std::string dir;
    // Filled from the same characters that go into the index, which makes it the reference the
    // index results are checked against.
    std::vector<std::vector<std::uint32_t>> pages;  // code points, unscrambled
    koten::CIndex index;

    Book() {
        char templ[] = "/tmp/koten-search-bench-XXXXXX";
        if (!::mkdtemp(templ)) std::abort();
        dir = templ;
        // The fixed seed gives the same random sequence on each run, so timings are taken over the
        // same book.
        std::mt19937 rng(2024);
        std::vector<double> cdf(kAlphabet);
        double sum = 0;
        // Running sum of the weights 1/(rank + 1), left unnormalised: 1, 1.5, 1.83 and so on. The
        // distribution below draws from 0 up to the final sum instead of 1.
        for (std::uint32_t r = 0; r < kAlphabet; ++r) cdf[r] = sum += 1.0 / (r + 1);
        std::uniform_real_distribution<double> u(0, sum);
        std::string error;
        koten::CFileListWriter files;
        koten::CIndexWriter writer;
        if (!files.Create(dir, "Index", 1, "bench", 100, &error)) std::abort();
        const std::int32_t groupSlot = koten::kFirstVariantSlot;
        for (std::uint32_t d = 0; d < kPages; ++d) {
            std::vector<std::uint32_t> page(kPageChars);
            // The first entry not below the drawn number gives the rank: 1.2 lies above cdf[0] = 1
            // and below cdf[1] = 1.5, so it picks rank 1. Draws stay below the last entry, so the
            // rank stays below kAlphabet.
            for (auto& cp : page)
                cp = Ranked(static_cast<std::uint32_t>(std::lower_bound(cdf.begin(), cdf.end(), u(rng)) - cdf.begin()));
            // Puts the rare character on 400 of the 20,000 pages, at a place that moves with d:
            // page 350 gets it at position 50.
            if (d % 50 == 0) page[d % kPageChars] = kRareVariant;
            // Collects the page's positions by slot, since the writer takes all positions of a
            // slot in one call per page. Walking x upwards leaves each list ascending.
            std::map<std::int32_t, std::vector<std::uint32_t>> postings;
            std::string html = "<html>";
            for (std::uint32_t x = 0; x < kPageChars; ++x) {
                postings[koten::CIndex::CharToTermSlot(page[x])].push_back(x);
                // Both members of the variant group are posted a second time under the shared
                // slot, besides their own. The pair has to match the group passed to
                // WriteVariantTable below.
                if (page[x] == Ranked(6) || page[x] == kRareVariant) postings[groupSlot].push_back(x);
                koten::AppendUtf8(html, page[x]);
            }
            html += "</html>";
            for (auto& [slot, positions] : postings)
                if (!writer.AddDocument(slot, d, positions, &error)) std::abort();
            char name[64];
            // Page 1234 becomes b\1\0235.htm: a folder per thousand pages, numbered from 0, and
            // files numbered from 1.
            std::snprintf(name, sizeof name, "b\\%u\\%04u.htm", d / 1000, d % 1000 + 1);
            // This call takes no page number, so pages must be added in the same order as the d
            // used for the postings.
            if (!files.AddDocument(name, html, &error)) std::abort();
            pages.push_back(std::move(page));
        }
        // The index is opened last, after the store, the postings and the variant table are
        // written; the first step to fail ends the program.
        if (!files.Finish(&error) || !writer.Write(dir, "Index", 0, &error) ||
            !koten::WriteVariantTable(dir, {{Ranked(6), kRareVariant}}, &error) || !index.Open(dir, "Index", koten::SearchTarget::kWhole))
            std::abort();
    }
    ~Book() {
        // Closed before the directory goes, because the member's own destructor runs only after
        // this body.
        index.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Book& Shared() {
    static Book book;
    return book;
}

// --- the brute-force scan ----------------------------------------------

constexpr std::uint32_t kAny = 0;  // "?"

// One keyword in the form the scan understands. Two phrases stand for a keyword with "*" between
// them; an empty variantsOf means characters must match exactly.
struct ScanKeyword {
    std::vector<std::vector<std::uint32_t>> phrases;  // one or two phrases
    std::vector<std::uint32_t> variantsOf;            // extra members of phrase characters' group
};

bool Same(std::uint32_t want, std::uint32_t got, const ScanKeyword& k) {
    // kAny is 0, which no generated page contains, so it cannot be mistaken for a real character.
    if (want == kAny || want == got) return true;
    // Folding applies only if both characters belong to the group: a wanted kRareVariant then
    // accepts Ranked(6), while any character outside the group still needs an exact match.
    return std::find(k.variantsOf.begin(), k.variantsOf.end(), want) != k.variantsOf.end() &&
           std::find(k.variantsOf.begin(), k.variantsOf.end(), got) != k.variantsOf.end();
}

bool PhraseAt(const std::vector<std::uint32_t>& page, std::size_t at, const std::vector<std::uint32_t>& phrase,
              const ScanKeyword& k) {
    // A phrase must fit on the page as a whole, so a "?" needs a real character to stand on. This
    // also keeps page[at + i] in range.
    if (at + phrase.size() > page.size()) return false;
    for (std::size_t i = 0; i < phrase.size(); ++i)
        if (!Same(phrase[i], page[at + i], k)) return false;
    return true;
}

// Hits of a keyword in a page: occurrences of the first phrase (with a
// second phrase beginning 0 to 300 characters after its end, if any).
std::uint32_t ScanHits(const std::vector<std::uint32_t>& page, const ScanKeyword& k) {
    std::uint32_t hits = 0;
    const auto& first = k.phrases[0];
    // Every start position is tried, so overlapping occurrences each count.
    for (std::size_t at = 0; at < page.size(); ++at) {
        if (!PhraseAt(page, at, first, k)) continue;
        if (k.phrases.size() == 1) {
            ++hits;
            continue;
        }
        const std::size_t from = at + first.size();
        // One second phrase in reach is enough, and the break keeps further ones from adding hits.
        // With the first phrase at 10 and the second at 12 and 40, the result is one hit; with the
        // first at 10 and 20 and the second at 30, it is two.
        for (std::size_t b = from; b <= from + 300 && b < page.size(); ++b)
            if (PhraseAt(page, b, k.phrases[1], k)) {
                ++hits;
                break;
            }
    }
    return hits;
}

// (document, hits) of an AND or OR of keywords, documents ascending.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Scan(const std::vector<ScanKeyword>& keywords, bool useOr) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    const auto& pages = Shared().pages;
    for (std::uint32_t d = 0; d < pages.size(); ++d) {
        std::uint32_t total = 0;
        bool all = true, any = false;
        for (const auto& k : keywords) {
            const std::uint32_t h = ScanHits(pages[d], k);
            // Hits are summed over all keywords in both modes, so 2 hits of one and 3 of another
            // give 5. For AND the sum is dropped if any keyword has none.
            total += h;
            all = all && h;
            any = any || h;
        }
        if (useOr ? any : all) out.push_back({d, total});
    }
    return out;
}

// The same query twice: text for the index and scan for the brute-force side. The two must be kept
// in step, or BM_Index reports a disagreement.
struct Query {
    const char* name;
    std::u16string text;
    bool useOr;
    bool fold;
    std::vector<ScanKeyword> scan;
};

std::u16string Chars(std::initializer_list<std::uint32_t> cps) {
    std::u16string s;
    for (std::uint32_t cp : cps) koten::AppendUtf16(s, cp);
    return s;
}

const std::vector<Query>& Queries() {
    // Static because main hands pointers to these elements to the registered benchmarks, which use
    // them later.
    static const std::vector<Query> queries = [] {
        const std::uint32_t a = Ranked(0), b = Ranked(1), c = Ranked(2), e = Ranked(4), f = Ranked(5);
        std::vector<Query> q;
        q.push_back({"common_char", Chars({a}), false, false, {{{{a}}, {}}}});
        q.push_back({"phrase_AB", Chars({a, b}), false, false, {{{{a, b}}, {}}}});
        q.push_back({"A?B", Chars({a, '?', b}), false, false, {{{{a, kAny, b}}, {}}}});
        // The first phrase is the third commonest character, not the one called a in the queries
        // above.
        q.push_back({"A*B", Chars({c, '*', b}), false, false, {{{{c}, {b}}, {}}}});
        q.push_back({"AND", Chars({e, ' ', f}), false, false, {{{{e}}, {}}, {{{f}}, {}}}});
        q.push_back({"OR", Chars({e, ' ', f}), true, false, {{{{e}}, {}}, {{{f}}, {}}}});
        q.push_back({"variant_folded", Chars({kRareVariant}), false, true,
                     {{{{kRareVariant}}, {Ranked(6), kRareVariant}}}});
        return q;
    }();
    return queries;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> IndexSearch(const Query& q) {
    koten::CIndex& index = Shared().index;
    // The search gets its own copy of the text, as the query is const and shared by all
    // iterations.
    std::u16string buffer = q.text;
    q.useOr ? index.SearchOr(buffer, true, q.fold) : index.SearchAnd(buffer, true, q.fold);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
        out.push_back({index.GetResultDocs()[i], index.GetResultHits()[i]});
    return out;
}

void BM_Index(benchmark::State& state, const Query* q) {
    // Checked once outside the timed loop. Scan returns pages in ascending order, but the index
    // result may not be, so it is sorted first.
    auto got = IndexSearch(*q);
    std::sort(got.begin(), got.end());
    if (got != Scan(q->scan, q->useOr)) {
        state.SkipWithError("index and scan disagree");
        return;
    }
    // The time includes copying the results into pairs, which the scan also builds.
    for (auto _ : state) benchmark::DoNotOptimize(IndexSearch(*q).size());
    state.counters["pages"] = static_cast<double>(got.size());
}

void BM_Scan(benchmark::State& state, const Query* q) {
    for (auto _ : state) benchmark::DoNotOptimize(Scan(q->scan, q->useOr).size());
}

// Merging a keyword's documents into an earlier OR result (unsorted: two
// ascending runs) of 20,000 pages, against the scan of the earlier set per
// document that the merge replaces.
struct MergeLists {
    std::vector<std::uint32_t> earlier, earlierHits, docs, hits;
    MergeLists() {
        // 20,000 even numbers followed by 10,000 odd ones: no duplicates, but not ascending as a
        // whole.
        for (std::uint32_t d = 0; d < 2 * kPages; d += 2) earlier.push_back(d);
        for (std::uint32_t d = 1; d < 2 * kPages; d += 4) earlier.push_back(d);
        earlierHits.assign(earlier.size(), 1);
        // 13,334 multiples of 3, of which 10,000 are already in earlier and 3,334 are new, so both
        // the adding and the appending path are used.
        for (std::uint32_t d = 0; d < 2 * kPages; d += 3) docs.push_back(d);
        hits.assign(docs.size(), 2);
    }
};

const MergeLists& Lists() {
    static const MergeLists lists;
    return lists;
}

void BM_MergeUnion(benchmark::State& state) {
    const MergeLists& l = Lists();
    // Never opened: the merge works on the lists passed in, so no book is built for it.
    koten::CIndex index;
    for (auto _ : state) {
        // Restores the earlier result in each iteration; otherwise later rounds would merge into a
        // set that already holds docs. The scan version pays for a similar copy.
        index.MergeResults(l.earlier, l.earlierHits, koten::MergeMode::kReplace, true);
        benchmark::DoNotOptimize(index.MergeResults(l.docs, l.hits, koten::MergeMode::kUnion, true));
    }
}

void BM_ScanUnion(benchmark::State& state) {
    const MergeLists& l = Lists();
    for (auto _ : state) {
        std::vector<std::uint32_t> docs = l.earlier, hits = l.earlierHits;
        // Only the original entries are searched. Appended ones need no look, because l.docs has
        // no duplicates.
        const std::size_t c = docs.size();
        for (std::size_t j = 0; j < l.docs.size(); ++j) {
            std::size_t i = 0;
            while (i < c && docs[i] != l.docs[j]) ++i;
            // Document 4 is found at index 2 and its hits become 1 + 2 = 3. Document 3 is compared
            // with all 30,000 entries, then appended with 2 hits.
            if (i < c) hits[i] += l.hits[j];
            else docs.push_back(l.docs[j]), hits.push_back(l.hits[j]);
        }
        benchmark::DoNotOptimize(docs.size());
    }
}

BENCHMARK(BM_MergeUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanUnion)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps plain runs only, without aggregates, and leaves out failed ones, so a query on
        // which index and scan disagree gets no ratio. The base class still prints every run.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Query& q : Queries()) {
        // The "Index/" and "Scan/" prefixes are used again below to look up the times, and both
        // sides share one time unit so that their quotient is a plain ratio.
        benchmark::RegisterBenchmark((std::string("Index/") + q.name).c_str(), BM_Index, &q)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Scan/") + q.name).c_str(), BM_Scan, &q)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nbrute-force scan of %u unscrambled pages / index search (CPU time ratio):\n", kPages);
    for (const Query& q : Queries()) {
        const auto i = reporter.times.find(std::string("Index/") + q.name);
        const auto s = reporter.times.find(std::string("Scan/") + q.name);
        // A benchmark that was filtered out or failed has no entry, and its line is skipped.
        if (i != reporter.times.end() && s != reporter.times.end() && i->second > 0)
            std::printf("  %-16s %8.1f\n", q.name, s->second / i->second);
    }
    const auto merge = reporter.times.find("BM_MergeUnion");
    const auto scan = reporter.times.find("BM_ScanUnion");
    if (merge != reporter.times.end() && scan != reporter.times.end() && merge->second > 0)
        std::printf("  %-16s %8.1f  (scan of the earlier set per document / merge)\n", "union merge", scan->second / merge->second);
    benchmark::Shutdown();
    return 0;
}
