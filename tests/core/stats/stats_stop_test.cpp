// Stopping a range's count through its progress callback: the n-gram table
// and the page sizes end at the next page, over spans too, and say so; a
// stopped table is empty (no range, no counts, no sizes), and the same
// table built again afterwards is the table a fresh build gives. (What an
// unstopped build counts is the reference test's.)
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/search/index.h"
#include "core/stats/distribution.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "core/stats/stats_range.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

const char* const kPages[] = {"天地玄黃。宇宙洪荒。", "日月盈昃。辰宿列張。", "寒來暑往。秋收冬藏。",
                              "閏餘成歲。律呂調陽。", "雲騰致雨。露結為霜。", "金生麗水。玉出崑岡。"};
constexpr std::uint64_t kPageCount = 6;

class StatsStop : public ::testing::Test {
protected:
    void SetUp() override {
        test::TinyDataSet ds;
        for (int i = 0; i < static_cast<int>(kPageCount); ++i)
            ds.docs.push_back({test::PageName("a", i + 1),
                               std::string("<html><head><title>t</title></head><body><table><tr><TD>p</TD><TD>") +
                                   kPages[i] + "</TD></tr></table></body></html>",
                               {}});
        ds.records = {test::MakeRecord(u"部", 1, 1, static_cast<std::int32_t>(kPageCount), 1)};
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    }

    test::TempDir dir;
    CIndex index;
};

// Stops when `stopAt` pages are done; counts the calls.
struct Stopper {
    std::uint64_t stopAt = 0;
    std::uint64_t calls = 0;
    std::uint64_t lastDone = 0;
    StatsProgress Callback() {
        return [this](std::uint64_t done, std::uint64_t) {
            ++calls;
            lastDone = done;
            return done < stopAt;
        };
    }
};

struct StopCase {
    const char* name;
    StatsRange range;
    std::uint64_t stopAt;
};

// One span and two spans (pages 0-1 and 3-5: the third page read is
// document 3), stopped at the first page, inside, and at the last page.
const StopCase kStopCases[] = {
    {"one span, first page", StatsRange{{{0, 6}}}, 1},
    {"one span, third page", StatsRange{{{0, 6}}}, 3},
    {"one span, last page", StatsRange{{{0, 6}}}, 6},
    {"two spans, in the first", StatsRange{{{0, 2}, {3, 6}}}, 1},
    {"two spans, in the second", StatsRange{{{0, 2}, {3, 6}}}, 3},
    {"two spans, last page", StatsRange{{{0, 2}, {3, 6}}}, 5},
};

TEST_F(StatsStop, StoppedTableIsEmptyAndMarked) {
    for (const StopCase& c : kStopCases)
        for (const bool dispersion : {false, true})
            for (const int n : {1, 2}) {
                SCOPED_TRACE(std::string(c.name) + (dispersion ? ", with DP" : "") + ", n " + std::to_string(n));
                CNgramTable table;
                Stopper stop{c.stopAt};
                EXPECT_FALSE(table.Build(index.FileList(), c.range, n, SearchTarget::kWhole, stop.Callback(),
                                         dispersion));
                EXPECT_TRUE(table.Stopped());
                // Not one page more after the request.
                EXPECT_EQ(stop.calls, c.stopAt);
                EXPECT_EQ(stop.lastDone, c.stopAt);
                EXPECT_TRUE(table.Range().spans.empty());
                EXPECT_EQ(table.Range().Pages(), 0u);
                EXPECT_TRUE(table.PageSizes().empty());
                EXPECT_EQ(table.Distinct(), 0u);
                EXPECT_EQ(table.Tokens(), 0u);
                EXPECT_EQ(table.Characters(), 0u);
                EXPECT_EQ(table.Parts(), 0u);
                EXPECT_EQ(table.Find(KeyOf(U"天", 1)), nullptr);
                std::size_t entries = 0;
                table.ForEach([&](const CNgramTable::Entry&) { ++entries; });
                EXPECT_EQ(entries, 0u);
                EXPECT_TRUE(TopNgrams(table, 10).empty());

                // The same table built again to the end is a fresh build's.
                CNgramTable fresh;
                ASSERT_TRUE(fresh.Build(index.FileList(), c.range, n, SearchTarget::kWhole, {}, dispersion));
                ASSERT_GT(fresh.Distinct(), 0u);
                EXPECT_TRUE(table.Build(index.FileList(), c.range, n, SearchTarget::kWhole, {}, dispersion));
                EXPECT_FALSE(table.Stopped());
                EXPECT_EQ(table.Range().Pages(), c.range.Pages());
                EXPECT_EQ(table.PageSizes(), fresh.PageSizes());
                EXPECT_EQ(table.Distinct(), fresh.Distinct());
                EXPECT_EQ(table.Tokens(), fresh.Tokens());
                EXPECT_EQ(table.Characters(), fresh.Characters());
                const std::vector<NgramRow> again = TopNgrams(table, 100), first = TopNgrams(fresh, 100);
                ASSERT_EQ(again.size(), first.size());
                for (std::size_t i = 0; i < again.size(); ++i) {
                    EXPECT_EQ(again[i].text, first[i].text);
                    EXPECT_EQ(again[i].count, first[i].count);
                    EXPECT_EQ(again[i].pages, first[i].pages);
                    EXPECT_DOUBLE_EQ(again[i].dp, first[i].dp);
                }
            }
}

TEST_F(StatsStop, StoppedPageCountIsNothing) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        Stopper stop{c.stopAt};
        EXPECT_FALSE(CountPageCharacters(index.FileList(), c.range, SearchTarget::kWhole, stop.Callback()));
        EXPECT_EQ(stop.calls, c.stopAt);
        EXPECT_EQ(stop.lastDone, c.stopAt);
        // A callback that goes on gives what no callback gives: every page.
        Stopper never{c.range.Pages() + 1};
        const std::optional<std::vector<std::uint32_t>> sizes =
            CountPageCharacters(index.FileList(), c.range, SearchTarget::kWhole, never.Callback());
        ASSERT_TRUE(sizes);
        EXPECT_EQ(never.calls, c.range.Pages());
        EXPECT_EQ(*sizes, CountPageCharacters(index.FileList(), c.range, SearchTarget::kWhole).value());
        EXPECT_EQ(sizes->size(), c.range.Pages());
        EXPECT_EQ((*sizes)[0], 8u);  // 天地玄黃宇宙洪荒: punctuation is not counted
    }
}

}  // namespace
}  // namespace koten
