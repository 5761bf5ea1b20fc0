// The reuse map against the parallels finder asked page by page: on
// generated books with passages copied (exactly, with variants, changed)
// onto several pages, the map holds for each page a exactly the finder's
// parallels on the pages after a; a k-gram on too many pages pairs none;
// a stop asked by the progress callback stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/search/reuse.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using Row = std::tuple<std::uint32_t, int, int, std::uint32_t, int, int, int, int, std::string, std::string>;

// A tuple brings ordering and equality with it, so two lists of parallels can be sorted and
// compared whole, texts as well as positions.
Row RowOf(const Parallel& p) {
    return {p.passageDoc, p.passageStart, p.passageEnd, p.doc, p.start, p.end, p.shared, p.differences,
            p.passageText, p.parallelText};
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

// A stored page: the text is in the first cell on even pages, the second on
// odd ones.
std::string Page(int n, const std::u32string& text) {
    const std::string cell = "<p>" + Utf8(text) + "</p>";
    return "<html><head><title>書　卷　第" + std::to_string(n) + "頁</title></head><body><table><tr><TD>" +
           (n % 2 == 0 ? cell : "") + "</TD><TD>" + (n % 2 == 0 ? "" : cell) + "</TD></tr></table></body></html>";
}

// A book of `pages` pages of random text, four source passages copied
// onto random pages in one of four ways.
test::TinyDataSet GeneratedBook(unsigned seed, int pages) {
    std::mt19937 rng(seed);
    // Both ends are inclusive: uniform(0, 3) picks one of four values.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomChar = [&] { return static_cast<char32_t>(0x4E00 + uniform(0, 2999)); };
    test::TinyDataSet ds;
    // Ten groups of two neighbours, 0x4E00 with 0x4E01 up to 0x4E12 with 0x4E13. The variant copy
    // below depends on this even and odd pairing.
    for (std::uint32_t g = 0; g < 10; ++g) ds.groups.push_back({0x4E00 + 2 * g, 0x4E00 + 2 * g + 1});
    std::vector<std::u32string> sources;
    for (int s = 0; s < 4; ++s) {
        std::u32string t;
        // About a quarter of a source's characters come from the twenty that have a variant, so a
        // variant copy usually differs from its source in several places.
        for (int i = 0; i < 40; ++i) t.push_back(uniform(0, 3) == 0 ? static_cast<char32_t>(0x4E00 + uniform(0, 19)) : randomChar());
        sources.push_back(t);
    }
    for (int d = 0; d < pages; ++d) {
        std::u32string text;
        // One to three copies go on a page, each after 5 to 20 random characters and a comma.
        // Sources are drawn independently, so a page can hold the same one twice.
        for (int c = uniform(1, 3); c > 0; --c) {
            for (int i = uniform(5, 20); i > 0; --i) text.push_back(randomChar());
            text.push_back(U'，');
            const std::u32string& src = sources[static_cast<std::size_t>(uniform(0, 3))];
            const std::size_t len = static_cast<std::size_t>(uniform(12, 40));
            // The start is at most 40 - len, so the copy keeps its full length: 12 characters may
            // start at 0 to 28, 40 only at 0.
            std::u32string copy = src.substr(static_cast<std::size_t>(uniform(0, static_cast<int>(40 - len))), len);
            switch (uniform(0, 3)) {
                case 0: break;
                case 1:
                    // Flipping the lowest bit of the offset swaps a character with its group
                    // partner: 0x4E04 becomes 0x4E05 and the reverse. Text starts at 0x4E00, so
                    // the subtraction cannot go negative.
                    for (auto& ch : copy)
                        if (ch < 0x4E00 + 20) ch = static_cast<char32_t>(((ch - 0x4E00) ^ 1) + 0x4E00);
                    break;
                case 2: copy[copy.size() / 2] = randomChar(); break;
                // Dropping one character shifts the rest against the source: a copy of 12 loses
                // index 4, leaving runs of 4 and 7 on either side.
                case 3: copy.erase(copy.size() / 3, 1); break;
            }
            text += copy;
        }
        // Document indexes count from 0 and page numbers from 1, so document 0 is page 1 and has
        // its text in the second cell.
        ds.docs.push_back({test::PageName("v1", d + 1), Page(d + 1, text), {}});
    }
    return ds;
}

TEST(Reuse, HoldsTheFindersParallelsOnLaterPages) {
    std::size_t total = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const test::TinyDataSet ds = GeneratedBook(seed, 24);
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        for (const bool fold : {true, false}) {
            // The same finder and the same options.parallel serve both the map and the
            // page-by-page answers, so a difference cannot come from unequal settings.
            CParallelFinder finder(index);
            ASSERT_TRUE(finder.MapPages(dir.path()));
            ReuseOptions options;
            options.parallel.foldVariants = fold;
            std::map<std::uint32_t, std::vector<Row>> mapRows;
            std::uint32_t lastPage = 0;
            bool ordered = true, first = true;
            ReuseStats stats;
            ASSERT_EQ(CReuseFinder(finder).Run(
                          options,
                          [&](std::uint32_t page, const std::vector<Parallel>& found) {
                              // Pages must strictly ascend, so none may be reported twice. The
                              // first call is exempt because lastPage starts at 0 and page 0 would
                              // not count as greater.
                              ordered = ordered && (first || page > lastPage);
                              first = false;
                              lastPage = page;
                              for (const Parallel& p : found) mapRows[page].push_back(RowOf(p));
                          },
                          nullptr, stats),
                      PassageProblem::kNone);
            EXPECT_TRUE(ordered);
            std::size_t expectedCount = 0;
            for (std::uint32_t a = 0; a < ds.docs.size(); ++a) {
                std::vector<Parallel> found;
                ASSERT_EQ(finder.FindForSpans({{a, 0, -1}}, options.parallel, found), PassageProblem::kNone);
                std::vector<Row> expected;
                // The map lists a pair under its earlier page, so parallels on earlier pages, or
                // on page a itself, are left out of the expected rows.
                for (const Parallel& p : found)
                    if (p.doc > a) expected.push_back(RowOf(p));
                // A page the callback never named gets an empty list here, which matches if the
                // finder has nothing on later pages and fails otherwise.
                std::vector<Row>& got = mapRows[a];
                // Order within a page is not part of the check, but sorting keeps duplicates, so a
                // parallel reported twice still fails.
                std::sort(expected.begin(), expected.end());
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, expected) << "seed " << seed << " page " << a << " fold " << fold;
                expectedCount += expected.size();
            }
            EXPECT_EQ(stats.parallels, expectedCount);
            EXPECT_EQ(stats.pages, ds.docs.size());
            total += expectedCount;
        }
    }
    // Two empty results would compare equal above; this sum over six books, each with folding on
    // and off, shows that the comparison had something to compare.
    EXPECT_GT(total, 200u);  // the books held pairs to find
}

// Three pages sharing one passage and nothing else: with k-grams allowed on
// at most two pages, no pair is made; with three, all three pairs are.
TEST(Reuse, AKGramOnTooManyPagesPairsNone) {
    test::TinyDataSet ds;
    const std::u32string shared = U"天地玄黃宇宙洪荒日月盈昃辰宿列張";
    const std::u32string fill[] = {U"甲乙丙丁戊己庚辛", U"子丑寅卯辰巳午未", U"春夏秋冬東西南北"};
    for (int d = 0; d < 3; ++d) ds.docs.push_back({test::PageName("v1", d + 1), Page(d + 1, fill[d] + U"，" + shared), {}});
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    CIndex index;
    ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    CParallelFinder finder(index);
    // The shared passage puts its k-grams on three pages, so a limit of 2 excludes them, while 3
    // lets them through: a k-gram exactly at the limit still pairs.
    for (const std::size_t cap : {std::size_t{2}, std::size_t{3}}) {
        ReuseOptions options;
        options.maxGramPages = cap;
        ReuseStats stats;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        ASSERT_EQ(CReuseFinder(finder).Run(
                      options,
                      [&](std::uint32_t page, const std::vector<Parallel>& found) {
                          for (const Parallel& p : found) pairs.push_back({page, p.doc});
                      },
                      nullptr, stats),
                  PassageProblem::kNone);
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected =
            cap == 2 ? std::vector<std::pair<std::uint32_t, std::uint32_t>>{}
                     : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {0, 2}, {1, 2}};
        // Compared without sorting, so the order of the later documents within a page counts here
        // as well.
        EXPECT_EQ(pairs, expected) << "cap " << cap;
        // With a limit of 2 this is 0 too: the pairs must not even become candidates, rather than
        // be found and then discarded.
        EXPECT_EQ(stats.candidatePairs, expected.size());
    }
}

TEST(Reuse, StopsWhenProgressSaysSo) {
    const test::TinyDataSet ds = GeneratedBook(3, 8);
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    CIndex index;
    ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    CParallelFinder finder(index);
    ReuseStats stats;
    int calls = 0;
    // The progress callback returns true during stage 0 and false from stage 1 on, so the run must
    // stop before a row reaches the first callback, which would fail the test. A stop is not a
    // problem: Run still returns kNone, and stats.stopped tells it apart from a finished run.
    EXPECT_EQ(CReuseFinder(finder).Run(
                  ReuseOptions{}, [&](std::uint32_t, const std::vector<Parallel>&) { ADD_FAILURE() << "no rows after a stop"; },
                  [&](int stage, std::uint64_t, std::uint64_t) { return ++calls, stage < 1; }, stats),
              PassageProblem::kNone);
    EXPECT_TRUE(stats.stopped);
    EXPECT_EQ(stats.parallels, 0u);
}

}  // namespace
}  // namespace koten
