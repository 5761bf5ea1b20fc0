// CFileList over file lists written byte by byte here (not through the
// writer), plus damaged headers and records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/corpus/filelist.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct RawRecord {
    std::string name;  // written into W bytes, rest zero
    std::uint32_t end;
    std::uint32_t length;
};

// Header: word, W, 260 bytes of header text, then W + 8 bytes per record.
std::string RawHeader(std::uint32_t word, std::uint32_t width, const std::vector<RawRecord>& records) {
    std::string h;
    Put32(h, word);
    Put32(h, width);
    std::string text = "header text";
    text.resize(260, '\0');
    h += text;
    for (const auto& r : records) {
        std::string name = r.name;
        name.resize(width, '\0');
        h += name;
        Put32(h, r.end);
        Put32(h, r.length);
    }
    return h;
}

std::string Scramble(const std::string& s) {
    std::string out = s;
    for (auto& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x6B);
    return out;
}

// Three documents of width 16 laid out out of order in the contents file,
// with a gap: doc 0 = "<p>B</p>" at [10,18), doc 1 = "AAAA" at [0,4),
// doc 2 = "" at [18,18).
struct Fixture {
    test::TempDir dir;
    Fixture(std::uint32_t width = 16) {
        dir.Write("Index-fl.h", RawHeader(0xCAFE, width,
                                          {{"x\\v1\\0007.htm", 18, 8}, {"x\\v1\\0008.htm", 4, 4},
                                           {"x\\v1\\0009.htm", 18, 0}}));
        dir.Write("Index-fl.cnt", Scramble("AAAA") + "junk.." + Scramble("<p>B</p>"));
    }
};

TEST(FileList, ReadsRecordsOfItsOwnWidth) {
    for (std::uint32_t width : {16u, 100u, 260u}) {
        SCOPED_TRACE(width);
        Fixture f(width);
        CFileList fl;
        ASSERT_TRUE(fl.Open(f.dir.path(), "Index"));
        EXPECT_EQ(fl.GetHeaderWord(), 0xCAFEu);
        EXPECT_EQ(fl.GetNameWidth(), width);
        EXPECT_EQ(std::string(fl.GetHeaderText().data()), "header text");
        EXPECT_EQ(fl.GetRecordCount(), 3u);
        std::string name;
        ASSERT_TRUE(fl.GetName(1, name));
        EXPECT_EQ(name, "x\\v1\\0008.htm");

        const std::string expected[] = {"<p>B</p>", "AAAA", ""};
        for (std::uint32_t i = 0; i < 3; ++i) {
            std::uint32_t length = 99;
            ASSERT_TRUE(fl.GetTextLength(i, length));
            EXPECT_EQ(length, expected[i].size());
            std::string text = "stale";
            ASSERT_TRUE(fl.ReadText(i, text));
            EXPECT_EQ(text, expected[i]);
            // Reading again gives the same bytes: the data set is untouched.
            ASSERT_TRUE(fl.ReadText(i, text));
            EXPECT_EQ(text, expected[i]);
        }
    }
}

TEST(FileList, PageNumberOfName) {
    struct Case {
        const char* name;
        std::int32_t page;
    } cases[] = {
        {"a\\b\\0007.htm", 7},      {"a\\123.html", 123},      {"0007.htm", 0},       // no backslash
        {"a\\0007", 0},             {"a.b\\0007", 0},          // no dot after the last backslash
        {"a\\x.htm", 0},            {"a\\.htm", 0},            {"a\\12x3.htm", 12},  // digits stop
        {"a\\ 42.htm", 42},         {"a\\-5.htm", -5},         {"a\\+5.htm", 5},
        {"a\\1.2.htm", 1},          // up to the last dot: "1.2" reads as 1
        {"\\9.htm", 9},             {"a\\b\\", 0},
        {"a\\99999999999.htm", 2147483647},   // 11 characters, clamped
        {"a\\-99999999999.htm", -2147483647 - 1},
        {"a\\000000000017.htm", 1},  // only 11 characters of number text count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFileList::PageNumberOfName(c.name, 260), c.page);
    }
    // The name ends at the field's width when no NUL comes first.
    EXPECT_EQ(CFileList::PageNumberOfName("a\\12.htmXYZ\\9.x", 8), 12);
}

TEST(FileList, FindPageLooksForwardFromTheStart) {
    Fixture f;
    CFileList fl;
    ASSERT_TRUE(fl.Open(f.dir.path(), "Index"));
    struct Case {
        std::int32_t start, page;
        bool found;
        std::int32_t index;
    } cases[] = {
        {0, 7, true, 0}, {0, 9, true, 2}, {1, 8, true, 1},
        {1, 7, false, 2},  // only looks forward; index = last examined
        {0, 5, false, 2}, {3, 7, false, 2},  // start beyond the last record: start - 1
        {7, 7, false, 6}, {-1, 7, false, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.page);
        std::int32_t index = 1234;
        EXPECT_EQ(fl.FindPage(c.start, c.page, index), c.found);
        EXPECT_EQ(index, c.index);
    }
}

TEST(FileList, HeaderWithoutRecords) {
    test::TempDir dir;
    dir.Write("Index-fl.h", RawHeader(5, 100, {}));
    dir.Write("Index-fl.cnt", "");
    CFileList fl;
    ASSERT_TRUE(fl.Open(dir.path(), "Index"));
    EXPECT_EQ(fl.GetRecordCount(), 0u);
    std::int32_t index = 77;
    EXPECT_FALSE(fl.FindPage(0, 0, index));
    EXPECT_EQ(index, -1);
}

TEST(FileList, ClosedStoreRefusesEverythingAndTouchesNothing) {
    Fixture f;
    CFileList fl;
    EXPECT_EQ(fl.GetHeaderWord(), 0u);
    EXPECT_EQ(fl.GetNameWidth(), 100u);
    auto expectRefused = [&fl] {
        std::uint32_t length = 99;
        std::string text = "keep";
        std::int32_t index = 55;
        EXPECT_FALSE(fl.GetTextLength(0, length));
        EXPECT_FALSE(fl.ReadText(0, text));
        EXPECT_FALSE(fl.FindPage(0, 7, index));
        EXPECT_EQ(length, 99u);
        EXPECT_EQ(text, "keep");
        EXPECT_EQ(index, 55);
        EXPECT_EQ(fl.GetRecordCount(), 0u);
    };
    expectRefused();
    ASSERT_TRUE(fl.Open(f.dir.path(), "Index"));
    fl.Close();
    expectRefused();
    EXPECT_EQ(fl.GetHeaderWord(), 0xCAFEu);  // still the last Open's word
    fl.Close();  // a second Close is harmless
    ASSERT_TRUE(fl.Open(f.dir.path(), "Index"));
    std::uint32_t length = 0;
    EXPECT_TRUE(fl.GetTextLength(1, length));
}

TEST(FileList, OpenFailsWhenAFileIsMissing) {
    for (const char* present : {"Index-fl.h", "Index-fl.cnt"}) {
        SCOPED_TRACE(present);
        Fixture f;
        ASSERT_EQ(std::remove(f.dir.File(present).c_str()), 0);
        CFileList fl;
        EXPECT_FALSE(fl.Open(f.dir.path(), "Index"));
        EXPECT_FALSE(fl.IsOpen());
        std::uint32_t length = 0;
        EXPECT_FALSE(fl.GetTextLength(0, length));
    }
    // A directory in place of a file is not a file list.
    {
        Fixture f;
        ASSERT_EQ(std::remove(f.dir.File("Index-fl.cnt").c_str()), 0);
        std::filesystem::create_directory(f.dir.File("Index-fl.cnt"));
        CFileList fl;
        EXPECT_FALSE(fl.Open(f.dir.path(), "Index"));
    }
    // A failed Open also closes what an earlier Open left open.
    Fixture good;
    CFileList fl;
    ASSERT_TRUE(fl.Open(good.dir.path(), "Index"));
    EXPECT_FALSE(fl.Open(good.dir.path(), "Other"));
    std::string text;
    EXPECT_FALSE(fl.ReadText(0, text));
}

TEST(FileList, NameWidthOutsideOneTo260FailsOpen) {
    for (std::uint32_t width : {0u, 261u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(width);
        test::TempDir dir;
        std::string h = RawHeader(1, 16, {{"a\\1.htm", 4, 4}});
        h[4] = static_cast<char>(width & 0xFF);
        h[5] = static_cast<char>((width >> 8) & 0xFF);
        h[6] = static_cast<char>((width >> 16) & 0xFF);
        h[7] = static_cast<char>((width >> 24) & 0xFF);
        dir.Write("Index-fl.h", h);
        dir.Write("Index-fl.cnt", "AAAA");
        CFileList fl;
        EXPECT_FALSE(fl.Open(dir.path(), "Index"));
        std::uint32_t length = 0;
        EXPECT_FALSE(fl.GetTextLength(0, length));
    }
}

TEST(FileList, ShortHeaderLeavesUncoveredFieldsAndHoldsNoRecords) {
    test::TempDir dir;
    CFileList fl;
    dir.Write("Index-fl.cnt", "");
    dir.Write("Index-fl.h", RawHeader(0xAB, 16, {}));
    ASSERT_TRUE(fl.Open(dir.path(), "Index"));
    // 6 bytes: the header word is read, W keeps its earlier value.
    std::string h = RawHeader(0x11223344, 200, {});
    dir.Write("Index-fl.h", h.substr(0, 6));
    ASSERT_TRUE(fl.Open(dir.path(), "Index"));
    EXPECT_EQ(fl.GetHeaderWord(), 0x11223344u);
    EXPECT_EQ(fl.GetNameWidth(), 16u);
    EXPECT_EQ(fl.GetRecordCount(), 0u);
    std::int32_t index = 9;
    EXPECT_FALSE(fl.FindPage(0, 0, index));
    EXPECT_EQ(index, -1);
    // Empty header file.
    dir.Write("Index-fl.h", "");
    ASSERT_TRUE(fl.Open(dir.path(), "Index"));
    std::uint32_t length = 0;
    EXPECT_FALSE(fl.GetTextLength(0, length));
}

TEST(FileList, DamagedRecordsAreRefused) {
    // Record 0 fine; record 1 ends beyond the contents file; record 2 is
    // longer than its end; record 3 is torn off by the end of the header.
    test::TempDir dir;
    std::string h = RawHeader(1, 16, {{"a\\1.htm", 4, 4}, {"a\\2.htm", 9, 2}, {"a\\3.htm", 2, 3},
                                      {"a\\4.htm", 4, 4}});
    h.resize(h.size() - 3);
    dir.Write("Index-fl.h", h);
    dir.Write("Index-fl.cnt", Scramble("AAAA"));
    CFileList fl;
    ASSERT_TRUE(fl.Open(dir.path(), "Index"));
    EXPECT_EQ(fl.GetRecordCount(), 3u);
    std::string text;
    std::uint32_t length = 0;
    EXPECT_TRUE(fl.ReadText(0, text));
    EXPECT_EQ(text, "AAAA");
    for (std::uint32_t i : {1u, 2u, 3u, 4u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(i);
        text = "keep";
        length = 77;
        EXPECT_FALSE(fl.ReadText(i, text));
        EXPECT_FALSE(fl.GetTextLength(i, length));
        EXPECT_EQ(text, "keep");
        EXPECT_EQ(length, 77u);
    }
    std::int32_t index = 0;
    EXPECT_FALSE(fl.FindPage(0, 4, index));  // the torn record is not scanned
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(fl.FindPage(0, 3, index));
}

}  // namespace
}  // namespace koten
