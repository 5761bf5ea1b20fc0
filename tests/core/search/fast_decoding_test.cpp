// The fast paths of the search (decoding from the mapping without a check
// per byte, one-term keywords counted without the occurrence walk, the
// keywords of a query matched on several threads) give exactly what plain
// decoding gives: every byte through the checked cursor, keyword after
// keyword on one thread. Compared over lists long enough to run through
// many chained blocks in scattered order, intact and with damaged bytes.
// The fast side is the facade's search, with helper threads and kept on
// the calling thread (SetHelperThreads(false)); the plain side the same
// evaluation (SearchQuery) on index files of the test's own, set to plain
// decoding.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/search/query_search.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

void Corrupt(const std::string& path, std::mt19937& rng, int bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
    ASSERT_TRUE(f);
    const auto size = static_cast<std::size_t>(f.tellg());
    for (int i = 0; i < bytes; ++i) {
        f.seekp(static_cast<std::streamoff>(rng() % size));
        const char c = static_cast<char>(rng() % 256);
        f.write(&c, 1);
    }
}

struct Case {
    const char* query;
    bool useOr;
    bool fold;
};

const Case kCases[] = {
    {"甲", false, false},       {"丁", false, false},       {"甲乙", false, false},
    {"?甲", false, false},      {"甲*", false, false},      {"甲?丙", false, false},
    {"甲？丙", true, false},    {"甲*乙*丙", false, false}, {"甲 乙", false, false},
    {"甲 乙", true, false},     {"丙丙 丁 甲", false, false}, {"乙 丙 丁 戊", true, false},
    {"戊", false, true},        {"甲戊", false, true},      {"戊 丁", true, true},
};

TEST(FastDecoding, GivesWhatPlainDecodingGives) {
    // Skewed frequencies: 甲 on most pages, 丁 and 戊 rare (long position
    // deltas, several bytes each).
    const char* chars[] = {"甲", "甲", "甲", "甲", "乙", "乙", "丙", "丁", "戊", "、"};
    int damageMet = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        test::TinyDataSet ds;
        ds.shuffleSeed = seed;
        ds.groups = {{0x620A, 0x4E01}};  // 戊 and 丁 are one group
        for (int d = 0; d < 400; ++d) {
            std::string text;
            const int n = 1 + static_cast<int>(rng() % 600);
            for (int i = 0; i < n; ++i) text += chars[i % 97 == 0 ? 7 + rng() % 2 : rng() % 7];
            ds.docs.push_back({test::PageName("v", d + 1), text, {}});
        }
        for (int damaged = 0; damaged < 2; ++damaged) {
            SCOPED_TRACE(damaged ? "damaged" : "intact");
            test::TempDir dir;
            std::string error;
            ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
            if (damaged) {
                Corrupt(dir.File("Index-idx.m"), rng, 1 + static_cast<int>(rng() % 60));
                if (seed % 2) Corrupt(dir.File("Index-idx.h"), rng, 1 + static_cast<int>(rng() % 4));
            }
            CIndex fast, oneThread;
            oneThread.SetHelperThreads(false);
            ASSERT_TRUE(fast.HelperThreads());
            CIndexFiles plain;
            CVariantTable variants;
            plain.SetPlainDecoding(true);
            variants.LoadVariantTable(dir.path());
            const bool opened = plain.Open(dir.path() + "/Index");
            ASSERT_EQ(fast.Open(dir.path(), "Index", SearchTarget::kWhole), opened);
            ASSERT_EQ(oneThread.Open(dir.path(), "Index", SearchTarget::kWhole), opened);
            // A damaged header may be refused whole; both ways then agree.
            if (damaged && !opened) continue;
            ASSERT_TRUE(opened);
            for (const Case& c : kCases) {
                for (bool countHits : {true, false}) {
                    SCOPED_TRACE(std::string(c.query) + (c.useOr ? " OR" : " AND") + (countHits ? " hits" : ""));
                    const std::u16string q = Utf8ToUtf16(c.query);
                    CResultSet plainResult;
                    std::vector<KeywordMatch> matches;
                    plain.ForgetDamage();
                    const int r1 =
                        SearchQuery(plain, variants, q, countHits, c.fold, c.useOr, plainResult, matches).sum;
                    const int r2 = c.useOr ? fast.SearchOr(q, countHits, c.fold) : fast.SearchAnd(q, countHits, c.fold);
                    EXPECT_EQ(r1, r2);
                    EXPECT_EQ(plainResult.Docs(), fast.GetResultDocs());
                    EXPECT_EQ(plainResult.Hits(), fast.GetResultHits());
                    EXPECT_EQ(plainResult.Count(), fast.GetResultCount());
                    EXPECT_EQ(plain.MetDamage(), fast.MetDamage());
                    const int r3 =
                        c.useOr ? oneThread.SearchOr(q, countHits, c.fold) : oneThread.SearchAnd(q, countHits, c.fold);
                    EXPECT_EQ(r1, r3);
                    EXPECT_EQ(plainResult.Docs(), oneThread.GetResultDocs());
                    EXPECT_EQ(plainResult.Hits(), oneThread.GetResultHits());
                    EXPECT_EQ(plainResult.Count(), oneThread.GetResultCount());
                    EXPECT_EQ(plain.MetDamage(), oneThread.MetDamage());
                    damageMet += fast.MetDamage() ? 1 : 0;
                    if (!damaged && !c.useOr && countHits && c.query[3] == '\0') {
                        EXPECT_FALSE(fast.GetResultDocs().empty()) << "one character on 400 pages";
                    }
                }
            }
        }
    }
    EXPECT_GT(damageMet, 0) << "no damaged list was ever read: the damaged cases test nothing";
}

}  // namespace
}  // namespace koten
