// Contents records (vesk.dir, written byte by byte here), the node model,
// FindParentNode / FindRangeNode, the listing, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/contents/contents.h"
#include "core/dataset/contents_writer.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// One 216-byte record: UTF-16LE name in 200 bytes, then level, docID,
// docNo (int32), curFileName (uint16) and 2 reserved bytes.
std::string RawRecord(const std::u16string& name, std::int32_t level, std::int32_t docID, std::int32_t docNo,
                      std::uint16_t cur) {
    std::string r(216, '\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        r[2 * i] = static_cast<char>(name[i] & 0xFF);
        r[2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    auto put = [&r](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) r[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(200, static_cast<std::uint32_t>(level), 4);
    put(204, static_cast<std::uint32_t>(docID), 4);
    put(208, static_cast<std::uint32_t>(docNo), 4);
    put(212, cur, 2);
    put(214, 0xBEEF, 2);  // reserved: never read
    return r;
}

// Part 経 (book 易 with volumes 一 二, book 書 with volume 三), part 史
// (book 漢 with volume 四).
std::string Book() {
    return RawRecord(u"経部", 1, 1, 30, 1) + RawRecord(u"易類", 2, 1, 20, 1) + RawRecord(u"巻一", 3, 1, 10, 1) +
           RawRecord(u"巻二", 3, 11, 10, 1) + RawRecord(u"書類", 2, 21, 10, 1) + RawRecord(u"巻三", 3, 21, 10, 1) +
           RawRecord(u"史部", 1, 31, 5, 1) + RawRecord(u"漢書", 2, 31, 5, 1) + RawRecord(u"巻四", 3, 31, 5, 1);
}

long LineCount(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

std::vector<std::u16string> ChildNames(const ContentsNodeTag* n) {
    std::vector<std::u16string> v;
    for (const auto& c : n->children) v.push_back(c->name);
    return v;
}

TEST(Contents, RecordsFillSlotsFromOneAndBuildTheModel) {
    CContents c;
    std::ostringstream listing;
    const auto r = c.LoadFromBytes(Book(), &listing);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(c.NodeCount(), 10);
    EXPECT_EQ(c.Item(3).Name(), u"巻一");
    EXPECT_EQ(c.Item(4).docID, 11);
    EXPECT_EQ(c.Item(4).docNo, 10);
    EXPECT_EQ(c.Item(4).curFileName, 1);
    EXPECT_EQ(c.Item(4).reserved, 0xBEEF);
    EXPECT_EQ(c.Item(0).level, 0);  // slot 0 is never used

    const ContentsNodeTag* root = c.Root();
    EXPECT_EQ(root->name, u"root");
    EXPECT_EQ(ChildNames(root), (std::vector<std::u16string>{u"経部", u"史部"}));
    EXPECT_EQ(ChildNames(root->children[0].get()), (std::vector<std::u16string>{u"易類", u"書類"}));
    EXPECT_EQ(ChildNames(root->children[0]->children[0].get()), (std::vector<std::u16string>{u"巻一", u"巻二"}));
    for (std::int32_t rec = 1; rec < c.NodeCount(); ++rec) {
        ASSERT_NE(c.NodeOf(rec), nullptr);
        EXPECT_EQ(c.NodeOf(rec)->record, rec);
        EXPECT_EQ(c.NodeOf(rec)->name, c.Item(rec).Name());
    }
    const std::int32_t parents[] = {0, 0, 1, 2, 2, 1, 5, 0, 7, 8};
    for (std::int32_t rec = 1; rec < 10; ++rec) EXPECT_EQ(c.ParentRecord(rec), parents[rec]) << rec;
}

TEST(Contents, RecordPathIsThePlainNamesFromTheTop) {
    CContents c;
    c.LoadFromBytes(Book(), nullptr);
    struct Case {
        std::int32_t record;
        std::u16string path;
    } cases[] = {{1, u"経部"}, {3, u"経部\\易類\\巻一"}, {6, u"経部\\書類\\巻三"}, {9, u"史部\\漢書\\巻四"},
                 {0, u""}, {10, u""}, {-1, u""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.record);
        EXPECT_EQ(RecordPath(c, k.record), k.path);
    }
    EXPECT_EQ(RecordPath(c, 4, u" › "), u"経部 › 易類 › 巻二");
    EXPECT_EQ(RecordPathNames(c, 5), (std::vector<std::u16string>{u"経部", u"書類"}));
}

TEST(Contents, VolumesAreLinkedOnlyWithinTheirBook) {
    CContents c;
    c.LoadFromBytes(Book(), nullptr);
    struct Case {
        std::int32_t record, previous, next;
    } cases[] = {{3, 0, 4}, {4, 3, 0}, {6, 0, 0}, {9, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.record);
        const ContentsNodeTag* n = c.NodeOf(k.record);
        EXPECT_EQ(n->previous ? n->previous->record : 0, k.previous);
        EXPECT_EQ(n->next ? n->next->record : 0, k.next);
    }
}

TEST(Contents, FindRangeNodeMatchesByNumbersNotName) {
    CContents c;
    c.LoadFromBytes(Book(), nullptr);
    for (std::int32_t rec = 1; rec < c.NodeCount(); ++rec)
        EXPECT_EQ(CContents::FindRangeNode(c.Root(), c.Item(rec)), c.NodeOf(rec)) << rec;
    NodeItem other = test::MakeRecord(u"別名", 3, 11, 10, 1);  // numbers of 巻二
    EXPECT_EQ(CContents::FindRangeNode(c.Root(), other), c.NodeOf(4));
    other.curFileName = 2;
    EXPECT_EQ(CContents::FindRangeNode(c.Root(), other), nullptr);
    EXPECT_EQ(CContents::FindRangeNode(c.Root(), NodeItem{}), nullptr);  // the root never matches
    EXPECT_EQ(CContents::FindRangeNode(nullptr, c.Item(1)), nullptr);
}

TEST(Contents, FindParentNodeTakesTheLatestNodeOfTheLevelAbove) {
    CContents c;
    c.LoadFromBytes(Book(), nullptr);
    struct Case {
        std::int32_t level;
        std::int32_t parent;  // record, 0 = root, -1 = none
    } cases[] = {{1, 0}, {2, 7}, {3, 8}, {4, 9}, {5, -1}, {0, -1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.level);
        ContentsNodeTag probe;
        probe.level = k.level;
        ContentsNodeTag* p = CContents::FindParentNode(c.Root(), &probe);
        if (k.parent < 0) EXPECT_EQ(p, nullptr);
        else if (k.parent == 0) EXPECT_EQ(p, c.Root());
        else EXPECT_EQ(p, c.NodeOf(k.parent));
    }
    // A later part without books: books still go under the latest book's part.
    CContents d;
    d.LoadFromBytes(Book() + RawRecord(u"子部", 1, 36, 0, 1) + RawRecord(u"巻五", 3, 36, 1, 1), nullptr);
    EXPECT_EQ(d.ParentRecord(11), 8);  // volume joins 漢書, the latest book
    EXPECT_EQ(d.NodeOf(11)->previous, d.NodeOf(9));
}

TEST(Contents, Listing) {
    CContents c;
    std::ostringstream listing;
    c.LoadFromBytes(RawRecord(u"経部", 1, 1, 30, 1) + RawRecord(u"易類", 2, 1, 20, 1) +
                        RawRecord(u"巻一", 3, -1, 10, 65535) + RawRecord(u"細", 4, 1, 1, 1),
                    &listing);
    EXPECT_EQ(listing.str(),
              "name=経部\tdocID=1\tdocNo=30\tcurFileName=1\n"
              "\tname=易類\tdocID=1\tdocNo=20\tcurFileName=1\n"
              "\t\tname=巻一\tdocID=-1\tdocNo=10\tcurFileName=65535\n"
              "name=細\tdocID=1\tdocNo=1\tcurFileName=1\n");  // only levels 2 and 3 are indented
    // A name of all 100 units has no NUL and ends at the field's end.
    NodeItem full = test::MakeRecord(std::u16string(120, u'長'), 1, 1, 1, 1);
    EXPECT_EQ(full.Name(), std::u16string(100, u'長'));
}

TEST(Contents, EmptyAndMissingFiles) {
    test::TempDir dir;
    CContents c;
    dir.Write("vesk.dir", "");
    std::ostringstream listing;
    auto r = c.Load(dir.File("vesk.dir"), &listing);
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(c.NodeCount(), 1);
    EXPECT_TRUE(c.Root()->children.empty());
    EXPECT_EQ(listing.str(), "");

    c.LoadFromBytes(Book(), nullptr);
    r = c.Load(dir.File("missing.dir"), nullptr);  // replaces what was loaded
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(c.NodeCount(), 1);
    EXPECT_TRUE(c.Root()->children.empty());
    EXPECT_EQ(c.NodeOf(1), nullptr);
}

TEST(Contents, TooManyRecordsKeepTheFirst9999) {
    for (int count : {9999, 10001}) {
        SCOPED_TRACE(count);
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += RawRecord(u"v", i == 0 ? 1 : 2, i + 1, 1, 1);
        CContents c;
        std::ostringstream listing;
        const auto r = c.LoadFromBytes(bytes, &listing);
        EXPECT_EQ(c.NodeCount(), 10000);
        EXPECT_EQ(c.Item(9999).docID, 9999);  // the last record has index 9,999
        EXPECT_EQ(r.warnings.size(), count > 9999 ? 1u : 0u);
        EXPECT_EQ(c.Root()->children[0]->children.size(), 9998u);
        EXPECT_EQ(LineCount(listing.str()), 9999);
    }
}

TEST(Contents, DamagedRecordsLoadAsFarAsTheyMakeSense) {
    // Record 2 has level 0, record 3 level 20, record 4 is an orphan book of
    // a missing level: its node exists but hangs nowhere. The file ends with
    // a piece of 100 bytes.
    const std::string bytes = RawRecord(u"甲", 1, 1, 4, 1) + RawRecord(u"零", 0, 0, 0, 0) +
                              RawRecord(u"廿", 20, 1, 1, 1) + RawRecord(u"巻", 3, 2, 1, 1) +
                              RawRecord(u"乙", 3, 3, 1, 1) + std::string(100, '\x01');
    CContents c;
    std::ostringstream listing;
    const auto r = c.LoadFromBytes(bytes, &listing);
    EXPECT_EQ(c.NodeCount(), 6);                 // every whole record keeps its slot
    EXPECT_EQ(r.warnings.size(), 5u);            // 2 levels, 2 orphans, 1 trailing piece
    EXPECT_EQ(LineCount(listing.str()), 5);
    EXPECT_EQ(c.NodeOf(2), nullptr);
    EXPECT_EQ(c.NodeOf(3), nullptr);
    ASSERT_NE(c.NodeOf(4), nullptr);
    EXPECT_EQ(c.NodeOf(4)->parent, nullptr);
    EXPECT_EQ(c.NodeOf(4)->next, nullptr);       // orphan volumes are not linked
    EXPECT_EQ(c.NodeOf(5)->previous, nullptr);
    EXPECT_EQ(ChildNames(c.Root()), std::vector<std::u16string>{u"甲"});
    EXPECT_TRUE(c.Root()->children[0]->children.empty());
    for (std::int32_t rec : {2, 3, 4}) EXPECT_EQ(CContents::FindRangeNode(c.Root(), c.Item(rec)), nullptr) << rec;
    EXPECT_EQ(c.NodeOf(0), nullptr);
    EXPECT_EQ(c.NodeOf(6), nullptr);
    EXPECT_EQ(c.NodeOf(-1), nullptr);
}

TEST(Contents, WriterAndReaderAgree) {
    test::TempDir dir;
    std::vector<NodeItem> records;
    CContents raw;
    raw.LoadFromBytes(Book(), nullptr);
    for (std::int32_t rec = 1; rec < raw.NodeCount(); ++rec) records.push_back(raw.Item(rec));
    std::string error;
    ASSERT_TRUE(WriteContents(dir.path(), records, &error)) << error;
    EXPECT_EQ(dir.Read("vesk.dir"), Book());
    ASSERT_TRUE(WriteContents(dir.File("other.dir"), records, &error)) << error;
    EXPECT_EQ(dir.Read("other.dir"), Book());
    records.resize(10000);
    EXPECT_FALSE(WriteContents(dir.path(), records, &error));
    EXPECT_NE(error, "");
}

// Records decoded when asked for must be the records the file holds, in
// every way it can be loaded: mapped (Load) and copied (LoadFromBytes, the
// caller's bytes then changed), and after loading again.
// The reference is what the records were made from, field by field and
// unit by unit (a name's units after its NUL included), for every index
// from before the first slot to past the last, over a table with damaged
// levels, full-length names and a trailing piece, and one past 9,999
// records.
TEST(Contents, RecordsDecodedOnDemandAreTheFileRecords) {
    std::mt19937 random(20260512);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    struct Table {
        std::vector<NodeItem> records;  // as made, before any limit
        std::string bytes;
    };
    auto make = [&](int count, std::size_t trailing) {
        Table t;
        for (int i = 0; i < count; ++i) {
            NodeItem item;
            const int length = i % 7 == 0 ? 100 : pick(0, 12);
            for (int k = 0; k < 100; ++k)
                item.name[static_cast<std::size_t>(k)] =
                    k < length ? static_cast<char16_t>(0x4E00 + pick(0, 20000))
                    : k == length ? u'\0'
                                  : static_cast<char16_t>(pick(0, 0xFFFF));  // after the NUL: kept, not named
            item.level = i % 11 == 5 ? pick(-3, 25) : (i == 0 ? 1 : pick(1, 3));
            item.docID = pick(-5, 1 << 30);
            item.docNo = pick(-5, 1 << 20);
            item.curFileName = static_cast<std::uint16_t>(pick(0, 0xFFFF));
            item.reserved = static_cast<std::uint16_t>(pick(0, 0xFFFF));
            t.records.push_back(item);
            std::string raw(kNodeItemSize, '\0');
            EncodeNodeItem(item, reinterpret_cast<unsigned char*>(&raw[0]));
            t.bytes += raw;
        }
        t.bytes += std::string(trailing, '\x5A');
        return t;
    };
    auto expectSame = [](const NodeItem& got, const NodeItem& want) {
        EXPECT_TRUE(got.name == want.name);
        EXPECT_EQ(got.level, want.level);
        EXPECT_EQ(got.docID, want.docID);
        EXPECT_EQ(got.docNo, want.docNo);
        EXPECT_EQ(got.curFileName, want.curFileName);
        EXPECT_EQ(got.reserved, want.reserved);
    };
    auto check = [&](const CContents& c, const Table& t) {
        const std::int32_t used = static_cast<std::int32_t>(std::min<std::size_t>(t.records.size(), kNodeSlots - 1));
        ASSERT_EQ(c.NodeCount(), used + 1);
        for (std::int32_t r = -2; r <= used + 2; ++r) {
            SCOPED_TRACE(r);
            const bool held = r >= 1 && r <= used;
            expectSame(c.Item(r), held ? t.records[static_cast<std::size_t>(r - 1)] : NodeItem{});
            if (const ContentsNodeTag* n = c.NodeOf(r)) {
                EXPECT_EQ(n->name, c.Item(r).Name());
                EXPECT_EQ(n->level, c.Item(r).level);
                EXPECT_EQ(n->docID, c.Item(r).docID);
                EXPECT_EQ(n->docNo, c.Item(r).docNo);
                EXPECT_EQ(n->curFileName, c.Item(r).curFileName);
            }
        }
    };
    test::TempDir dir;
    for (const Table& t : {make(300, 100), make(10001, 0)}) {
        SCOPED_TRACE(t.records.size());
        dir.Write("vesk.dir", t.bytes);
        CContents mapped;
        ASSERT_TRUE(mapped.Load(dir.File("vesk.dir"), nullptr).opened);
        check(mapped, t);

        CContents copied;
        std::string given = t.bytes;
        ASSERT_TRUE(copied.LoadFromBytes(given, nullptr).opened);
        std::fill(given.begin(), given.end(), '\xFF');
        given.clear();
        given.shrink_to_fit();
        check(copied, t);

        // Loading again replaces the records: the mapped one now holds the
        // other table's, and the earlier file may go.
        const Table other = make(3, 0);
        ASSERT_TRUE(mapped.LoadFromBytes(other.bytes, nullptr).opened);
        check(mapped, other);
    }
}

}  // namespace
}  // namespace koten
