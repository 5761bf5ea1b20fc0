// The writers produce exactly the bytes of the formats (compared with
// bytes assembled by hand here) and refuse input the formats cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dataset/filelist_writer.h"
#include "core/dataset/index_writer.h"
#include "core/dataset/variant_writer.h"
#include "core/search/index.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// The values are ints so that bytes such as 0xFF can be listed without casts; zero bytes are kept,
// where a C string would end at them.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}

// Low byte first, built with shifts so that the host's byte order plays no part: 0x01020304 gives
// 04 03 02 01.
std::string LE32(std::uint32_t v) {
    return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>(v >> 24)});
}

// The cases sit on both sides of each change of length: one byte up to 127, two up to 16383 with
// the top bits 10, three up to 4194303 with the top bits 11. The value is stored high byte first,
// so 66051, which is 0x010203, becomes C1 02 03.
TEST(Writers, PackedNumbersUseTheShortestForm) {
    struct Case {
        std::uint32_t value;
        std::string bytes;
    } cases[] = {
        {0, Bytes({0x00})},           {127, Bytes({0x7F})},           {128, Bytes({0x80, 0x80})},
        {16383, Bytes({0xBF, 0xFF})}, {16384, Bytes({0xC0, 0x40, 0x00})}, {66051, Bytes({0xC1, 0x02, 0x03})},
        {4194303, Bytes({0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendPacked(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(Writers, FileListBytes) {
    test::TempDir dir;
    CFileListWriter w;
    std::string error;
    ASSERT_TRUE(w.Create(dir.path(), "Index", 0x01020304, "hd", 12, &error)) << error;
    ASSERT_TRUE(w.AddDocument("a\\0001.htm", "xy", &error)) << error;
    ASSERT_TRUE(w.AddDocument("a\\0002.htm", "", &error)) << error;
    ASSERT_TRUE(w.AddDocument("a\\0003.htm", "z", &error)) << error;
    ASSERT_TRUE(w.Finish(&error)) << error;

    // The text field takes 260 bytes, here "hd" and 258 zeros, so the records begin at byte 4 + 4
    // + 260 = 268.
    std::string header = LE32(0x01020304) + LE32(12) + "hd" + std::string(258, '\0');
    // A record is the name padded with NULs to the width of 12, then the offset where the document
    // ends in the content file, then its length. The ends run 2, 2, 3: an empty document repeats
    // the end before it.
    header += std::string("a\\0001.htm\0\0", 12) + LE32(2) + LE32(2);
    header += std::string("a\\0002.htm\0\0", 12) + LE32(2) + LE32(0);
    header += std::string("a\\0003.htm\0\0", 12) + LE32(3) + LE32(1);
    EXPECT_EQ(dir.Read("Index-fl.h"), header);
    EXPECT_EQ(dir.Read("Index-fl.cnt"), Bytes({'x' ^ 0x6B, 'y' ^ 0x6B, 'z' ^ 0x6B}));
}

TEST(Writers, FileListRefusesWhatTheFormatCannotHold) {
    test::TempDir dir;
    std::string error;
    for (std::uint32_t width : {0u, 261u}) {
        CFileListWriter w;
        EXPECT_FALSE(w.Create(dir.path(), "Index", 0, "", width, &error));
        EXPECT_NE(error, "");
    }
    CFileListWriter w;
    EXPECT_FALSE(w.Create(dir.path(), "Index", 0, std::string(261, 'h'), 100, &error));
    EXPECT_FALSE(w.AddDocument("a\\1.htm", "x", &error));  // not created
    ASSERT_TRUE(w.Create(dir.path(), "Index", 0, "", 8, &error)) << error;
    EXPECT_TRUE(w.AddDocument("a\\1.htm", "x", &error));     // 7 bytes + NUL fit
    EXPECT_FALSE(w.AddDocument("a\\12.htm", "x", &error));   // 8 bytes leave no room for the NUL
    // Six bytes would fit the width of 8, so it is the NUL inside the name that is refused.
    EXPECT_FALSE(w.AddDocument(std::string("a\\\0.htm", 6), "x", &error));
    EXPECT_EQ(w.Count(), 1u);
    EXPECT_TRUE(w.Finish(&error));
    CFileListWriter nowhere;
    EXPECT_FALSE(nowhere.Create(dir.File("no/such/dir"), "Index", 0, "", 100, &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos);
}

TEST(Writers, IndexBytesForOneSmallList) {
    test::TempDir dir;
    CIndexWriter w;
    std::string error;
    ASSERT_TRUE(w.AddDocument(3, 5, {0, 200}, &error)) << error;
    ASSERT_TRUE(w.AddDocument(3, 7, {4}, &error)) << error;
    // Document 5 is stored as its distance from 0, then a two-byte length of 3, then positions 0
    // and 200 (80 C8). Document 7 follows as distance 2, length 1 and position 4.
    const std::string list = Bytes({0x05, 0x03, 0x00, 0x00, 0x80, 0xC8, 0x02, 0x01, 0x00, 0x04});
    EXPECT_EQ(w.ListBytes(3), list);
    EXPECT_EQ(w.LastDoc(3), 7u);
    ASSERT_TRUE(w.Write(dir.path(), "Index", 1, &error)) << error;

    const std::string header = dir.Read("Index_desc-idx.h");
    // Two tables of 100000 four-byte slots, at 0 and 1000000, have 600000 zero bytes between them;
    // the block chain follows at 1400000 with four bytes for the one block.
    ASSERT_EQ(header.size(), 1400004u);
    EXPECT_EQ(header.substr(12, 4), LE32(0));                   // slot 3 starts in block 0
    EXPECT_EQ(header.substr(0, 4), LE32(0xFFFFFFFF));           // slot 0 absent
    EXPECT_EQ(header.substr(1000000 + 12, 4), LE32(7));         // last document
    EXPECT_EQ(header.substr(400000, 1000000 - 400000), std::string(600000, '\0'));
    EXPECT_EQ(header.substr(1400000), LE32(0xFFFFFFFF));        // one block, chain ends
    EXPECT_EQ(dir.Read("Index_desc-idx.m"), list + std::string(4096 - list.size(), '\0'));
}

TEST(Writers, IndexRefusesWhatTheFormatCannotHold) {
    CIndexWriter w;
    std::string error;
    struct Case {
        const char* what;
        std::int32_t slot;
        std::uint32_t doc;
        std::vector<std::uint32_t> positions;
    } cases[] = {
        {"slot below 0", -1, 0, {1}},
        {"slot beyond the table", 100000, 0, {1}},
        {"no positions", 1, 0, {}},
        {"positions not ascending", 1, 0, {3, 3}},
        {"position beyond a packed number", 1, 0, {4194304}},
        {"document delta beyond a packed number", 2, 4194304, {1}},
        {"position data beyond 65535 bytes", 1, 0, {}},
    };
    // Positions are packed as distances. Each step of 20000 is a valid packed number, so only the
    // total, near 90000 bytes, breaks the limit.
    for (std::uint32_t p = 0; p < 30000; ++p) cases[6].positions.push_back(p * 20000);  // 3 bytes each
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        error.clear();
        EXPECT_FALSE(w.AddDocument(c.slot, c.doc, c.positions, &error));
        EXPECT_NE(error, "");
    }
    ASSERT_TRUE(w.AddDocument(1, 4, {1}, &error));
    EXPECT_FALSE(w.AddDocument(1, 4, {1}, &error));  // documents must ascend
    EXPECT_FALSE(w.AddDocument(1, 2, {1}, &error));
    // 4194303 is the largest distance that can be packed, counted from document 4. Had the refused
    // document 2 become the last one, the distance would be 4194305 and this would fail.
    EXPECT_TRUE(w.AddDocument(1, 4 + 4194303, {1}, &error));
    EXPECT_EQ(w.LastDoc(1), 4u + 4194303u);
}

TEST(Writers, VariantTableText) {
    EXPECT_EQ(FormatVariantTable({{0x4E00, 0x4e01}, {0x20000}, {0}}), "4E00,4E01\n20000\n0\n");
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteVariantTable(dir.path(), {{0x9EC3, 0x9EC4}}, &error)) << error;
    EXPECT_EQ(dir.Read("yitizi.txt"), "9EC3,9EC4\n");
    EXPECT_FALSE(WriteVariantTable(dir.path(), {{1}, {}}, &error));
    // 11935 groups are the most the table takes, so one more is refused and the exact limit is
    // accepted below.
    EXPECT_FALSE(WriteVariantTable(dir.path(), std::vector<std::vector<std::uint32_t>>(11936, {1}), &error));
    EXPECT_TRUE(WriteVariantTable(dir.path(), std::vector<std::vector<std::uint32_t>>(11935, {1}), &error));
}

}  // namespace
}  // namespace koten
