// The reuse counts file: what the writer writes reads back; damaged files
// are refused with their line and nothing is kept; a missing file is no
// error.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/contents/reuse_counts.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

TEST(ReuseCounts, WhatIsWrittenReadsBack) {
    ReuseCountsHeader h;
    h.pages = 6;
    h.minShared = 10;
    h.foldVariants = false;
    const std::string bytes = ReuseCountsBytes(h, {0, 3, 0, 0, 1, 7});
    // Pages with a count of 0 are left out, so only pages 1, 4 and 5 get a line. The last header
    // field reads "as typed" because foldVariants is false.
    EXPECT_EQ(bytes, "koten reuse 1\t6\t10\tas typed\n1\t3\n4\t1\n5\t7\n");
    CReuseCounts c;
    std::string error;
    ASSERT_TRUE(c.LoadFromBytes(bytes, &error)) << error;
    EXPECT_TRUE(c.ForPages(6));
    EXPECT_FALSE(c.ForPages(7));
    EXPECT_EQ(c.Header().minShared, 10);
    EXPECT_FALSE(c.Header().foldVariants);
    // There is one entry more than the file has pages: page 6 lies past the end and must count as
    // 0.
    const std::vector<std::uint32_t> expected = {0, 3, 0, 0, 1, 7, 0};
    for (std::uint32_t d = 0; d < expected.size(); ++d) EXPECT_EQ(c.Count(d), expected[d]) << d;
}

TEST(ReuseCounts, DamagedFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* bytes;
        const char* says;
    };
    // Numbers must be plain: 08 is refused for its leading zero. Page numbers must rise strictly,
    // so a second line for page 2 is out of order, and with 6 pages the number 6 is already too
    // high.
    const Case cases[] = {
        {"", "line 0: empty file"},
        {"koten reuse 2\t6\t8\tfolded\n", "line 1: not a reuse count file of version 1"},
        {"koten reuse 1\t0\t8\tfolded\n", "line 1: bad page count"},
        {"koten reuse 1\t6\t08\tfolded\n", "line 1: bad minimum"},
        {"koten reuse 1\t6\t8\tsome\n", "line 1: variants must be"},
        {"koten reuse 1\t6\t8\tfolded\n6\t1\n", "line 2: bad page (pages are 0 to 5)"},
        {"koten reuse 1\t6\t8\tfolded\n1\t0\n", "line 2: bad count"},
        {"koten reuse 1\t6\t8\tfolded\n1\t-1\n", "line 2: bad count"},
        {"koten reuse 1\t6\t8\tfolded\n2\t1\n2\t1\n", "line 3: pages out of order"},
        {"koten reuse 1\t6\t8\tfolded\n2\t1\t4\n", "line 2: expected a page and a count"},
        {"koten reuse 1\t6\t8\tfolded\n2\t1", "line 2: the last line has no line end"},
        {"koten reuse 1\t6\t8\tfolded\n99999999999\t1\n", "line 2: bad page"},
    };
    for (const Case& c : cases) {
        CReuseCounts counts;
        std::string error;
        EXPECT_FALSE(counts.LoadFromBytes(c.bytes, &error)) << c.bytes;
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test; the message may go on after the expected words.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.bytes << " -> " << error;
        EXPECT_FALSE(counts.Loaded());
        // The case with page 2 given twice has a good line for it before the bad one, so a reader
        // that kept partial results would fail here.
        EXPECT_EQ(counts.Count(2), 0u);
    }
}

TEST(ReuseCounts, AMissingFileIsNoError) {
    test::TempDir dir;
    CReuseCounts c;
    // The old text shows that Load clears the message: false with an empty message means there is
    // no file, not a damaged one.
    std::string error = "x";
    EXPECT_FALSE(c.Load(dir.path(), &error));
    EXPECT_TRUE(error.empty());
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(dir.File(kReuseFileName)) << "koten reuse 1\t3\t8\tfolded\n2\t5\n";
    ASSERT_TRUE(c.Load(dir.path(), &error)) << error;
    EXPECT_EQ(c.Count(2), 5u);
}

}  // namespace
}  // namespace koten
