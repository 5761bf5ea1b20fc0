// Result set merges: the order and counts of the list scans they replace,
// checked by table and against a literal scan on random lists (including
// earlier sets that a union has left unsorted).
#include <gtest/gtest.h>

#include <random>

#include "core/search/index.h"

namespace koten {
namespace {

using List = std::vector<std::uint32_t>;

struct Set {
    List docs, hits;
    bool operator==(const Set& o) const { return docs == o.docs && hits == o.hits; }
};

Set Of(const CIndex& index) { return {index.GetResultDocs(), index.GetResultHits()}; }

// Merges a sequence into a fresh index.
Set MergeAll(const std::vector<std::tuple<List, List, int>>& steps, bool countHits = true) {
    CIndex index;
    for (const auto& [docs, hits, mode] : steps) {
        const std::int32_t n = index.MergeResults(docs, hits, mode, countHits);
        EXPECT_EQ(n, index.GetResultCount());
        EXPECT_EQ(static_cast<std::size_t>(n), index.GetResultDocs().size());
    }
    return Of(index);
}

TEST(ResultSet, MergeOrderAndCounts) {
    struct Row {
        const char* what;
        std::vector<std::tuple<List, List, int>> steps;
        Set want;
    };
    const std::vector<Row> rows = {
        {"union keeps earlier order, appends new ones", {{{3, 7}, {2, 1}, 0}, {{1, 7}, {1, 3}, 1}}, {{3, 7, 1}, {2, 4, 1}}},
        {"union into nothing", {{{}, {}, 0}, {{2, 5}, {1, 1}, 1}}, {{2, 5}, {1, 1}}},
        {"union of nothing", {{{2, 5}, {1, 1}, 1}, {{}, {}, 1}}, {{2, 5}, {1, 1}}},
        {"intersect keeps the keyword's order, sums counts",
         {{{1, 3, 5, 9}, {1, 1, 1, 1}, 0}, {{3, 4, 9}, {5, 5, 5}, 2}},
         {{3, 9}, {6, 6}}},
        {"intersect with an unsorted earlier set",
         {{{8, 9}, {1, 1}, 1}, {{2, 8}, {1, 1}, 1}, {{2, 8, 9}, {10, 20, 30}, 2}},
         {{2, 8, 9}, {11, 22, 31}}},
        {"intersect with nothing", {{{1, 2}, {1, 1}, 0}, {{}, {}, 2}}, {{}, {}}},
        {"replace", {{{1, 2}, {1, 1}, 0}, {{4}, {7}, 0}}, {{4}, {7}}},
        {"unknown mode replaces", {{{1, 2}, {1, 1}, 0}, {{4}, {7}, 5}}, {{4}, {7}}},
        {"a document repeated in a union's keyword is looked up in the earlier set only",
         {{{1}, {1}, 0}, {{2, 2}, {1, 1}, 1}},
         {{1, 2, 2}, {1, 1, 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MergeAll(r.steps), r.want);
    }
}

TEST(ResultSet, WithoutHitCountsTheCountsStayEmpty) {
    const Set s = MergeAll({{{1, 4}, {}, 0}, {{4, 6}, {}, 1}, {{6, 4}, {}, 2}}, false);
    EXPECT_EQ(s.docs, (List{6, 4}));
    EXPECT_TRUE(s.hits.empty());
}

TEST(ResultSet, ClearEmptiesEverything) {
    CIndex index;
    index.MergeResults({1, 2}, {1, 1}, 0, true);
    index.ClearResults();
    EXPECT_TRUE(index.GetResultDocs().empty());
    EXPECT_TRUE(index.GetResultHits().empty());
    EXPECT_EQ(index.GetResultCount(), 0);
}

// The merges as a scan of the earlier set for every document.
void LiteralMerge(Set& r, const List& k, const List& h, int mode) {
    const std::size_t c = r.docs.size();
    auto find = [&](std::uint32_t d) -> long {
        for (std::size_t i = 0; i < c; ++i)
            if (r.docs[i] == d) return static_cast<long>(i);
        return -1;
    };
    if (mode == 1) {
        for (std::size_t j = 0; j < k.size(); ++j) {
            const long i = find(k[j]);
            if (i >= 0) r.hits[static_cast<std::size_t>(i)] += h[j];
            else r.docs.push_back(k[j]), r.hits.push_back(h[j]);
        }
    } else if (mode == 2) {
        Set out;
        for (std::size_t j = 0; j < k.size(); ++j) {
            const long i = find(k[j]);
            if (i >= 0) out.docs.push_back(k[j]), out.hits.push_back(h[j] + r.hits[static_cast<std::size_t>(i)]);
        }
        r = out;
    } else {
        r = {k, h};
    }
}

TEST(ResultSet, RandomMergesMatchTheLiteralScan) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        CIndex index;
        Set want;
        for (int step = 0; step < 5; ++step) {
            const int mode = step == 0 ? 0 : static_cast<int>(rng() % 3);
            List k, h;
            const std::uint32_t range = 5 + rng() % 60;
            for (std::uint32_t d = 0; d < range; ++d)
                if (rng() % 3 == 0) k.push_back(d), h.push_back(1 + rng() % 9);
            LiteralMerge(want, k, h, mode);
            index.MergeResults(k, h, mode, true);
            ASSERT_EQ(Of(index), want) << "round " << round << " step " << step;
        }
    }
}

}  // namespace
}  // namespace koten
