// The character card over a small book and the fixture table: the Unihan
// part, the counts (book, range, parts) and the book's variant group.
#include <gtest/gtest.h>

#include <string>

#include "core/chars/char_card.h"
#include "core/chars/unihan_source.h"
#include "core/common/paths.h"
#include "core/contents/contents.h"
#include "core/search/index.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "support/unihan_fixture.h"

namespace koten {
namespace {

// Records: 1 經部 > 2 詩類 > 3 巻一 (docs 1-2), 4 集部 > 5 別集 > 6 巻二
// (docs 3-4). 學 and 学 are one variant group.
test::TinyDataSet Book() {
    // 學 stands twice on the first page and once on each of the next two, which makes 4 hits on 3
    // pages. Changing a text changes the counts expected in the tests below.
    test::TinyDataSet ds;
    const char* texts[] = {"學學学", "說學", "𢋙學", "丂"};
    // The index i gives the pages a 1, a 2, b 1 and b 2, so the two volumes have two pages each.
    for (int i = 0; i < 4; ++i) ds.docs.push_back({test::PageName(i < 2 ? "a" : "b", i % 2 + 1), texts[i], {}});
    ds.groups = {{0x5B78, 0x5B66}};
    // The numbers after the name start with the level, the first doc and the number of docs: 集部 is
    // level 1 and covers 2 docs from doc 3. The order matters, because the tests name records by
    // their position, counted from 1.
    ds.records = {test::MakeRecord(u"經部", 1, 1, 2, 1), test::MakeRecord(u"詩類", 2, 1, 2, 1),
                  test::MakeRecord(u"巻一", 3, 1, 2, 1), test::MakeRecord(u"集部", 1, 3, 2, 1),
                  test::MakeRecord(u"別集", 2, 3, 2, 1), test::MakeRecord(u"巻二", 3, 3, 2, 1)};
    return ds;
}

class CharCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The data set must be on disk before the index and the contents can be opened from the
        // same folder. The character table needs no file, as it is read from bytes in memory.
        ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), Book(), &error)) << error;
        ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
        ASSERT_TRUE(contents.Load(JoinPath(dir.path(), "vesk.dir"), nullptr).opened);
        ASSERT_TRUE(table.OpenBytes(MakeUnihanTable(test::UnihanFixtureSources()).bytes));
    }
    // Members are destroyed in reverse order, so the folder declared first outlives the index and
    // the contents opened from it.
    test::TempDir dir;
    CIndex index;
    CContents contents;
    CUnihanTable table;
};

// Each CharCount is written as pages, then hits.
struct CountCase {
    std::uint32_t cp;
    bool indexed;
    CharCount book;
    CharCount part1, part4;  // 經部, 集部
    CharCount range4;        // with record 4 as the range
};

TEST_F(CharCardTest, CountsInTheBookTheRangeAndTheParts) {
    // For 學 the first part has 2 pages and 3 hits and the second 1 and 1, which add up to the
    // book's 3 and 4. The row for U+4E19 shows that indexed does not mean present: it is true with
    // all counts at zero, while the letter A is not indexed at all.
    const CountCase cases[] = {
        {0x5B78, true, {3, 4}, {2, 3}, {1, 1}, {1, 1}},   // 學: unfolded, 学 not counted
        {0x5B66, true, {1, 1}, {1, 1}, {0, 0}, {0, 0}},   // 学
        {0x222D9, true, {1, 1}, {0, 0}, {1, 1}, {1, 1}},  // Extension B
        {0x4E02, true, {1, 1}, {0, 0}, {1, 1}, {1, 1}},   // no Unihan line
        {0x4E19, true, {0, 0}, {0, 0}, {0, 0}, {0, 0}},   // not in the book
        {0x41, false, {0, 0}, {0, 0}, {0, 0}, {0, 0}},    // not indexed
    };
    for (const CountCase& c : cases) {
        const CharCard card = BuildCharCard(c.cp, &table, &index, &contents, 4);
        SCOPED_TRACE(CodePointName(c.cp));
        EXPECT_TRUE(card.bookOpen);
        EXPECT_EQ(card.indexed, c.indexed);
        EXPECT_EQ(card.book.pages, c.book.pages);
        EXPECT_EQ(card.book.hits, c.book.hits);
        // The size is asserted, not just expected, because the lines below index both parts. Only
        // the level 1 records, 1 and 4, are parts, and both are listed even when their counts are
        // zero.
        ASSERT_EQ(card.parts.size(), 2u);
        EXPECT_EQ(card.parts[0].record, 1);
        EXPECT_EQ(card.parts[0].name, u"經部");
        EXPECT_EQ(card.parts[0].count.pages, c.part1.pages);
        EXPECT_EQ(card.parts[0].count.hits, c.part1.hits);
        EXPECT_EQ(card.parts[1].record, 4);
        EXPECT_EQ(card.parts[1].count.pages, c.part4.pages);
        EXPECT_EQ(card.parts[1].count.hits, c.part4.hits);
        EXPECT_EQ(card.rangeRecord, 4);
        EXPECT_EQ(card.rangeName, u"集部");
        EXPECT_EQ(card.range.pages, c.range4.pages);
        EXPECT_EQ(card.range.hits, c.range4.hits);
        EXPECT_FALSE(card.damaged);
    }
}

TEST_F(CharCardTest, TheBooksVariantGroupWithEachFormsCount) {
    CharCard card = BuildCharCard(0x5B66, &table, &index, &contents);
    EXPECT_TRUE(card.inVariantTable);
    ASSERT_EQ(card.group.size(), 2u);
    // The data set lists the group as 學, 学, but the card puts the character asked for in front.
    EXPECT_EQ(card.group[0].cp, 0x5B66u);  // the character first
    EXPECT_EQ(card.group[0].count.hits, 1);
    EXPECT_EQ(card.group[1].cp, 0x5B78u);
    EXPECT_EQ(card.group[1].count.pages, 3);
    EXPECT_EQ(card.group[1].count.hits, 4);
    // The parts are the character's own, not the last form searched.
    EXPECT_EQ(card.parts[0].count.hits, 1);
    // No range was passed, and record 0 stands for that.
    EXPECT_EQ(card.rangeRecord, 0);

    card = BuildCharCard(0x222D9, &table, &index, &contents);
    EXPECT_FALSE(card.inVariantTable);
    EXPECT_TRUE(card.group.empty());
}

TEST_F(CharCardTest, UnihanPartOfTheCard) {
    CharCard card = BuildCharCard(0x5B78, &table, &index, &contents);
    EXPECT_TRUE(card.hasUnihan);
    EXPECT_EQ(card.block, "CJK Unified Ideographs");
    ASSERT_EQ(card.radicals.size(), 1u);
    // The radical number is text, not an integer. U+2F26 is the radical's own code point and
    // U+5B50 the ordinary character of the same shape.
    EXPECT_EQ(card.radicals[0].number, "39");
    EXPECT_EQ(card.radicals[0].radical, 0x2F26u);
    EXPECT_EQ(card.radicals[0].unified, 0x5B50u);
    EXPECT_EQ(card.radicals[0].residualStrokes, "13");
    EXPECT_EQ(card.simplified, std::vector<std::uint32_t>{0x5B66});
    EXPECT_EQ(card.semantic, std::vector<std::uint32_t>{0x6588});
    EXPECT_TRUE(card.traditional.empty());

    card = BuildCharCard(0x5B66, &table, &index, &contents);
    // The link runs both ways: 學 lists 学 as simplified, and 学 lists 學 as traditional.
    EXPECT_EQ(card.traditional, std::vector<std::uint32_t>{0x5B78});
    card = BuildCharCard(0x8AAA, &table, &index, &contents);
    EXPECT_EQ(card.zvariants, std::vector<std::uint32_t>{0x8AAC});
    EXPECT_EQ(card.simplified, std::vector<std::uint32_t>{0x8BF4});

    // Extension B: block, radical and strokes, no readings.
    card = BuildCharCard(0x222D9, &table, &index, &contents);
    EXPECT_TRUE(card.hasUnihan);
    EXPECT_EQ(card.block, "CJK Unified Ideographs Extension B");
    ASSERT_EQ(card.radicals.size(), 1u);
    EXPECT_EQ(card.radicals[0].unified, 0x5E7Fu);
    EXPECT_EQ(card.unihan.Get(UnihanField::kMandarin), "");

    // No line in the table: the block and the book's part still.
    card = BuildCharCard(0x4E02, &table, &index, &contents);
    EXPECT_TRUE(card.tableOpen);
    EXPECT_FALSE(card.hasUnihan);
    EXPECT_EQ(card.block, "CJK Unified Ideographs");
    EXPECT_EQ(card.book.hits, 1);
}

TEST_F(CharCardTest, WithoutTableOrBook) {
    CUnihanTable closed;
    EXPECT_FALSE(closed.Open(dir.File("none.tsv")));
    // A table that failed to open costs only the Unihan part. The card gives the reason in
    // tableProblem and still counts the 4 hits in the book.
    CharCard card = BuildCharCard(0x5B78, &closed, &index, &contents);
    EXPECT_FALSE(card.tableOpen);
    EXPECT_FALSE(card.tableProblem.empty());
    EXPECT_FALSE(card.hasUnihan);
    EXPECT_EQ(card.book.hits, 4);

    // Null pointers for the index and the contents mean that no book is open. The Unihan part is
    // still filled, and the list of parts stays empty.
    card = BuildCharCard(0x5B78, &table, nullptr, nullptr);
    EXPECT_TRUE(card.hasUnihan);
    EXPECT_FALSE(card.bookOpen);
    EXPECT_TRUE(card.parts.empty());

    // A range outside the contents counts nothing and names none.
    card = BuildCharCard(0x5B78, &table, &index, &contents, 99);
    // The contents have six records, so 99 names none, and the card reports 0, just as when no
    // range is given.
    EXPECT_EQ(card.rangeRecord, 0);
}

}  // namespace
}  // namespace koten
