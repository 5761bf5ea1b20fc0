// Result set merges: the order and counts of the list scans they replace,
// checked by table and against a literal scan on random lists (including
// earlier sets that a union has left unsorted, and keyword lists that repeat
// a document), and the set's invariants after every merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/search/index.h"

namespace koten {
namespace {

using List = std::vector<std::uint32_t>;

// Two parallel lists: hits[i] belongs to docs[i], and hits is empty when counting is off. Equality
// compares them in order, so the right documents in the wrong order fail.
struct Set {
    List docs, hits;
    bool operator==(const Set& o) const { return docs == o.docs && hits == o.hits; }
};

constexpr MergeMode R = MergeMode::kReplace, U = MergeMode::kUnion, I = MergeMode::kIntersect;

Set Of(const CIndex& index) { return {index.GetResultDocs(), index.GetResultHits()}; }

// The invariants of result_set.h.
void ExpectInvariants(const CIndex& index, bool countHits) {
    const List& docs = index.GetResultDocs();
    EXPECT_EQ(static_cast<std::size_t>(index.GetResultCount()), docs.size());
    EXPECT_EQ(index.GetResultHits().size(), countHits ? docs.size() : 0u);
    // A union appends, so the result need not be sorted; repeats are looked for in a sorted copy
    // because adjacent_find compares neighbours alone.
    List sorted = docs;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a document occurs twice";
}

// Merges a sequence into a fresh index.
Set MergeAll(const std::vector<std::tuple<List, List, MergeMode>>& steps, bool countHits = true) {
    // The first step meets an empty set, which is why a table row may open with U. The checks run
    // after each step, so a breach shows even if a later merge would hide it.
    CIndex index;
    for (const auto& [docs, hits, mode] : steps) {
        const std::int32_t n = index.MergeResults(docs, hits, mode, countHits);
        EXPECT_EQ(n, index.GetResultCount());
        ExpectInvariants(index, countHits);
    }
    return Of(index);
}

TEST(ResultSet, MergeOrderAndCounts) {
    struct Row {
        const char* what;
        std::vector<std::tuple<List, List, MergeMode>> steps;
        Set want;
    };
    // In the row with an unsorted earlier set, {8, 9} united with {2, 8} gives {8, 9, 2} with hits
    // {2, 1, 1}; intersecting with {2, 8, 9} and hits {10, 20, 30} then gives 10 + 1, 20 + 2 and
    // 30 + 1, in the keyword's order.
    const std::vector<Row> rows = {
        {"union keeps earlier order, appends new ones", {{{3, 7}, {2, 1}, R}, {{1, 7}, {1, 3}, U}}, {{3, 7, 1}, {2, 4, 1}}},
        {"union into nothing", {{{}, {}, R}, {{2, 5}, {1, 1}, U}}, {{2, 5}, {1, 1}}},
        {"union of nothing", {{{2, 5}, {1, 1}, U}, {{}, {}, U}}, {{2, 5}, {1, 1}}},
        {"intersect keeps the keyword's order, sums counts",
         {{{1, 3, 5, 9}, {1, 1, 1, 1}, R}, {{3, 4, 9}, {5, 5, 5}, I}},
         {{3, 9}, {6, 6}}},
        {"intersect with an unsorted earlier set",
         {{{8, 9}, {1, 1}, U}, {{2, 8}, {1, 1}, U}, {{2, 8, 9}, {10, 20, 30}, I}},
         {{2, 8, 9}, {11, 22, 31}}},
        {"intersect with nothing", {{{1, 2}, {1, 1}, R}, {{}, {}, I}}, {{}, {}}},
        {"replace", {{{1, 2}, {1, 1}, R}, {{4}, {7}, R}}, {{4}, {7}}},
        // A keyword list that repeats a document: taken once, at its first
        // place, with the repeats' hits added.
        {"a repeat new to a union is appended once", {{{1}, {1}, R}, {{2, 2}, {1, 4}, U}}, {{1, 2}, {1, 5}}},
        {"a repeat already in a union adds all its hits", {{{2, 5}, {1, 1}, R}, {{5, 2, 5}, {1, 2, 3}, U}},
         {{2, 5}, {3, 5}}},
        {"a repeat in a replace", {{{9, 3, 9, 9}, {1, 2, 3, 4}, R}}, {{9, 3}, {8, 2}}},
        {"a repeat in an intersect", {{{3, 4}, {1, 1}, R}, {{4, 3, 4}, {1, 1, 1}, I}}, {{4, 3}, {3, 2}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MergeAll(r.steps), r.want);
    }
}

TEST(ResultSet, WithoutHitCountsTheCountsStayEmpty) {
    // The documents go {1, 4}, then {1, 4, 6}, then {6, 4}. The hit lists passed are empty, so
    // with counting off a merge must not index into them.
    const Set s = MergeAll({{{1, 4}, {}, R}, {{4, 6, 6}, {}, U}, {{6, 4}, {}, I}}, false);
    EXPECT_EQ(s.docs, (List{6, 4}));
    EXPECT_TRUE(s.hits.empty());
}

TEST(ResultSet, ClearEmptiesEverything) {
    CIndex index;
    index.MergeResults({1, 2}, {1, 1}, R, true);
    index.ClearResults();
    EXPECT_TRUE(index.GetResultDocs().empty());
    EXPECT_TRUE(index.GetResultHits().empty());
    EXPECT_EQ(index.GetResultCount(), 0);
}

// The merges as a scan of the earlier set for every document, after the
// keyword's repeats are taken into their first place.
void LiteralMerge(Set& r, const List& repeating, const List& repeatingHits, MergeMode mode) {
    // Repeats are folded first: {4, 3, 4} with hits {1, 1, 1} becomes k = {4, 3}, h = {2, 1}. The
    // branches below rely on k holding no document twice.
    List k, h;
    for (std::size_t j = 0; j < repeating.size(); ++j) {
        const auto at = std::find(k.begin(), k.end(), repeating[j]);
        if (at != k.end()) {
            h[static_cast<std::size_t>(at - k.begin())] += repeatingHits[j];
        } else {
            k.push_back(repeating[j]);
            h.push_back(repeatingHits[j]);
        }
    }
    // Taken before a union appends, so find scans the earlier set alone. Documents appended during
    // the loop need no search, because k has no repeats.
    const std::size_t c = r.docs.size();
    auto find = [&](std::uint32_t d) -> long {
        for (std::size_t i = 0; i < c; ++i)
            if (r.docs[i] == d) return static_cast<long>(i);
        return -1;
    };
    if (mode == U) {
        for (std::size_t j = 0; j < k.size(); ++j) {
            const long i = find(k[j]);
            if (i >= 0) r.hits[static_cast<std::size_t>(i)] += h[j];
            else r.docs.push_back(k[j]), r.hits.push_back(h[j]);
        }
    } else if (mode == I) {
        Set out;
        // The loop runs over the keyword's list, so its order, not the earlier set's, becomes the
        // order of the result.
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
            const MergeMode mode = step == 0 ? R : rng() % 2 ? U : I;
            List k, h;
            const std::uint32_t range = 5 + rng() % 60;
            // Ascending d gives a sorted list without repeats, which rounds with round % 3 == 0
            // keep as it is. The list can come out empty, so merges with nothing may occur here
            // too.
            for (std::uint32_t d = 0; d < range; ++d)
                if (rng() % 3 == 0) k.push_back(d), h.push_back(1 + rng() % 9);
            // Some lists out of order, some with repeats.
            if (round % 3 == 1) std::shuffle(k.begin(), k.end(), rng);
            // The empty check keeps rng() % k.size() from dividing by zero. k grows inside the
            // loop, so a repeat can itself be drawn again.
            if (round % 3 == 2 && !k.empty())
                for (int extra = 0; extra < 3; ++extra) k.push_back(k[rng() % k.size()]), h.push_back(1 + rng() % 9);
            LiteralMerge(want, k, h, mode);
            index.MergeResults(k, h, mode, true);
            // ASSERT ends the test at the first difference, since the next merges build on this
            // result and would carry the error on.
            ASSERT_EQ(Of(index), want) << "round " << round << " step " << step;
            ExpectInvariants(index, true);
        }
    }
}

}  // namespace
}  // namespace koten
