// koten-tool search and kwic with --advanced and --within, run as separate
// processes over a small data set whose answers are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/advanced_query.h"
#include "core/search/query_check.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

// Pages (whole text, positions from 0): 0 甲乙丙, 1 甲甲甲, 2 丁, 3 甲乙甲乙,
// 4 乙, 5 甲, each in the two cells of a stored page. 乙 and 己 are
// variants. Records: 1 経部 (docs 0-4), 3 巻一 (docs 0-2), 4 巻二, 7 巻三.
test::TinyDataSet Book() {
    const char* texts[] = {"甲乙丙", "甲甲甲", "丁", "甲乙甲乙", "乙", "甲"};
    const char* names[] = {"a\\1\\0001.htm", "a\\1\\0002.htm", "a\\1\\0003.htm",
                           "a\\2\\0001.htm", "a\\2\\0002.htm", "b\\3\\0001.htm"};
    test::TinyDataSet ds;
    for (int i = 0; i < 6; ++i) {
        const std::string cell = texts[i];
        ds.docs.push_back({names[i],
                           "<html><head><title>t</title></head><body><table><tr><TD>" + cell + "</TD><TD>" + cell +
                               "</TD></tr></table></body></html>",
                           {cell, std::string(), cell}});
    }
    ds.groups = {{0x4E59, 0x5DF1}};
    ds.records = {test::MakeRecord(u"経部", 1, 1, 5, 1), test::MakeRecord(u"易類", 2, 1, 5, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1),
                  test::MakeRecord(u"史部", 1, 6, 1, 1), test::MakeRecord(u"正史", 2, 6, 1, 1),
                  test::MakeRecord(u"巻三", 3, 6, 1, 1)};
    return ds;
}

class ToolAdvanced : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    ToolRun Tool(const std::string& command, const std::string& args) {
        return RunTool(scratch, command + " --data '" + data.path() + "' " + args);
    }

    test::TempDir data, scratch;
};

TEST_F(ToolAdvanced, RawResultSets) {
    struct Row {
        const char* args;
        const char* out;
    };
    const Row rows[] = {
        {"--advanced 甲 NEAR/0 乙", "0\t2\n3\t4\n"},   // neighbours, either order
        {"--advanced 乙 BEFORE/0 甲", "3\t2\n"},       // only 乙甲 in that order
        {"--advanced 甲 NEAR/0 丙", ""},               // one character between
        {"--advanced 甲 NEAR/1 丙", "0\t2\n"},
        {"--advanced 甲 NEAR/0 己", "0\t2\n3\t4\n"},   // folded: 己 finds 乙
        {"--advanced --no-variants 甲 NEAR/0 己", ""},
        {"--advanced -- 甲 -乙", "1\t3\n5\t1\n"},
        {"--advanced '甲 -己'", "1\t3\n5\t1\n"},
        {"--advanced --or '丁 丙 -甲'", "2\t1\n"},     // exclusions apply to OR too
        {"--within 乙 甲", "0\t1\n3\t2\n"},
        {"--within 甲 --within 乙 丙", "0\t1\n"},
        // A keyword paired with itself: each hit counts once on each side.
        {"--advanced --within 甲 乙 NEAR/1 乙", "3\t4\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const ToolRun r = Tool("search", std::string("--raw ") + row.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, row.out);
    }
}

TEST_F(ToolAdvanced, RowsOfANarrowingChainInARangeAndItsProvenance) {
    EXPECT_EQ(Tool("search", "--range 3 --within 甲 乙").out, "経部\t易類\t巻一\t1\t0\t1\n全部で 1 頁で、1 箇所でした。\n");
    const ToolRun tsv = Tool("search", "--format tsv --advanced --within 甲 --within 乙 丙");
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const std::string head = tsv.out.substr(0, tsv.out.find('\n'));
    EXPECT_NE(head.find("query=丙\twithin=甲 > 乙\tsyntax=advanced\t"), std::string::npos) << head;
    // Without the options the provenance line is as it always was.
    const ToolRun plain = Tool("search", "--format tsv 丙");
    EXPECT_EQ(plain.out.find("within="), std::string::npos);
    EXPECT_EQ(plain.out.find("syntax="), std::string::npos);
}

TEST_F(ToolAdvanced, KwicMarksTheKeywordsOfThePairs) {
    const ToolRun r = Tool("kwic", "--format tsv --advanced --width 1 甲 NEAR/0 乙");
    ASSERT_EQ(r.status, 0) << r.err;
    // Provenance and header, then 甲 and 乙 on page 0, 甲乙甲乙 on page 3.
    std::size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    EXPECT_EQ(lines, 2u + 6u) << r.out;
    EXPECT_EQ(r.out.find("丙\t"), std::string::npos);
}

// A pair's keywords are listed only where they pair; a plain keyword
// beside the pair everywhere. 乙 BEFORE/0 甲 pairs 乙甲 in the middle of
// 甲乙甲乙 (doc 3) but neither the first 甲 nor the last 乙, nor the 乙 of
// 甲乙丙 (doc 0): as many lines as the search counts hits.
TEST_F(ToolAdvanced, KwicListsOnlyThePairedHits) {
    const std::string query = "--advanced --or 丙 乙 BEFORE/0 甲";
    EXPECT_EQ(Tool("search", "--raw " + query).out, "0\t1\n3\t2\n");
    const ToolRun r = Tool("kwic", "--format tsv --width 1 " + query);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2u + 3u) << r.out;
    // doc, left, hit, right (the last four columns).
    const char* want[] = {"0\t乙\t丙\t", "3\t甲\t乙\t甲", "3\t乙\t甲\t乙"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& line = lines[2 + i];
        std::size_t at = line.size();
        for (int tabs = 0; tabs < 4 && at > 0; at = line.rfind('\t', at - 1)) ++tabs;
        EXPECT_EQ(line.substr(at + 1), want[i]) << line;
    }
}

TEST_F(ToolAdvanced, RefusalsSayWhyAndThePlainSyntaxIsUnchanged) {
    struct Row {
        std::string args;
        std::string err;
    };
    const Row rows[] = {
        {"--advanced -- -甲", std::string(kMsgOnlyExclusions) + "\n"},
        {"--advanced 甲 NEAR 乙", std::string("「NEAR」") + kMsgBadDistance + "\n"},
        {"--advanced 甲 NEAR/1 乙 BEFORE/1 丙", std::string(kMsgOperatorChain) + "\n"},
        {"--within '-甲' 乙", std::string(kMsgInvalidCharacters) + "「-」\n"},  // plain syntax in every step
        {"'甲 -乙'", std::string(kMsgInvalidCharacters) + "「-」\n"},
        {"甲 NEAR/1 乙", std::string(kMsgInvalidCharacters) + "「N」「E」「A」「R」「/」「1」\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        for (const char* raw : {"", "--raw "}) {
            const ToolRun r = Tool("search", raw + row.args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, row.err);
            EXPECT_EQ(r.out, "");
        }
    }
}

}  // namespace
}  // namespace koten
