// koten-tool char over a small book and the fixture character table: the
// counts agree with `koten-tool search` unfolded, the Unihan fields come
// from the table $KOTEN_UNIHAN names, and a missing table leaves the book's
// counts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

#include "core/chars/unihan_source.h"
#include "core/chars/unihan_table.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "support/unihan_fixture.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

// Records: 1 經部 > 2 詩類 > 3 巻一 (docs 1-3), 4 集部 > 5 別集 > 6 巻二
// (docs 4-5). 學 and 学 are one variant group.
test::TinyDataSet Book() {
    // 學 alone has 2, 1, 1 and 1 hits on the first four pages, so 4 pages and 5 occurrences; 学 has
    // one hit on the first page and one on the last. A change to these texts shifts the literal
    // counts expected in the tests below.
    test::TinyDataSet ds;
    const char* texts[] = {"學學学", "說學", "𢋙學𢋙", "丂學", "学"};
    // Page numbers restart with the folder: i = 0, 1, 2 become pages 1 to 3 of a, and i = 3, 4
    // become pages 1 and 2 of b, in step with the two volume records.
    for (int i = 0; i < 5; ++i)
        ds.docs.push_back({test::PageName(i < 3 ? "a" : "b", i < 3 ? i + 1 : i - 2), texts[i], {}});
    ds.groups = {{0x5B78, 0x5B66}};
    // After the name come the level, the first document counted from 1, the number of documents
    // and the first page. The position in this list, also counted from 1, is the record number
    // that --range takes.
    ds.records = {test::MakeRecord(u"經部", 1, 1, 3, 1), test::MakeRecord(u"詩類", 2, 1, 3, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"集部", 1, 4, 2, 1),
                  test::MakeRecord(u"別集", 2, 4, 2, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1)};
    return ds;
}

class ToolChar : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test may repoint the variable or add table
    // files without disturbing the next. ASSERT stops the set-up before the table is written if
    // the book could not be.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
        tables.Write(kUnihanTableFile, MakeUnihanTable(test::UnihanFixtureSources()).bytes);
        setenv("KOTEN_UNIHAN", tables.File(kUnihanTableFile).c_str(), 1);
    }
    // The environment belongs to the whole test process, so the variable would otherwise outlast
    // this fixture's directories.
    void TearDown() override { unsetenv("KOTEN_UNIHAN"); }
    // The data option goes last, so args has to begin with the subcommand.
    ToolRun Run(const std::string& args) { return RunTool(scratch, args + " --data '" + data.path() + "'"); }
    // A gtest ASSERT cannot stand in a function that returns a value, hence EXPECT here. Parsing
    // with exceptions off turns malformed output into a discarded value, which a caller can test
    // before it reads any field.
    nlohmann::json Card(const std::string& args) {
        const ToolRun r = Run("char --format json " + args);
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out, nullptr, false);
    }

    test::TempDir data, scratch, tables;
};

// Pages and hits of `search --raw --no-variants`: one "<doc>\t<hits>" line
// per page.
std::pair<std::int64_t, std::int64_t> RawCounts(const std::string& out) {
    std::istringstream in(out);
    std::int64_t pages = 0, hits = 0, doc = 0, h = 0;
    // Reading stops at the first thing that is not a number, and empty output gives {0, 0}. For 學
    // the second column reads 2, 1, 1, 1, which adds up to {4, 5}.
    while (in >> doc >> h) {
        ++pages;
        hits += h;
    }
    return {pages, hits};
}

TEST_F(ToolChar, CountsAgreeWithTheUnfoldedSearch) {
    // 丙 stands nowhere in the book, so the zero counts are compared too. Record 4 covers the last
    // two pages, where 學, 学 and 丂 have one hit each and the other three have none.
    for (const std::string ch : {"學", "学", "𢋙", "丂", "說", "丙"}) {
        SCOPED_TRACE(ch);
        const nlohmann::json card = Card(ch + " --range 4");
        ASSERT_FALSE(card.is_discarded());
        const auto raw = RawCounts(Run("search --raw --no-variants " + ch).out);
        EXPECT_EQ(card["book"]["pages"].get<std::int64_t>(), raw.first);
        EXPECT_EQ(card["book"]["occurrences"].get<std::int64_t>(), raw.second);
        // Each part as `search --by part`, which lists only parts with hits.
        const std::string byPart = Run("search --by part --no-variants " + ch).out;
        for (const auto& part : card["parts"]) {
            // For 學 the line for 經部 is the name, 3 and 4 with tabs between: three of its pages
            // hold the character, the first of them twice.
            const std::string line = part["name"].get<std::string>() + '\t' +
                                     std::to_string(part["pages"].get<std::int64_t>()) + '\t' +
                                     std::to_string(part["occurrences"].get<std::int64_t>()) + '\n';
            if (part["pages"].get<std::int64_t>() > 0)
                EXPECT_NE(byPart.find(line), std::string::npos) << line << byPart;
            else
                EXPECT_EQ(byPart.find(part["name"].get<std::string>()), std::string::npos) << byPart;
        }
        // The range as the range's own search counts it.
        const std::string ranged = Run("search --range 4 --no-variants " + ch).out;
        // The search's own closing sentence is rebuilt from the card's numbers. It is expected for
        // a count of zero as well.
        const std::string stat = "全部で " + std::to_string(card["range"]["pages"].get<std::int64_t>()) + " 頁で、" +
                                 std::to_string(card["range"]["occurrences"].get<std::int64_t>()) + " 箇所でした。";
        EXPECT_NE(ranged.find(stat), std::string::npos) << stat << '\n' << ranged;
    }
    // The fixture's own numbers, so that agreeing on nothing cannot pass.
    const nlohmann::json card = Card("學");
    EXPECT_EQ(card["book"]["pages"], 4);
    EXPECT_EQ(card["book"]["occurrences"], 5);
}

TEST_F(ToolChar, FieldsFromTheTableAndTheBooksGroup) {
    const nlohmann::json card = Card("学");
    EXPECT_EQ(card["codepoint"], "U+5B66");
    EXPECT_EQ(card["block"], "CJK Unified Ideographs");
    EXPECT_EQ(card["mandarin"], "xué");
    EXPECT_EQ(card["japanese_kun"], "MANABU");
    EXPECT_EQ(card["strokes"], "8");
    // The card is const, and indexing a const JSON array past its end is undefined, so each size
    // is asserted before an element is read.
    ASSERT_EQ(card["traditional"].size(), 1u);
    EXPECT_EQ(card["traditional"][0]["char"], "學");
    ASSERT_EQ(card["radicals"].size(), 1u);
    EXPECT_EQ(card["radicals"][0]["unified"], "子");
    EXPECT_EQ(card["radicals"][0]["residual_strokes"], "5");
    // Both members of the group are listed with their own unfolded counts. The character asked for
    // comes first here, although the group in the data set begins with 學.
    ASSERT_EQ(card["book_variants"].size(), 2u);
    EXPECT_EQ(card["book_variants"][0]["char"], "学");
    EXPECT_EQ(card["book_variants"][0]["occurrences"], 2);
    EXPECT_EQ(card["book_variants"][1]["char"], "學");
    EXPECT_EQ(card["book_variants"][1]["occurrences"], 5);

    // Text: every character of every argument, in order, a blank line apart.
    const ToolRun r = Run("char 𢋙 '丂 A'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("character: 𢋙 U+222D9\nblock: CJK Unified Ideographs Extension B\n"
                         "radical: 53 ⼴ (广) + 14\nstrokes: 17\nbook: 1 pages, 2 occurrences\n"),
              std::string::npos)
        << r.out;
    // The leading blank line in the expected text pins both the separator and the order, since 丂
    // must follow another card. Having no table entry does not take away its book counts.
    EXPECT_NE(r.out.find("\n\ncharacter: 丂 U+4E02\nblock: CJK Unified Ideographs\n"
                         "unihan: no data for this character\nbook: 1 pages, 1 occurrences\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("book variants: none"), std::string::npos);
    EXPECT_NE(r.out.find("character: A U+0041\nblock: Basic Latin\nunihan: no data for this character\n"
                         "book: not indexed"),
              std::string::npos)
        << r.out;
}

TEST_F(ToolChar, WithoutTheTableTheBooksCountsStill) {
    // This replaces the path from SetUp with one where no file was written. The tool must name
    // that file on stderr, yet still succeed and leave out the table's fields.
    setenv("KOTEN_UNIHAN", tables.File("missing.tsv").c_str(), 1);
    ToolRun r = Run("char 學");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("missing.tsv"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("mandarin"), std::string::npos);
    EXPECT_NE(r.out.find("book: 4 pages, 5 occurrences\n"), std::string::npos) << r.out;

    // This file exists but ends after two heading lines. The outcome has to match that of the
    // absent file: a message naming it, status 0 and the same counts.
    tables.Write("damaged.tsv", "koten-unihan\t1\nunicode\t15.0.0\n");
    setenv("KOTEN_UNIHAN", tables.File("damaged.tsv").c_str(), 1);
    r = Run("char 學");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("damaged.tsv"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("book: 4 pages, 5 occurrences\n"), std::string::npos) << r.out;
}

TEST_F(ToolChar, RefusedArgumentsAndTheVersion) {
    // The argument is a lone ideographic space, which leaves no character to describe.
    EXPECT_EQ(Run("char '　'").status, 2);
    // The book has six records, so 7 is the first number past the end.
    const ToolRun r = Run("char 學 --range 7");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("7"), std::string::npos);
    EXPECT_EQ(Run("char 學 --format tsv").status, 105);  // CLI11: value not allowed

    // RunTool is called directly because Run would append the data option. The second line of
    // output shows that the table is looked up through the environment here too.
    const ToolRun v = RunTool(scratch, "--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string("koten-tool ") + KOTEN_VERSION + "\nUnihan: Unicode 15.0.0 (" +
                         tables.File(kUnihanTableFile) + ")\n");
}

}  // namespace
}  // namespace koten
