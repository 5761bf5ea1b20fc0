/*
 * Checks the list of works: finding the work at a point of the text, searching by title and
 * author, and the reading and writing of the list. Most lists are built as WorkTag values, turned
 * into bytes by FormatWorks and loaded into CWorks, so the lookups run on what the writer
 * produces. A point is a page together with the number of headings already passed on it. The
 * loader wants the works in page order and without overlap, so added samples must come after the
 * earlier ones.
 */
#include "core/contents/works.h"

#include <gtest/gtest.h>

#include "core/dataset/works_writer.h"
#include "core/search/variants.h"

namespace koten {
namespace {

// Page 0: heading 0 a book heading, heading 1 opens 甲 (runs to heading 2),
// heading 2 opens 乙, which runs over page 1 to its heading 0 (a poet's
// name); page 1 heading 1 opens 丙 to the end of page 2.
std::vector<WorkTag> Sample() {
    // The fields are opening page and heading, closing page and heading, author, title. Headings
    // count from 0 but a point counts those passed, so 靜夜思, from heading 1 to heading 2, holds the
    // point (0, 2) and not (0, 1) or (0, 3).
    return {{0, 1, 0, 2, "李白", "靜夜思"},
            {0, 2, 1, 0, "杜甫", "春望"},
            {1, 1, 2, kToPageEnd, "", "關雎"}};
}

CWorks Loaded(const std::vector<WorkTag>& works) {
    CWorks w;
    std::string error;
    EXPECT_TRUE(w.LoadFromBytes(FormatWorks(works), &error)) << error;
    return w;
}

TEST(Works, APointBelongsToTheWorkWhoseHeadingsEncloseIt) {
    const CWorks works = Loaded(Sample());
    struct Case {
        std::uint32_t doc, headings;
        const char* title;  // null: no work
    } const cases[] = {
        {0, 0, nullptr}, {0, 1, nullptr},  // above and after the book heading
        {0, 2, "靜夜思"},  {0, 3, "春望"},   {0, 9, "春望"},
        {1, 0, "春望"},    {1, 1, nullptr},   // after the poet's name
        {1, 2, "關雎"},    {2, 0, "關雎"},    {2, 7, "關雎"}, {3, 0, nullptr},
    };
    for (const auto& c : cases) {
        const WorkTag* w = works.At(c.doc, c.headings);
        if (c.title) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->title, c.title);
        } else {
            EXPECT_EQ(w, nullptr) << c.doc << "," << c.headings << " " << (w ? w->title : "");
        }
    }
    EXPECT_EQ(works.Holding(0, 3, 1, 0)->title, "春望");  // across the page break
    EXPECT_EQ(works.Holding(0, 2, 0, 3), nullptr);       // two works
    EXPECT_EQ(works.Holding(1, 0, 1, 2), nullptr);       // through a poet's name
    // Only works whose opening heading is on pages 1 to 2 count; 春望 runs on into page 1 but opens
    // on page 0.
    ASSERT_EQ(works.OpeningIn(1, 2).size(), 1u);
    EXPECT_EQ(works.OpeningIn(1, 2)[0]->title, "關雎");
    EXPECT_EQ(works.OpeningIn(0, 0).size(), 2u);
}

TEST(Works, FindsByTitleByAuthorAndTitleAndWithVariantsFolded) {
    std::vector<WorkTag> list = Sample();
    list.push_back({5, 0, 5, kToPageEnd, "孟浩然", "春曉"});
    list.push_back({6, 0, 6, kToPageEnd, "王維", "靜夜思"});
    const CWorks works = Loaded(list);
    CVariantTable variants;
    // The line makes the two code points variants of each other, so a query typed with 静 finds
    // titles stored with 靜.
    variants.LoadFromBytes("975C,9759\n");  // 靜 静
    struct Case {
        const char* text;
        std::vector<std::string> authors;  // of the works found, in order
    } const cases[] = {
        {"靜夜思", {"李白", "王維"}},
        {"李白 靜夜思", {"李白"}},
        {"王維\xE3\x80\x80靜夜思", {"王維"}},
        {"李白〈靜夜思〉", {"李白"}},
        {"  静夜思 ", {"李白", "王維"}},   // folded
        {"李白〈静夜思〉", {"李白"}},
        {"春", {"杜甫", "孟浩然"}},        // titles beginning with it
        {"杜甫 秋興", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> authors;
        for (const WorkTag* w : works.Find(c.text, &variants)) authors.push_back(w->author);
        EXPECT_EQ(authors, c.authors) << c.text;
    }
    EXPECT_TRUE(works.Find("静夜思", nullptr).empty());  // no folding without a table
}

TEST(Works, ADamagedListIsRefusedWithItsLine) {
    const std::string head = "koten works 1\n";
    struct Case {
        // In the last case the first work runs to page 2 and the next opens on page 1, so the
        // order is broken although the opening pages rise. The good first work must not be kept
        // either.
        std::string bytes, says;
    } const cases[] = {
        {"", "empty"},
        {"koten works 2\n", "line 1"},
        {head + "0\t0\t0\t1\t\n", "line 2: 5 fields"},
        {head + "0\tx\t0\t1\t\t題\n", "not a number"},
        {head + "0\t0\t0\t99999999999\t\t題\n", "not a number"},
        {head + "0\t0\t0\t1\t\t\n", "without a title"},
        {head + "3\t0\t2\t1\t\t題\n", "ends before"},
        {head + "0\t0\t2\t1\t\t題\n1\t0\t1\t3\t\t題\n", "line 3: out of order"},
    };
    for (const auto& c : cases) {
        CWorks w;
        std::string error;
        EXPECT_FALSE(w.LoadFromBytes(c.bytes, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(w.Empty());
    }
    CWorks none;
    std::string error;
    // Unlike CReuseCounts::Load, which returns false when there is no file, this returns true and
    // leaves the list empty.
    EXPECT_TRUE(none.Load("/nonexistent-koten-dir", &error)) << error;  // no list: no works
    EXPECT_TRUE(none.Empty());
}

TEST(Works, TheWriterKeepsNamesOnOneLineAndRefusesWhatCannotBeRead) {
    // Tab and line feed separate the fields and lines of the file, so the writer has to turn them
    // into blanks inside a name. WorkLabel below leaves them as they are.
    std::vector<WorkTag> list = {{0, 0, 0, 1, "a\tb", "c\nd"}};
    const CWorks works = Loaded(list);
    ASSERT_EQ(works.All().size(), 1u);
    EXPECT_EQ(works.All()[0].author, "a b");
    EXPECT_EQ(works.All()[0].title, "c d");
    std::string error;
    // The directory does not exist either, yet the message must name the missing title.
    EXPECT_FALSE(WriteWorks("/nonexistent-koten-dir", {{0, 0, 0, 1, "", ""}}, &error));
    EXPECT_NE(error.find("without a title"), std::string::npos) << error;
    EXPECT_EQ(WorkLabel(list[0]), "a\tb〈c\nd〉");
    EXPECT_EQ(WorkLabel({0, 0, 0, 1, "", "關雎"}), "〈關雎〉");
}

}  // namespace
}  // namespace koten
