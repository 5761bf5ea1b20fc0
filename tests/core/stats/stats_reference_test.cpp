// Collocates, n-gram tables and distribution against a brute-force count
// over generated books. The reference never parses a page: it counts from
// the structure the page was written from (blocks of runs of lines), so it
// shares no code with the page reading it checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"
#include "core/stats/collocates.h"
#include "core/stats/distribution.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "core/stats/page_chars.h"
#include "core/stats/stats_range.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// Text of one kind, note or main. Its lines come out joined by a line break, and MakeBook gives a
// run at least one line of at least one character, so each run leaves a trace in the flattened
// page.
struct Run {
    bool note = false;
    std::vector<std::u32string> lines;
};
// Heading or paragraph changes the tags written and nothing in the reference counts. The runs must
// alternate in kind: two main runs side by side would be written with nothing between them, while
// Flatten would still number them as two segments.
struct Block {
    bool heading = false;
    std::vector<Run> runs;  // kinds alternate
};
using Page = std::vector<Block>;

// One character as the reference sees it.
struct RefChar {
    // A whole code point, so the reference counts characters and never UTF-8 bytes or UTF-16
    // units.
    char32_t c;
    int segment;  // (block, run) numbered through the page
    // Numbered through the page without restarting, so two characters with equal line numbers also
    // share a segment. The reverse does not hold: one segment may span several lines.
    int line;
    bool note;
};

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Writes the markup the code under test will parse. A heading with a main run of lines 甲 and 乙 and
// a note 丙 becomes h4, 甲, br, 乙, the annotation start, 丙, the annotation end, closing h4. The
// break stands between lines of one run, not between runs.
std::string CellOf(const Page& page) {
    std::string out;
    for (const Block& b : page) {
        out += b.heading ? "<h4>" : "<p>";
        for (const Run& r : b.runs) {
            if (r.note) out += kAnnotationStart;
            for (std::size_t l = 0; l < r.lines.size(); ++l) out += (l ? "<br>" : "") + Utf8(r.lines[l]);
            if (r.note) out += kAnnotationEnd;
        }
        out += b.heading ? "</h4>" : "</p>";
    }
    return out;
}

std::vector<RefChar> Flatten(const Page& page) {
    std::vector<RefChar> out;
    int segment = 0, line = 0;
    for (const Block& b : page)
        for (const Run& r : b.runs) {
            for (const std::u32string& l : r.lines) {
                for (const char32_t c : l) out.push_back({c, segment, line, r.note});
                ++line;
            }
            ++segment;
        }
    return out;
}

// The second half serves two targets: for kNotes the left side is true and must equal note, for
// kMain it is false and so asks for main text.
bool Covered(SearchTarget target, bool note) {
    return target == SearchTarget::kWhole || (target == SearchTarget::kNotes) == note;
}

// Of MakeBook's alphabet the comma and the letter a fall outside this range. They still take up a
// position, so they break n-grams and use up span width.
bool Counts(const RefChar& c, SearchTarget target) {
    return c.c >= 0x4E00 && c.c <= 0x9FFF && Covered(target, c.note);  // the test's alphabet: only Han counts
}

// The reference n-gram rule: n counted characters of one segment and line.
bool RefNgram(const std::vector<RefChar>& t, std::size_t at, std::size_t n, SearchTarget target) {
    // Tested before any indexing, so the loop below may read at + n - 1.
    if (at + n > t.size()) return false;
    // Each character is compared with the first one, and a single uncounted character spoils the
    // whole n-gram: 甲，乙 holds two unigrams and no bigram.
    for (std::size_t k = 0; k < n; ++k)
        if (!Counts(t[at + k], target) || t[at + k].segment != t[at].segment || t[at + k].line != t[at].line)
            return false;
    return true;
}

// Has no bounds check of its own: call it after RefNgram has accepted the same position and
// length.
std::u32string Slice(const std::vector<RefChar>& t, std::size_t at, std::size_t n) {
    std::u32string s;
    for (std::size_t k = 0; k < n; ++k) s.push_back(t[at + k].c);
    return s;
}

// The two members run in parallel: pages[d] is the structure from which the HTML of ds.docs[d] was
// written, and d is the document number the tests use.
struct Book {
    std::vector<Page> pages;
    test::TinyDataSet ds;
};

// Twelve pages; parts of six pages, each with one book; the first part's
// book has two volumes of three pages, the second part's one volume.
// Records: 1 part A, 2 book A, 3 volume A1, 4 volume A2, 5 part B,
// 6 book B, 7 volume B.
Book MakeBook(unsigned seed) {
    std::mt19937 rng(seed);
    // Takes the raw generator output modulo n instead of a standard distribution, whose results
    // differ between library implementations. A seed thus names the same book everywhere, but
    // adding or reordering a pick changes everything drawn after it.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Repeated letters weight the draw: 甲 has 3 chances in 10 and 乙 has 2, so n-grams recur and
    // hits are frequent. The comma and a take another 2 in 10 and break up the lines.
    const std::u32string alphabet = U"甲甲甲乙乙丙丁戊，a";
    Book book;
    for (int p = 0; p < 12; ++p) {
        Page page;
        for (int b = 0, blocks = 1 + pick(3); b < blocks; ++b) {
            Block block;
            block.heading = pick(5) == 0;
            bool note = pick(3) == 0;
            // Flipping note after each run is what makes the kinds alternate. The first kind is
            // drawn per block.
            for (int r = 0, runs = 1 + pick(3); r < runs; ++r, note = !note) {
                Run run;
                run.note = note;
                for (int l = 0, lines = 1 + pick(3); l < lines; ++l) {
                    std::u32string line;
                    for (int c = 0, chars = 1 + pick(8); c < chars; ++c)
                        line.push_back(alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]);
                    run.lines.push_back(line);
                }
                block.runs.push_back(run);
            }
            page.push_back(block);
        }
        // Page numbers restart with the second part: p 0 to 5 become pages 1 to 6 of the first
        // folder, p 6 to 11 pages 1 to 6 of the second.
        const int number = 1 + p % 6;
        const std::string cell = CellOf(page);
        // An even page goes in the first cell and an odd one in the second. The other cell holds a
        // bare p, which has no Han character, so counts taken from the wrong cell would not match
        // the reference.
        const std::string html = "<html><head><title>t</title></head><body><table><tr><TD>" +
                                 std::string(number % 2 == 0 ? cell : "p") + "</TD><TD>" +
                                 (number % 2 == 0 ? "p" : cell) + "</TD></tr></table></body></html>";
        book.ds.docs.push_back({test::PageName(p < 6 ? "a\\1" : "b\\2", number), html, {}});
        book.pages.push_back(page);
    }
    // A record's number is its index here plus one. Its first page also counts from 1, while
    // document numbers count from 0: 巻二 starts at 4 and has 3 pages, so it is documents 3 to 5.
    book.ds.records = {test::MakeRecord(u"甲部", 1, 1, 6, 1), test::MakeRecord(u"甲書", 2, 1, 6, 1),
                       test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 3, 1),
                       test::MakeRecord(u"乙部", 1, 7, 6, 1), test::MakeRecord(u"乙書", 2, 7, 6, 1),
                       test::MakeRecord(u"巻三", 3, 7, 6, 1)};
    return book;
}

// The test parameter is the seed of the book. SetUp writes the book to disk and flattens it; the
// index stays closed until a test calls Open with a target.
class StatsReference : public ::testing::TestWithParam<unsigned> {
protected:
    // The files must be written before the contents are loaded from them. Flattening in page order
    // keeps flat[d] in step with document d.
    void SetUp() override {
        book = MakeBook(GetParam());
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), book.ds, &error)) << error;
        ASSERT_TRUE(contents.Load(dir.File("vesk.dir"), nullptr).opened);
        for (const Page& p : book.pages) flat.push_back(Flatten(p));
    }
    // Closes first because the tests reuse one index object for the three targets in turn.
    bool Open(SearchTarget target) {
        index.Close();
        return index.Open(dir.path(), "Index", target);
    }

    Book book;
    // Declared before contents and index, and so destroyed after them: both are gone before the
    // directory object is.
    test::TempDir dir;
    CContents contents;
    CIndex index;
    std::vector<std::vector<RefChar>> flat;
};

const SearchTarget kTargets[] = {SearchTarget::kWhole, SearchTarget::kMain, SearchTarget::kNotes};

// Compares the table with the reference for each target, over the whole set, one volume and one
// part. Range bounds are written out by hand so that RangeOfRecord is checked as well.
TEST_P(StatsReference, NgramTableCountsEveryNgram) {
    for (const SearchTarget target : kTargets)
        for (const std::int32_t record : {0, 4, 5}) {
            ASSERT_TRUE(Open(target));
            const StatsRange range = RangeOfRecord(contents, record, 12);
            // Record 0 stands for the whole set, documents 0 to 11. Record 4 is the second volume,
            // 3 to 5, and record 5 the second part, 6 to 11. The end is exclusive.
            const std::uint32_t first = record == 0 ? 0 : record == 4 ? 3 : 6;
            const std::uint32_t end = record == 0 ? 12 : record == 4 ? 6 : 12;
            ASSERT_EQ(range.Pages(), end - first);
            for (std::size_t n = 1; n <= 6; ++n) {
                SCOPED_TRACE("target " + std::string(SearchTargetName(target)) + ", record " +
                             std::to_string(record) + ", n " + std::to_string(n));
                CNgramTable table;
                std::uint64_t calls = 0, lastDone = 0;
                EXPECT_TRUE(table.Build(index.FileList(), range, static_cast<int>(n), target,
                                        [&](std::uint64_t done, std::uint64_t total) {
                                            ++calls;
                                            // Strictly rising values from above 0, as many calls
                                            // as pages, and a last value equal to the page count
                                            // together leave one possibility: done was 1, 2, 3 and
                                            // so on without a gap.
                                            EXPECT_GT(done, lastDone);
                                            EXPECT_EQ(total, end - first);
                                            lastDone = done;
                                            return true;
                                        },
                                        true));
                EXPECT_FALSE(table.Stopped());
                EXPECT_EQ(calls, end - first);  // after every page
                EXPECT_EQ(lastDone, end - first);
                // The reference: counts, pages, per-page counts and sizes.
                std::map<std::u32string, std::map<std::uint32_t, std::uint32_t>> perPage;
                std::vector<std::uint32_t> sizes;
                std::uint64_t tokens = 0;
                for (std::uint32_t d = first; d < end; ++d) {
                    const auto& t = flat[d];
                    // Page sizes count characters, not n-grams, so they are the same for each n
                    // and include characters that are in no n-gram of that length.
                    sizes.push_back(static_cast<std::uint32_t>(
                        std::count_if(t.begin(), t.end(), [&](const RefChar& c) { return Counts(c, target); })));
                    for (std::size_t i = 0; i < t.size(); ++i)
                        if (RefNgram(t, i, n, target)) {
                            // Pages are numbered from the start of the range to match the indexes
                            // of sizes: for record 5, document 7 is page 1. An entry appears only
                            // on a hit, so pages.size() below is the number of pages holding the
                            // n-gram.
                            ++perPage[Slice(t, i, n)][d - first];
                            ++tokens;
                        }
                }
                EXPECT_EQ(table.PageSizes(), sizes);
                EXPECT_EQ(table.Tokens(), tokens);
                // Equal numbers of distinct n-grams, with each reference n-gram found below, mean
                // the table holds exactly the reference's set and nothing more.
                EXPECT_EQ(table.Distinct(), perPage.size());
                // The 0.0 makes the sum a double, so the shares below are not cut to integers. It
                // cannot be zero where it divides: without a counted character perPage is empty
                // and the loop does not run.
                const double characters = std::accumulate(sizes.begin(), sizes.end(), 0.0);
                std::vector<NgramRow> expected;
                for (const auto& [text, pages] : perPage) {
                    std::uint64_t count = 0;
                    for (const auto& [page, c] : pages) count += c;
                    // Gries's DP over every page of the range, empty ones too.
                    double d = 0;
                    for (std::uint32_t page = 0; page < sizes.size(); ++page) {
                        const auto at = pages.find(page);
                        // The page's share of the occurrences, set against its share of the
                        // characters. With sizes 10 and 30 and all 4 occurrences on the first
                        // page, the sum is |1 - 0.25| + |0 - 0.75| = 1.5, and half of it, 0.75, is
                        // the dispersion.
                        const double v = at == pages.end() ? 0.0 : static_cast<double>(at->second) / static_cast<double>(count);
                        d += std::fabs(v - sizes[page] / characters);
                    }
                    d /= 2;
                    expected.push_back({text, count, pages.size(), d});
                    const CNgramTable::Entry* e = table.Find(KeyOf(text.data(), n));
                    ASSERT_NE(e, nullptr) << Utf8(text);
                    EXPECT_EQ(e->count, count) << Utf8(text);
                    EXPECT_EQ(e->pages, pages.size()) << Utf8(text);
                    EXPECT_NEAR(table.Dispersion(*e), d, 1e-9) << Utf8(text);
                }
                // The rows come out of the map in code point order and a stable sort keeps that
                // order among equal counts, so TopNgrams must break ties the same way: at equal
                // counts 丙 (U+4E19) comes before 乙 (U+4E59).
                std::stable_sort(expected.begin(), expected.end(),
                                 [](const NgramRow& a, const NgramRow& b) { return a.count > b.count; });
                const std::vector<NgramRow> top = TopNgrams(table, 5);
                ASSERT_EQ(top.size(), std::min<std::size_t>(5, expected.size()));
                for (std::size_t i = 0; i < top.size(); ++i) {
                    EXPECT_EQ(top[i].text, expected[i].text);
                    EXPECT_EQ(top[i].count, expected[i].count);
                    EXPECT_EQ(top[i].pages, expected[i].pages);
                    EXPECT_NEAR(top[i].dp, expected[i].dp, 1e-9);
                }
            }
        }
}

// The hits of a literal keyword whose characters differ (so matches cannot
// overlap): one segment, one line, in runs the target covers.
std::vector<std::pair<std::size_t, std::size_t>> RefHits(const std::vector<RefChar>& t, const std::u32string& key,
                                                         SearchTarget target) {
    std::vector<std::pair<std::size_t, std::size_t>> hits;
    // Written as a sum because t.size() - key.size() would wrap around to a huge unsigned value on
    // a page shorter than the keyword.
    for (std::size_t i = 0; i + key.size() <= t.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < key.size() && match; ++k)
            match = t[i + k].c == key[k] && t[i + k].segment == t[i].segment && t[i + k].line == t[i].line &&
                    Covered(target, t[i + k].note);
        // Half-open: the end is the position just after the match, where the right-hand span
        // begins.
        if (match) hits.push_back({i, i + key.size()});
    }
    return hits;
}

// Recounts the n-grams around each hit from the flattened pages, then holds two other ways of
// running Collocates, folded and shared among three indexes, to the first result.
TEST_P(StatsReference, CollocatesCountEveryNgramInTheSpans) {
    struct Span {
        int left, right;
    };
    for (const SearchTarget target : kTargets) {
        ASSERT_TRUE(Open(target));
        for (const std::u32string& key : {std::u32string(U"甲"), std::u32string(U"甲乙")})
            for (const std::int32_t record : {0, 5})
                for (const std::size_t n : {1, 2, 3})
                    for (const Span span : {Span{5, 5}, Span{2, 0}, Span{0, 3}}) {
                        SCOPED_TRACE(Utf8(key) + " target " + SearchTargetName(target) + " record " +
                                     std::to_string(record) + " n " + std::to_string(n) + " span " +
                                     std::to_string(span.left) + "," + std::to_string(span.right));
                        const StatsRange range = RangeOfRecord(contents, record, 12);
                        CNgramTable table;
                        table.Build(index.FileList(), range, static_cast<int>(n), target);
                        const std::u16string query = Utf8ToUtf16(Utf8(key));
                        index.SearchAnd(query, true, false);
                        // The search covers the whole data set. For record 5 the list can still
                        // hold documents 0 to 5, which Collocates has to leave out, as the
                        // reference does by starting at document 6.
                        const std::vector<std::uint32_t> docs = index.GetResultDocs();
                        CollocateOptions options;
                        options.left = span.left;
                        options.right = span.right;
                        // Drops rare rows but not their occurrences: spanTokens is compared with
                        // the total taken before the reference applies the same limit.
                        options.minFreq = 2;
                        const CollocateResult got = Collocates(index, docs, query, target, false, table, options);

                        std::map<std::u32string, std::uint64_t> pairs;
                        std::uint64_t node = 0, spanTokens = 0;
                        for (std::uint32_t d = record == 5 ? 6 : 0; d < 12; ++d) {
                            const auto& t = flat[d];
                            for (const auto& [start, end] : RefHits(t, key, target)) {
                                ++node;
                                // The window grows outward from the hit by characters, not
                                // n-grams. It stops at the segment's edge but crosses line breaks,
                                // and punctuation uses up width: right of 甲 in 甲，a乙丙丁戊 a span of 5
                                // reaches 丁 and holds the bigrams 乙丙 and 丙丁.
                                std::size_t from = start, to = end;
                                while (from > 0 && start - from < static_cast<std::size_t>(span.left) &&
                                       t[from - 1].segment == t[start].segment)
                                    --from;
                                while (to < t.size() && to - end < static_cast<std::size_t>(span.right) &&
                                       t[to].segment == t[end - 1].segment)
                                    ++to;
                                // The sides are counted apart, so no n-gram includes or straddles
                                // its own hit, and a side shorter than n gives nothing.
                                // Neighbouring hits may share text: in 甲乙甲 with key 甲 and spans of
                                // 5, 乙 counts twice and each 甲 once, 4 tokens in all.
                                for (const auto& [a, b] : {std::make_pair(from, start), std::make_pair(end, to)})
                                    for (std::size_t i = a; i + n <= b; ++i)
                                        if (RefNgram(t, i, n, target)) {
                                            ++pairs[Slice(t, i, n)];
                                            ++spanTokens;
                                        }
                            }
                        }
                        EXPECT_EQ(got.node, node);
                        EXPECT_EQ(got.spanTokens, spanTokens);
                        EXPECT_EQ(got.rangeTokens, table.Tokens());
                        std::map<std::u32string, std::uint64_t> kept;
                        for (const auto& [text, count] : pairs)
                            if (count >= 2) kept[text] = count;
                        std::map<std::u32string, std::uint64_t> gotPairs;
                        for (const CollocateRow& r : got.rows) {
                            gotPairs[r.text] = r.pair;
                            const CNgramTable::Entry* e = table.Find(KeyOf(r.text.data(), n));
                            ASSERT_NE(e, nullptr);
                            // The collocate figure is the n-gram's count in the whole range, not
                            // just near the hits.
                            EXPECT_EQ(r.collocate, e->count);
                        }
                        EXPECT_EQ(gotPairs, kept);
                        // Only the falling order of pair counts is required here, since the map
                        // comparison above ignores order. Starting at 1 lets empty and single-row
                        // results pass.
                        for (std::size_t i = 1; i < got.rows.size(); ++i) EXPECT_GE(got.rows[i - 1].pair, got.rows[i].pair);
                        // Folding composes the pages another way (no variant
                        // group holds these characters): the same counts.
                        const CollocateResult folded = Collocates(index, docs, query, target, true, table, options);
                        // The documents shared among three indexes, one
                        // thread each: the same counts and measures.
                        CIndex second, third;
                        ASSERT_TRUE(second.Open(dir.path(), "Index", target));
                        ASSERT_TRUE(third.Open(dir.path(), "Index", target));
                        const CollocateResult shared =
                            Collocates({&index, &second, &third}, docs, query, target, false, table, options);
                        // Rows are compared by position, so the order among ties must also be the
                        // same whichever way the counts were gathered.
                        for (const CollocateResult* other : {&folded, &shared}) {
                            EXPECT_EQ(other->node, got.node);
                            EXPECT_EQ(other->spanTokens, got.spanTokens);
                            ASSERT_EQ(other->rows.size(), got.rows.size());
                            for (std::size_t i = 0; i < got.rows.size(); ++i) {
                                EXPECT_EQ(other->rows[i].text, got.rows[i].text);
                                EXPECT_EQ(other->rows[i].pair, got.rows[i].pair);
                                EXPECT_EQ(other->rows[i].collocate, got.rows[i].collocate);
                                EXPECT_DOUBLE_EQ(other->rows[i].g2, got.rows[i].g2);
                            }
                        }
                    }
    }
}

// Checks hits per 10,000 characters for each contents node, and the strip of pages with hits,
// against sums over the flattened pages.
TEST_P(StatsReference, RatesAndStripAreTheHitsOverTheCharacters) {
    for (const SearchTarget target : kTargets) {
        ASSERT_TRUE(Open(target));
        index.SearchAnd(u"甲", true, false);
        // Parallel lists: hits[i] belongs to document docs[i].
        const std::vector<std::uint32_t> docs = index.GetResultDocs(), hits = index.GetResultHits();
        for (const std::int32_t record : {0, 1, 5}) {
            SCOPED_TRACE(std::string(SearchTargetName(target)) + " record " + std::to_string(record));
            const StatsRange range = RangeOfRecord(contents, record, 12);
            const std::vector<std::uint32_t> sizes = CountPageCharacters(index.FileList(), range, target).value();
            CNgramTable unigrams;
            unigrams.Build(index.FileList(), range, 1, target);
            EXPECT_EQ(sizes, unigrams.PageSizes());
            // Record numbers, end exclusive: the whole set is records 1 to 7, part A with its book
            // and volumes 1 to 4, part B 5 to 7.
            const std::int32_t firstRecord = record == 0 ? 1 : record;
            const std::int32_t endRecord = record == 0 ? 8 : record == 1 ? 5 : 8;
            for (const int level : {1, 2, 3}) {
                const std::vector<NodeRate> rates =
                    RatesByNode(contents, firstRecord, endRecord, level, range, sizes, docs, hits);
                std::vector<std::int32_t> records;
                for (std::int32_t r = firstRecord; r < endRecord; ++r)
                    if (book.ds.records[static_cast<std::size_t>(r - 1)].level == level) records.push_back(r);
                ASSERT_EQ(rates.size(), records.size());
                for (std::size_t k = 0; k < rates.size(); ++k) {
                    const NodeItem& item = book.ds.records[static_cast<std::size_t>(records[k] - 1)];
                    std::uint64_t chars = 0;
                    std::int64_t h = 0, pages = 0;
                    for (std::int32_t d = item.docID - 1; d < item.docID - 1 + item.docNo; ++d) {
                        // Added before the search for hits, because a page without hits still
                        // belongs in the rate's denominator.
                        for (const RefChar& c : flat[static_cast<std::size_t>(d)]) chars += Counts(c, target) ? 1 : 0;
                        const auto at = std::find(docs.begin(), docs.end(), static_cast<std::uint32_t>(d));
                        if (at == docs.end()) continue;
                        ++pages;
                        h += hits[static_cast<std::size_t>(at - docs.begin())];
                    }
                    EXPECT_EQ(rates[k].record, records[k]);
                    EXPECT_EQ(rates[k].characters, chars);
                    EXPECT_EQ(rates[k].hits, h);
                    EXPECT_EQ(rates[k].pages, pages);
                    // A node without counted characters has rate 0 instead of a division by zero.
                    // Otherwise 3 hits in 600 characters give 50.
                    EXPECT_DOUBLE_EQ(rates[k].per10k, chars ? 10000.0 * static_cast<double>(h) / static_cast<double>(chars) : 0.0);
                }
            }
            const std::vector<StripPoint> strip = HitStrip(range, docs, hits);
            std::size_t expected = 0;
            for (std::size_t i = 0; i < docs.size(); ++i) expected += range.Holds(docs[i]) ? 1 : 0;
            ASSERT_EQ(strip.size(), expected);
            for (std::size_t i = 0; i < strip.size(); ++i) {
                // The ordinal counts from the start of the range: for record 5, document 7 has
                // ordinal 1. The ranges of records 0 and 1 begin at document 0, so there the two
                // are equal.
                EXPECT_EQ(strip[i].ordinal, strip[i].doc - (record == 5 ? 6u : 0u));
                if (i) {
                    EXPECT_LT(strip[i - 1].ordinal, strip[i].ordinal);
                }
            }
        }
    }
}

// Runs each of the three tests once per seed, 18 in all. The seed alone determines the book, so a
// failing case can be repeated by itself.
INSTANTIATE_TEST_SUITE_P(Seeds, StatsReference, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
}  // namespace koten
