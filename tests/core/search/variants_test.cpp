// The variant table: parsing of yitizi.txt (written byte by byte here),
// lookups and expansion of a query into its variant forms.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/search/variants.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

using Groups = std::vector<std::vector<std::uint32_t>>;

std::string ToHex(std::uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", cp);
    return buf;
}

Groups Parse(const std::string& bytes) {
    CVariantTable t;
    t.LoadFromBytes(bytes);
    return t.Groups();
}

TEST(VariantTable, TokensReadLikeStrtoulBase16) {
    struct Case {
        const char* token;
        std::uint32_t value;
    } cases[] = {
        {"4E00", 0x4E00},       {"4e00", 0x4E00},        {"0x4E00", 0x4E00},     {"0X4e00", 0x4E00},
        {"4E00;", 0x4E00},      {"4E00\r", 0x4E00},      {"  \t4E00", 0x4E00},   {"+4E00", 0x4E00},
        {"-1", 0xFFFFFFFF},     {"-0x10", 0xFFFFFFF0},   {"FFFFFFFF", 0xFFFFFFFF},
        {"100000000", 0xFFFFFFFF},  // beyond 32 bits
        {"-100000000", 0xFFFFFFFF},  // overflow is not negated
        {"xyz", 0},             {"\r", 0},               {" ", 0},               {"-", 0},
        {"0x", 0},              {"0xg", 0},              {"20000", 0x20000},     {"4E 00", 0x4E},
        {"0", 0},               {"00004E00", 0x4E00},    {"000004E00", 0x4E00},  {"0FFFFFFFF", 0xFFFFFFFF},
        {"ffffffff", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const Groups g = Parse(c.token);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0], std::vector<std::uint32_t>{c.value});
    }
}

TEST(VariantTable, LinesAndTokens) {
    struct Case {
        const char* what;
        std::string bytes;
        Groups groups;
    } cases[] = {
        {"LF", "4E00,4E01\n5000\n", {{0x4E00, 0x4E01}, {0x5000}}},
        {"CR LF", "4E00,4E01\r\n5000\r\n", {{0x4E00, 0x4E01}, {0x5000}}},
        {"no final LF", "4E00,4E01\n5000", {{0x4E00, 0x4E01}, {0x5000}}},
        {"blank lines make no group", "\n4E00\n\n\n5000\n\n", {{0x4E00}, {0x5000}}},
        {"a CR-only line is group {0}", "4E00\r\n\r\n5000\r\n", {{0x4E00}, {0}, {0x5000}}},
        {"empty tokens are skipped", ",,4E00,,4E01,\n", {{0x4E00, 0x4E01}}},
        {"duplicates are kept", "4E00,4E00\n", {{0x4E00, 0x4E00}}},
        {"a trailing comma before CR adds member 0", "4E00,\r\n", {{0x4E00, 0}}},
        {"empty file", "", {}},
        {"only commas", ",,,\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.bytes), c.groups);
    }
}

TEST(VariantTable, LoadsTheFileOrNothing) {
    test::TempDir dir;
    CVariantTable t;
    EXPECT_FALSE(t.IsLoaded());
    dir.Write("yitizi.txt", "4E00,4E01\r\n");
    EXPECT_TRUE(t.LoadVariantTable(dir.path()));
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.Groups(), (Groups{{0x4E00, 0x4E01}}));
    // A missing file leaves the table empty, replacing what was loaded, and
    // says so; so does a folder in the file's place.
    test::TempDir empty;
    EXPECT_FALSE(t.LoadVariantTable(empty.path()));
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_TRUE(t.Groups().empty());
    std::int32_t slot = 5;
    EXPECT_FALSE(t.FindVariantGroup(0x4E00, slot));
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(t.ExpandVariants(u"一丁"), std::vector<std::u16string>{u"一丁"});
    test::TempDir folder;
    ASSERT_EQ(::mkdir(folder.File("yitizi.txt").c_str(), 0755), 0);
    EXPECT_FALSE(t.LoadVariantTable(folder.path()));
    // An empty file is a table without groups, not a missing one.
    empty.Write("yitizi.txt", "");
    EXPECT_TRUE(t.LoadVariantTable(empty.path()));
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_TRUE(t.Groups().empty());
}

TEST(VariantTable, LookupsTakeTheFirstGroupHoldingTheCharacter) {
    CVariantTable t;
    // Ten groups; 4E00 is in groups 0 and 2, 4E09 only in group 9.
    t.LoadFromBytes("4E00,4E01\n5000\n4E02,4E00\n5001\n5002\n5003\n5004\n5005\n5006\n4E08,4E09\n");
    struct Case {
        std::uint32_t cp;
        bool found;
        std::int32_t slot;
        std::vector<std::uint32_t> group;
    } cases[] = {
        {0x4E00, true, 88065, {0x4E00, 0x4E01}}, {0x4E01, true, 88065, {0x4E00, 0x4E01}},
        {0x4E02, true, 88067, {0x4E02, 0x4E00}}, {0x4E09, true, 88074, {0x4E08, 0x4E09}},
        {0x4E10, false, -3, {0x4E10}},            {0x14E00, false, -3, {0x14E00}},  // all 32 bits compared
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp);
        std::int32_t slot = -3;
        EXPECT_EQ(t.FindVariantGroup(c.cp, slot), c.found);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(t.GetVariantGroup(c.cp), c.group);
    }
}

// The lookups against a scan of the groups in file order, over random
// tables whose members repeat within and across groups and whose lines
// carry every token form; a table read again replaces the one before.
TEST(VariantTable, LookupsMatchAScanOfTheGroups) {
    std::mt19937 rng(11);
    CVariantTable t;
    for (int table = 0; table < 40; ++table) {
        std::string bytes;
        Groups groups;
        const int lines = 1 + static_cast<int>(rng() % (table < 20 ? 8 : 300));
        for (int l = 0; l < lines; ++l) {
            std::vector<std::uint32_t> group;
            const int members = 1 + static_cast<int>(rng() % 5);
            for (int m = 0; m < members; ++m) {
                const std::uint32_t cp = 0x4E00 + rng() % (table % 2 ? 40 : 4000);
                const char* prefix = rng() % 4 == 0 ? " 0x" : "";
                bytes += (m ? "," : "") + std::string(prefix) + ToHex(cp);
                group.push_back(cp);
            }
            bytes += rng() % 2 ? "\r\n" : "\n";
            groups.push_back(group);
        }
        t.LoadFromBytes(bytes);
        ASSERT_EQ(t.Groups(), groups);
        for (std::uint32_t cp = 0x4DF0; cp < 0x4E00 + 4010; ++cp) {
            std::int32_t want = -1;
            for (std::size_t g = 0; g < groups.size() && want < 0; ++g)
                for (const std::uint32_t m : groups[g])
                    if (m == cp) want = static_cast<std::int32_t>(g);
            std::int32_t slot = -7;
            ASSERT_EQ(t.FindVariantGroup(cp, slot), want >= 0) << table << " " << cp;
            ASSERT_EQ(slot, want >= 0 ? kFirstVariantSlot + want : -7);
            ASSERT_EQ(t.GetVariantGroup(cp),
                      want >= 0 ? groups[static_cast<std::size_t>(want)] : std::vector<std::uint32_t>{cp});
        }
    }
}

// Tokens of hex digits alone, of every length from 1 to 12 (leading zeros,
// either case, values up to and past 32 bits), many to a line: each reads
// as its digits' value, 0xFFFFFFFF past 32 bits, whichever way the parser
// takes it.
TEST(VariantTable, DigitTokensOfEveryLength) {
    std::mt19937 rng(29);
    const char* digits = "0123456789abcdefABCDEF";
    std::string bytes;
    Groups groups;
    for (int line = 0; line < 400; ++line) {
        std::vector<std::uint32_t> group;
        for (int m = 0, members = 1 + static_cast<int>(rng() % 9); m < members; ++m) {
            const int length = 1 + static_cast<int>(rng() % 12);
            std::string token;
            std::uint64_t value = 0;
            for (int k = 0; k < length; ++k) {
                const char c = rng() % 3 == 0 ? '0' : digits[rng() % 22];
                token += c;
                value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(std::stoi(std::string(1, c), nullptr, 16)),
                                                0x1FFFFFFFFull);
            }
            bytes += (m ? "," : "") + token;
            group.push_back(value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value));
        }
        bytes += line % 5 ? "\n" : ",\n";  // a trailing comma adds nothing
        groups.push_back(group);
    }
    EXPECT_EQ(Parse(bytes), groups);
}

TEST(VariantTable, ExpandVariants) {
    CVariantTable t;
    // 一 has three forms; 𠀀 (U+20000) and 丁 are one group; 黃 has two.
    t.LoadFromBytes("4E01,4E00,5F0C\n20000,4E01\n9EC3,9EC4\n");
    struct Case {
        std::u16string query;
        std::vector<std::u16string> forms;
    } cases[] = {
        {u"一a", {u"丁a", u"一a", u"弌a"}},  // group order, the query in its place
        {u"x", {u"x"}},
        {u"一 黃",
         {u"丁 黃", u"丁 黄", u"一 黃", u"一 黄", u"弌 黃", u"弌 黄"}},  // first slowest; space stays
        {u"\U00020000*", {u"\U00020000*", u"丁*"}},  // pair in, pair out
        {u"黃?黃", {u"黃?黃", u"黃?黄", u"黄?黃", u"黄?黄"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.ExpandVariants(c.query), c.forms);
    }
    EXPECT_EQ(t.ExpandVariants(u""), std::vector<std::u16string>{u""});
    // A member 0 (a trailing comma before CR) stays a NUL inside its form.
    CVariantTable zero;
    zero.LoadFromBytes("4E00,\r\n");
    EXPECT_EQ(zero.ExpandVariants(u"一二"), (std::vector<std::u16string>{u"一二", std::u16string(u"\0二", 2)}));
}

// Forms multiply: a table of large groups must not make a short query
// list billions of them. The first kMaxVariantForms come, in their order.
TEST(VariantTable, ExpandVariantsStopsAtItsLimit) {
    std::string line;
    for (std::uint32_t cp = 0x4E00; cp < 0x4E00 + 40; ++cp) line += (line.empty() ? "" : ",") + ToHex(cp);
    CVariantTable t;
    t.LoadFromBytes(line + "\n");
    const std::vector<std::u16string> forms = t.ExpandVariants(u"一一一一一一");  // 40^6 forms
    ASSERT_EQ(forms.size(), kMaxVariantForms);
    EXPECT_EQ(forms.front(), u"一一一一一一");
    EXPECT_EQ(forms[1], u"一一一一一丁");
    // The last is form number kMaxVariantForms - 1, written in base 40 over
    // the last three characters (the last turning fastest).
    const std::u16string last = u"一一一";
    std::size_t n = kMaxVariantForms - 1;
    std::u16string tail;
    for (int i = 0; i < 3; ++i, n /= 40) tail.insert(tail.begin(), static_cast<char16_t>(0x4E00 + n % 40));
    EXPECT_EQ(forms.back(), last + tail);
}

}  // namespace
}  // namespace koten
