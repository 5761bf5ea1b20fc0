// Result rows: filtering by the search range, naming by part, book and
// volume, page numbers, the sort by page, and the indexed lookups against a
// literal scan of the children on random (also disordered) contents.
#include <gtest/gtest.h>

#include <random>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "support/dataset_builder.h"

namespace koten {
namespace {

using test::MakeRecord;

// Each record is encoded at offset i * kNodeItemSize of one zero-filled block, so its place in the
// list fixes its record number. The tests count records from 1: the first entry is Item(1).
std::string Bytes(const std::vector<NodeItem>& records) {
    std::string bytes(records.size() * kNodeItemSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeNodeItem(records[i], reinterpret_cast<unsigned char*>(&bytes[i * kNodeItemSize]));
    return bytes;
}

// Record 1 part 經 (documents 1-30): 2 book 詩 (1-10): 3 volume 一 (1-5,
// pages 1-5), 4 volume 二 (6-10, pages 1-5); 5 book 書 (11-30): 6 volume 三
// (11-20, pages 7-16); documents 21-30 lie in no volume. Record 7 part 史
// (31-40).
class ResultRows : public ::testing::Test {
protected:
    void SetUp() override {
        // MakeRecord takes name, level, first document counted from 1, number of documents and
        // first page. 三 starts at document 11 on page 7, so the 0-based document 12, which is
        // document 13, lies on page 7 + 2 = 9.
        contents.LoadFromBytes(Bytes({MakeRecord(u"經", 1, 1, 30, 1), MakeRecord(u"詩", 2, 1, 10, 1),
                                      MakeRecord(u"一", 3, 1, 5, 1), MakeRecord(u"二", 3, 6, 5, 1),
                                      MakeRecord(u"書", 2, 11, 20, 7), MakeRecord(u"三", 3, 11, 10, 7),
                                      MakeRecord(u"史", 1, 31, 10, 1)}),
                               nullptr);
    }
    const ContentsNodeTag* Range(int record) { return CContents::FindRangeNode(contents.Root(), contents.Item(record)); }

    // docs and hits run in parallel and are taken by value, because CollectResults empties both,
    // even when it drops some of the documents.
    std::vector<SearchNodeTag> Collect(int record, std::vector<std::uint32_t> docs, std::vector<std::uint32_t> hits,
                                       std::int64_t* total = nullptr) {
        // The blank row put in beforehand would spoil the callers' comparisons if CollectResults
        // appended to the list.
        std::vector<SearchNodeTag> rows{SearchNodeTag{}};  // replaced
        const std::int64_t t = CollectResults(Range(record), docs, hits, rows);
        EXPECT_TRUE(docs.empty());
        EXPECT_TRUE(hits.empty());
        if (total) *total = t;
        return rows;
    }

    CContents contents;
};

std::string Row(const SearchNodeTag& r) {
    return Utf16ToUtf8(r.category) + "|" + Utf16ToUtf8(r.book) + "|" + Utf16ToUtf8(r.volume) + "|" +
           std::to_string(r.page) + "|" + std::to_string(r.docIndex) + "|" + std::to_string(r.hits);
}
std::vector<std::string> Rows(const std::vector<SearchNodeTag>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Row(r));
    return out;
}

TEST_F(ResultRows, PartRangeNamesEveryLevelAndLeavesOutOtherParts) {
    std::int64_t total = 0;
    // Documents (0-based): 12 in 三 page 9, 0 in 一 page 1, 35 in part 史,
    // 25 in no volume, 7 in 二 page 3.
    const auto rows = Collect(1, {12, 0, 35, 25, 7}, {4, 1, 100, 2, 3}, &total);
    // Document 25 lies in 書 but in no volume, so its volume name is empty and its page is 0, which
    // sorts it ahead of page 1.
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"經|書||0|25|2", "經|詩|一|1|0|1", "經|詩|二|3|7|3",
                                                    "經|書|三|9|12|4"}));
    EXPECT_EQ(total, 4 + 1 + 2 + 3) << "hits outside the range are not counted";
}

TEST_F(ResultRows, BookAndVolumeRanges) {
    EXPECT_EQ(Rows(Collect(5, {12, 25, 3}, {1, 1, 1})),
              (std::vector<std::string>{"經|書||0|25|1", "經|書|三|9|12|1"}));
    // 二 holds documents 6 to 10, or 5 to 9 counted from 0. So 10 is the first one left out, and 9
    // gets page 1 + 4 = 5.
    EXPECT_EQ(Rows(Collect(4, {5, 6, 9, 10}, {1, 2, 3, 4})),
              (std::vector<std::string>{"經|詩|二|1|5|1", "經|詩|二|2|6|2", "經|詩|二|5|9|3"}));
}

// Documents 6, 5, 1, 0 have pages 2, 1, 2, 1. The sort must be stable: 5 stays ahead of 0 and 6
// ahead of 1, so neither the volume nor the document number decides a tie.
TEST_F(ResultRows, EqualPagesKeepResultSetOrder) {
    // Page 1 of 一 (doc 0) and of 二 (doc 5), page 2 of both (1, 6).
    EXPECT_EQ(Rows(Collect(1, {6, 5, 1, 0}, {1, 1, 1, 1})),
              (std::vector<std::string>{"經|詩|二|1|5|1", "經|詩|一|1|0|1", "經|詩|二|2|6|1", "經|詩|一|2|1|1"}));
}

TEST_F(ResultRows, MissingRangeOrCountsGiveNothingOrZero) {
    std::vector<std::uint32_t> docs{0, 1}, hits{};
    std::vector<SearchNodeTag> rows;
    // Without a range there are no rows, yet docs is emptied all the same.
    EXPECT_EQ(CollectResults(nullptr, docs, hits, rows), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(docs.empty());
    // A document with no entry in hits keeps its row, with a count of 0.
    EXPECT_EQ(Rows(Collect(3, {0}, {})), (std::vector<std::string>{"經|詩|一|1|0|0"}));
}

TEST(ResultRowsCover, Boundaries) {
    ContentsNodeTag n;
    // docID counts from 1 while Covers takes a 0-based document, so the covered ones run from
    // docID - 1 up to but not including docID - 1 + docNo.
    n.docID = 3;
    n.docNo = 2;  // documents 3 and 4, 0-based 2 and 3
    EXPECT_FALSE(Covers(n, 1));
    EXPECT_TRUE(Covers(n, 2));
    EXPECT_TRUE(Covers(n, 3));
    EXPECT_FALSE(Covers(n, 4));
    n.docNo = 0;
    EXPECT_FALSE(Covers(n, 2));
    n.docID = 0;  // no wrap-around: an empty node covers nothing
    EXPECT_FALSE(Covers(n, 0));
    EXPECT_FALSE(Covers(n, 0xFFFFFFFFu));
    n.docID = 1;
    n.docNo = -1;  // 0xFFFFFFFF documents, read unsigned
    EXPECT_TRUE(Covers(n, 0xFFFFFFFEu));
}

TEST(ResultRowsPaging, PagesAndStatistics) {
    // A page holds 100 rows and the count is rounded up: 100 rows fill one page, 101 need a
    // second, and no rows give no page.
    const std::vector<std::pair<std::size_t, std::int32_t>> pages = {{0, 0}, {1, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}};
    for (auto [rows, want] : pages) EXPECT_EQ(ResultPageCount(rows), want) << rows;
    EXPECT_EQ(StatisticsLine(3, 12), "全部で 3 頁で、12 箇所でした。");
    EXPECT_EQ(StatisticsLine(0, 0), "全部で 0 頁で、0 箇所でした。");
}

// The lookups as a literal scan of the children.
const ContentsNodeTag* ScanVolume(std::uint32_t d, const ContentsNodeTag* range) {
    // A volume range answers with itself, whether or not it covers d.
    if (range->level == 3) return range;
    if (range->level == 2) {
        for (auto& c : range->children)
            if (Covers(*c, d)) return c.get();
        return nullptr;
    }
    // Volumes are searched without asking whether their book covers d. This matters in disordered
    // rounds, where a volume may start at document 40 and hold 5, reaching 44 while its book ends
    // at 40.
    for (auto& c : range->children)
        for (auto& g : c->children)
            if (Covers(*g, d)) return g.get();
    return nullptr;
}
std::u16string ScanBook(std::uint32_t d, const ContentsNodeTag* range) {
    if (range->level == 3) return range->parent ? range->parent->name : u"";
    if (range->level == 2) return range->name;
    for (auto& c : range->children)
        if (Covers(*c, d)) return c->name;
    return u"";
}

TEST(ResultRowsLookup, IndexedLookupsMatchTheScan) {
    // The fixed seed gives the same contents in each run, so the round named in a failure can be
    // reproduced.
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        // Ordered contents most of the time; sometimes shuffled and
        // overlapping ranges, which must still give the first covering node.
        const bool disorder = round % 3 == 0;
        std::vector<NodeItem> records;
        std::int32_t doc = 1;
        for (int p = 0; p < 2; ++p) {
            // The part goes in with a count of 0 that is filled in after its children. Its index
            // is kept, not a reference, since later push_back calls may move the records.
            const std::size_t partAt = records.size();
            records.push_back(MakeRecord(u"P" + std::u16string(1, char16_t(u'0' + p)), 1, doc, 0, 1));
            for (int b = 0, nb = 1 + static_cast<int>(rng() % 4); b < nb; ++b) {
                const std::size_t bookAt = records.size();
                records.push_back(MakeRecord(u"B" + std::u16string(1, char16_t(u'a' + b)), 2, doc, 0, 1));
                for (int v = 0, nv = static_cast<int>(rng() % 5); v < nv; ++v) {
                    const std::int32_t n = static_cast<std::int32_t>(rng() % 6);  // may be 0
                    std::int32_t first = doc;
                    if (disorder) first = 1 + static_cast<std::int32_t>(rng() % 40);
                    records.push_back(MakeRecord(u"V" + std::u16string(1, char16_t(u'a' + v)), 3, first, n,
                                                 static_cast<std::uint16_t>(1 + rng() % 9)));
                    // In disordered rounds doc stays at 1, so both parts and all their books cover
                    // documents 1 to 40 and overlap completely.
                    if (!disorder) doc += n + static_cast<std::int32_t>(rng() % 2);  // gaps too
                }
                // In order, a book from document 1 with volumes of 3 and 2 documents and a gap of
                // one between them leaves doc at 7, so its count is 7 - 1 = 6, gap included.
                records[bookAt].docNo = disorder ? 40 : doc - records[bookAt].docID;
            }
            records[partAt].docNo = disorder ? 40 : doc - records[partAt].docID;
        }
        CContents contents;
        contents.LoadFromBytes(Bytes(records), nullptr);
        for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
            const ContentsNodeTag* range = CContents::FindRangeNode(contents.Root(), contents.Item(r));
            ASSERT_NE(range, nullptr);
            for (std::uint32_t d = 0; d < 45; ++d) {
                // Node pointers are compared, not names, because volume names such as Va recur
                // from book to book and could hide a wrong node.
                ASSERT_EQ(VolumeOf(d, range), ScanVolume(d, range)) << "round " << round << " record " << r << " doc " << d;
                ASSERT_EQ(BookOf(d, range), ScanBook(d, range));
            }
        }
    }
}

}  // namespace
}  // namespace koten
