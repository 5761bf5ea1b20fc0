// Searches over damaged index files end cleanly: posting bytes and
// last-document entries overwritten at random give some result (or none),
// never a crash or an endless walk, and the result set stays consistent.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// Builds small random data sets, overwrites bytes in their index files and runs OR and AND
// searches over the damage. Corrupt writes in place without changing the file's length, at offsets
// from "from" up to but not including "to"; that range must not be empty, since its width is a
// divisor. The test damages the files before it opens an index on them. One generator per seed
// supplies page texts and damage alike, so an extra draw anywhere changes what follows for that
// seed.
void Corrupt(const std::string& path, std::mt19937& rng, int bytes, std::size_t from, std::size_t to) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f);
    for (int i = 0; i < bytes; ++i) {
        f.seekp(static_cast<std::streamoff>(from + rng() % (to - from)));
        const char c = static_cast<char>(rng() % 256);
        f.write(&c, 1);
    }
}

TEST(QueryDamage, CorruptPostingsAndLastDocumentsEndCleanly) {
    const char* chars[] = {"甲", "乙", "丙", "丁"};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        test::TinyDataSet ds;
        ds.shuffleSeed = seed;
        for (int d = 0; d < 40; ++d) {
            std::string text;
            for (int i = 0, n = 1 + static_cast<int>(rng() % 200); i < n; ++i) text += chars[rng() % 4];
            ds.docs.push_back({test::PageName("v", d + 1), text, {}});
        }
        test::TempDir dir;
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
        const std::string postings = dir.File("Index-idx.m");
        // Opening with ate puts the read position at the end, so tellg gives the file's length,
        // the upper bound for the damaged offsets.
        const std::size_t size = static_cast<std::size_t>(std::ifstream(postings, std::ios::ate | std::ios::binary).tellg());
        Corrupt(postings, rng, 1 + static_cast<int>(rng() % 40), 0, size);
        // Last documents of the four characters' slots (0x4E01..0x7532).
        if (seed % 2) Corrupt(dir.File("Index-idx.h"), rng, 8, 1000000 + 4 * (0x4E01 - 0x3400), 1000000 + 4 * (0x7533 - 0x3400));
        CIndex index;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        for (const char* q : {"甲", "甲乙", "甲*乙*丙", "甲?丁", "甲 乙", "丙丙 丁"}) {
            std::u16string buffer = Utf8ToUtf16(q);
            index.SearchOr(buffer, true, false);
            buffer = Utf8ToUtf16(q);
            index.SearchAnd(buffer, true, false);
            // Bound to what the AND search left; the OR search before it has only to return.
            const auto& docs = index.GetResultDocs();
            EXPECT_EQ(index.GetResultCount(), static_cast<std::int32_t>(docs.size()));
            EXPECT_EQ(index.GetResultHits().size(), docs.size());
        }
    }
}

}  // namespace
}  // namespace koten
