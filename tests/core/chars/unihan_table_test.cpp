// The character table: made from Unihan-format text, then read back; what a
// damaged or missing table gives; the real table when the build made one.
#include <gtest/gtest.h>

#include <string>

#include "core/chars/unihan_place.h"
#include "core/chars/unihan_source.h"
#include "core/chars/unihan_table.h"
#include "support/temp_dir.h"
#include "support/unihan_fixture.h"

namespace koten {
namespace {

void OpenFixture(CUnihanTable& table) {
    const UnihanTableMade made = MakeUnihanTable(test::UnihanFixtureSources());
    ASSERT_TRUE(table.OpenBytes(made.bytes)) << table.Problem();
}

struct FieldCase {
    std::uint32_t cp;
    UnihanField field;
    const char* value;
};

TEST(UnihanTable, FieldsOfTheFixtureCharacters) {
    CUnihanTable table;
    OpenFixture(table);
    EXPECT_EQ(table.UnicodeVersion(), "15.0.0");
    const FieldCase cases[] = {
        // A common character with every reading.
        {0x5B78, UnihanField::kRSUnicode, "39.13"},
        {0x5B78, UnihanField::kTotalStrokes, "16"},
        {0x5B78, UnihanField::kMandarin, "xué"},
        {0x5B78, UnihanField::kCantonese, "hok6"},
        {0x5B78, UnihanField::kJapaneseOn, "GAKU"},
        {0x5B78, UnihanField::kJapaneseKun, "MANABU"},
        {0x5B78, UnihanField::kHangul, "학"},  // source mark dropped
        {0x5B78, UnihanField::kKorean, "HAK"},
        {0x5B78, UnihanField::kVietnamese, "học"},
        {0x5B78, UnihanField::kDefinition, "learning, knowledge; school"},
        {0x5B78, UnihanField::kSimplifiedVariant, "5B66"},
        {0x5B78, UnihanField::kSemanticVariant, "6588"},  // sources dropped
        {0x5B78, UnihanField::kTraditionalVariant, ""},
        // Its simplified form points back.
        {0x5B66, UnihanField::kTraditionalVariant, "5B78"},
        {0x5B66, UnihanField::kRSUnicode, "39.5"},
        {0x5B66, UnihanField::kVietnamese, ""},
        {0x8AAA, UnihanField::kZVariant, "8AAC"},
        // Extension B: radical and strokes, no readings.
        {0x222D9, UnihanField::kRSUnicode, "53.14"},
        {0x222D9, UnihanField::kTotalStrokes, "17"},
        {0x222D9, UnihanField::kMandarin, ""},
        {0x222D9, UnihanField::kDefinition, ""},
    };
    for (const FieldCase& c : cases) {
        UnihanEntry e;
        ASSERT_TRUE(table.Lookup(c.cp, e)) << std::hex << c.cp;
        EXPECT_EQ(e.cp, c.cp);
        EXPECT_EQ(e.Get(c.field), c.value) << std::hex << c.cp << ' ' << UnihanFieldName(c.field);
    }
    UnihanEntry none;
    EXPECT_FALSE(table.Lookup(0x4E02, none));  // 丂: no line
    EXPECT_FALSE(table.Lookup(0x110000, none));
}

TEST(UnihanTable, BlocksAndRadicals) {
    CUnihanTable table;
    OpenFixture(table);
    struct {
        std::uint32_t cp;
        const char* block;
    } const blocks[] = {{0x41, "Basic Latin"},
                        {0x5B78, "CJK Unified Ideographs"},
                        {0x9FFF, "CJK Unified Ideographs"},
                        {0x222D9, "CJK Unified Ideographs Extension B"},
                        {0x3400, nullptr}};
    for (const auto& b : blocks) {
        const UnicodeBlock* found = table.BlockOf(b.cp);
        if (!b.block) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr) << std::hex << b.cp;
        EXPECT_EQ(found->name, b.block);
    }
    const CjkRadical* child = table.Radical("39");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->radical, 0x2F26u);
    EXPECT_EQ(child->unified, 0x5B50u);
    EXPECT_EQ(table.Radical("40"), nullptr);
    EXPECT_EQ(table.Radical("39'"), nullptr);
}

TEST(UnihanSource, SkipsWhatDoesNotParse) {
    UnihanSources s = test::UnihanFixtureSources();
    s.unihan += "U+ZZZZ\tkMandarin\tx\n"                 // no code point
                "U+4E00 kMandarin yī\n"                  // no tabs
                "U+4E01\tkZVariant\t4E02\n"              // a variant without U+
                "U+4E03\tkMandarin\tqī\n"
                "U+4E03\tkCompatibilityVariant\tU+F9F4\n";  // a field not kept
    s.blocks += "garbage line\n";
    const UnihanTableMade made = MakeUnihanTable(s);
    EXPECT_EQ(made.skipped, 4u);
    EXPECT_EQ(made.version, "15.0.0");
    // 學 学 說 𢋙 and 七; not the character of the broken variant line.
    EXPECT_EQ(made.characters, 5u);
    CUnihanTable table;
    ASSERT_TRUE(table.OpenBytes(made.bytes));
    UnihanEntry e;
    EXPECT_FALSE(table.Lookup(0x4E01, e));
    ASSERT_TRUE(table.Lookup(0x4E03, e));
    EXPECT_EQ(e.Get(UnihanField::kMandarin), "qī");
}

// A version line the table could not hold on its one line is passed over,
// so the table says what it was made with, or nothing, never a piece.
TEST(UnihanSource, VersionWithControlCharacters) {
    const std::string bad = "# Unicode version: 15.0\t.0\n";
    std::string noVersion;
    for (std::size_t at = 0, end; at < test::UnihanFixtureSources().unihan.size(); at = end + 1) {
        const std::string& all = test::UnihanFixtureSources().unihan;
        end = all.find('\n', at);
        const std::string line = all.substr(at, end - at + 1);
        if (line.rfind("# Unicode version:", 0) != 0) noVersion += line;
    }
    struct {
        std::string unihan;
        const char* version;
    } const cases[] = {{bad + noVersion, ""}, {bad + test::UnihanFixtureSources().unihan, "15.0.0"}};
    for (const auto& c : cases) {
        UnihanSources s = test::UnihanFixtureSources();
        s.unihan = c.unihan;
        const UnihanTableMade made = MakeUnihanTable(s);
        EXPECT_EQ(made.version, c.version);
        CUnihanTable table;
        ASSERT_TRUE(table.OpenBytes(made.bytes));
        EXPECT_EQ(table.UnicodeVersion(), c.version);
    }
}

TEST(UnihanTable, CodePointLists) {
    EXPECT_EQ(CodePointList("5B78 6588"), (std::vector<std::uint32_t>{0x5B78, 0x6588}));
    EXPECT_EQ(CodePointList(""), std::vector<std::uint32_t>{});
    EXPECT_EQ(CodePointList("XYZ 222D9  1234567"), std::vector<std::uint32_t>{0x222D9});
}

// Each damage leaves either a closed table with a reason, or an open one
// that refuses the damaged line and still answers the others.
TEST(UnihanTable, DamagedTables) {
    const std::string good = MakeUnihanTable(test::UnihanFixtureSources()).bytes;
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    std::string shortLine = good;
    const std::size_t at = shortLine.find("\n5B78\t");
    ASSERT_NE(at, std::string::npos);
    shortLine.insert(at + 1, "5B70\tonly\ttwo\n");
    std::string outOfOrder = good + "4E00\t1.1\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\n";
    const Case cases[] = {
        {"empty", "", false},
        {"wrong magic", "koten-unihan\t2\nunicode\t15.0.0\n5B78" + std::string(15, '\t') + "\n", false},
        {"magic glued to more", "koten-unihan\t10\n5B78" + std::string(15, '\t') + "\n", false},
        {"no data lines", "koten-unihan\t1\nunicode\t15.0.0\nblock\t0\t7F\tBasic Latin\n", false},
        {"cut in a line", good.substr(0, good.find("\n8AAA\t") + 8), true},
        {"a short line", shortLine, true},
        {"a line out of order", outOfOrder, true},
        {"no final newline", good.substr(0, good.size() - 1), true},
    };
    for (const Case& c : cases) {
        CUnihanTable table;
        EXPECT_EQ(table.OpenBytes(c.bytes), c.opens) << c.what;
        EXPECT_EQ(table.IsOpen(), c.opens) << c.what;
        EXPECT_EQ(table.Problem().empty(), c.opens) << c.what;
        UnihanEntry e;
        if (!c.opens) {
            EXPECT_FALSE(table.Lookup(0x5B78, e)) << c.what;
            continue;
        }
        EXPECT_TRUE(table.Lookup(0x5B66, e)) << c.what;  // before the damage
        EXPECT_FALSE(table.Lookup(0x5B70, e)) << c.what;
        if (std::string(c.what) == "cut in a line") {
            EXPECT_FALSE(table.Lookup(0x8AAA, e));
        }
        EXPECT_FALSE(table.Lookup(0x4E00, e)) << c.what;
    }
    // The last line without its newline still reads whole.
    CUnihanTable table;
    ASSERT_TRUE(table.OpenBytes(good.substr(0, good.size() - 1)));
    UnihanEntry e;
    ASSERT_TRUE(table.Lookup(0x222D9, e));
    EXPECT_EQ(e.Get(UnihanField::kZVariant), "");
    EXPECT_EQ(e.Get(UnihanField::kTotalStrokes), "17");
}

TEST(UnihanTable, FilesAndTheirPlace) {
    test::TempDir dir;
    CUnihanTable table;
    EXPECT_FALSE(table.Open(dir.File("missing.tsv")));
    EXPECT_NE(table.Problem().find("missing.tsv"), std::string::npos);
    EXPECT_EQ(ReadUnihanVersion(dir.File("missing.tsv")), "");

    dir.Write(kUnihanTableFile, MakeUnihanTable(test::UnihanFixtureSources()).bytes);
    ASSERT_TRUE(table.Open(dir.File(kUnihanTableFile))) << table.Problem();
    EXPECT_EQ(table.DataLineCount(), 4u);
    EXPECT_EQ(ReadUnihanVersion(dir.File(kUnihanTableFile)), "15.0.0");
    dir.Write("other.tsv", "not a table\n");
    EXPECT_EQ(ReadUnihanVersion(dir.File("other.tsv")), "");

    // The environment names a file even when it is missing; else the
    // executable's folder.
    EXPECT_EQ(FindUnihanTable(dir.path(), "/no/such.tsv"), "/no/such.tsv");
    EXPECT_EQ(FindUnihanTable(dir.path(), ""), dir.File(kUnihanTableFile));
    EXPECT_EQ(FindUnihanTable(dir.File("bin"), ""), "");
}

// The table the build made from the system's Unicode data, when there is
// one: only what Unihan keeps stable is checked.
TEST(UnihanTable, RealTableWhenBuilt) {
    const std::string path = FindUnihanTable();
    if (path.empty()) GTEST_SKIP() << "no " << kUnihanTableFile << " beside the tests";
    CUnihanTable table;
    ASSERT_TRUE(table.Open(path)) << table.Problem();
    EXPECT_FALSE(table.UnicodeVersion().empty());
    UnihanEntry e;
    ASSERT_TRUE(table.Lookup(0x5B78, e));
    EXPECT_EQ(e.Get(UnihanField::kRSUnicode), "39.13");
    EXPECT_EQ(e.Get(UnihanField::kTotalStrokes), "16");
    EXPECT_EQ(e.Get(UnihanField::kSimplifiedVariant), "5B66");
    ASSERT_TRUE(table.Lookup(0x222D9, e));
    ASSERT_NE(table.BlockOf(0x222D9), nullptr);
    EXPECT_EQ(table.BlockOf(0x222D9)->name, "CJK Unified Ideographs Extension B");
    ASSERT_NE(table.Radical("39"), nullptr);
    EXPECT_EQ(table.Radical("39")->unified, 0x5B50u);
}

}  // namespace
}  // namespace koten
