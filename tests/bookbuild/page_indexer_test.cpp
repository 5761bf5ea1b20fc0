// The page indexer reports what went wrong as a value: which kind of
// failure, the page concerned and the index writer's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bookbuild/page_indexer.h"
#include "support/temp_dir.h"

namespace koten::build {
namespace {

// A page of n main-text characters at positions 0..n-1.
std::vector<CharPosition> Page(std::size_t n) {
    std::vector<CharPosition> chars;
    for (std::size_t i = 0; i < n; ++i)
        chars.push_back({0x4E00 + static_cast<std::uint32_t>(i % 500), static_cast<std::uint32_t>(i), false});
    return chars;
}

TEST(PageIndexer, IndexesPagesWithoutError) {
    test::TempDir dir;
    CPageIndexer indexer(dir.path(), 1u << 20, {{0x4E00, 0x4E01}});
    for (std::uint32_t doc = 0; doc < 600; ++doc) {
        const IndexingError e = indexer.Add(doc, Page(40));
        ASSERT_FALSE(e) << e.Message();
    }
    const IndexingError e = indexer.Finish();
    ASSERT_FALSE(e) << e.Message();
    EXPECT_EQ(e.code, IndexingError::kNone);
    EXPECT_EQ(indexer.Characters(), 600u * 40u);
    for (const char* f : {"Index-idx.h", "Index-idx.m", "Index_content-idx.h", "Index_desc-idx.m"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(f))) << f;
}

TEST(PageIndexer, ReportsFailuresAsValues) {
    struct Case {
        const char* what;
        bool spillFolderMissing;  // else the output folder goes away before Finish
        IndexingError::Code code;
    };
    const Case cases[] = {
        {"a spill run cannot be written: the page being indexed is named", true, IndexingError::kPageRefused},
        {"the index files cannot be written", false, IndexingError::kWriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string out = dir.File("out");
        std::filesystem::create_directory(out);
        const std::string where = c.spillFolderMissing ? dir.File("missing") : out;
        const std::size_t budget = c.spillFolderMissing ? 4096 : (1u << 20);
        CPageIndexer indexer(where, budget, {});
        IndexingError e;
        // Enough pages to spill into the missing folder; few enough for no
        // spill at all otherwise (the worker may still be indexing when the
        // folder goes away).
        const std::uint32_t pages = c.spillFolderMissing ? 2000 : 100;
        for (std::uint32_t doc = 0; doc < pages && !e; ++doc) e = indexer.Add(doc, Page(60));
        if (!c.spillFolderMissing) std::filesystem::remove_all(out);
        if (!e) e = indexer.Finish();
        ASSERT_TRUE(e);
        EXPECT_EQ(e.code, c.code);
        EXPECT_FALSE(e.reason.empty());
        if (c.code == IndexingError::kPageRefused) {
            EXPECT_LT(e.doc, pages);
            EXPECT_NE(e.reason.find("spill file"), std::string::npos) << e.reason;
            EXPECT_EQ(e.Message(), "document " + std::to_string(e.doc) + ": " + e.reason);
        } else {
            EXPECT_EQ(e.Message(), e.reason);
        }
        // Once failed, it stays failed.
        EXPECT_EQ(indexer.Finish().code, c.code);
    }
}

}  // namespace
}  // namespace koten::build
