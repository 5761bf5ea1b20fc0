// koten-tool search, run as a separate process over a small data set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/common/messages.h"
#include "core/common/utf.h"
#include "core/search/query_check.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

// n counts copies of s, not bytes: Repeat("甲", 299) is 299 characters and 897 bytes of UTF-8. An n
// of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Records: 1 経部 (docs 1-5), 2 易類, 3 巻一 (docs 1-3, pages 1-3),
// 4 巻二 (docs 4-5, pages 1-2), 5 史部 (doc 6), 6 正史, 7 巻三 (page 1).
// Main text and notes of each page are indexed apart; 乙 and 己 are
// variants of each other.
test::TinyDataSet Book() {
    struct Page {
        const char* main;
        const char* notes;
    };
    // Array order fixes the document numbers: the records count documents from 1, while the tool
    // prints them from 0, so the second entry is doc 1. Its main 甲 and notes 甲甲 give three hits in
    // the whole text, two in the notes and one in the main text. Changing a text here changes the
    // counts expected in nearly every test below.
    const Page pages[] = {{"甲乙", "丙"}, {"甲", "甲甲"}, {"丁", ""}, {"甲乙甲乙", ""}, {"乙", ""}, {"甲", ""}};
    const char* names[] = {"a\\1\\0001.htm", "a\\1\\0002.htm", "a\\1\\0003.htm",
                           "a\\2\\0001.htm", "a\\2\\0002.htm", "b\\3\\0001.htm"};
    test::TinyDataSet ds;
    for (int i = 0; i < 6; ++i) {
        const std::string main = pages[i].main, notes = pages[i].notes;
        // The three texts are whole, notes and main, in that order. Swapping the last two would
        // exchange the results of --target notes and --target main.
        ds.docs.push_back({names[i], "<html>" + main + notes + "</html>", {main + notes, notes, main}});
    }
    // U+4E59 is 乙 and U+5DF1 is 己. No page holds 己, so a search for it can only find something
    // through this group.
    ds.groups = {{0x4E59, 0x5DF1}};
    // After the name come the level, the first document counted from 1, the number of documents
    // and the first page number. 巻二 is level 3, documents 4 and 5, pages from 1. A record's place
    // in this list, counted from 1, is the number --range takes.
    ds.records = {test::MakeRecord(u"経部", 1, 1, 5, 1), test::MakeRecord(u"易類", 2, 1, 5, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1),
                  test::MakeRecord(u"史部", 1, 6, 1, 1), test::MakeRecord(u"正史", 2, 6, 1, 1),
                  test::MakeRecord(u"巻三", 3, 6, 1, 1)};
    return ds;
}

// The data set is written anew for each test, so a test may delete or overwrite its files without
// touching the others. The tool's captured output goes to scratch, which keeps it out of the data
// folder.
class ToolSearch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    // args reach the shell as they are, after --data, so a query holding a shell character or an
    // ideographic space needs its own quotes, as in '甲?甲'.
    ToolRun Search(const std::string& args) { return RunTool(scratch, "search --data '" + data.path() + "' " + args); }

    test::TempDir data, scratch;
};

TEST_F(ToolSearch, RowsSortedByPageThenStatistics) {
    // Columns are category, book, volume, page, document and hits. Page 1 of 巻二 comes before page
    // 2 of 巻一, and within page 1 document 0 precedes document 3 although it has fewer hits. The
    // total adds the last column: 1 + 2 + 3 = 6, and 7 once 史部 joins in.
    const ToolRun r = Search("--range 1 甲");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "経部\t易類\t巻一\t1\t0\t1\n"
              "経部\t易類\t巻二\t1\t3\t2\n"
              "経部\t易類\t巻一\t2\t1\t3\n"
              "全部で 3 頁で、6 箇所でした。\n");
    // Without a range: every part, each row named from its own part.
    EXPECT_EQ(Search("甲").out,
              "経部\t易類\t巻一\t1\t0\t1\n"
              "経部\t易類\t巻二\t1\t3\t2\n"
              "史部\t正史\t巻三\t1\t5\t1\n"
              "経部\t易類\t巻一\t2\t1\t3\n"
              "全部で 4 頁で、7 箇所でした。\n");
    EXPECT_EQ(r.err, "");
}

// Every command that takes a query names, on stderr, the characters the
// search passes over, with core's message; stdout and the exit status are
// those of the query without them.
TEST_F(ToolSearch, IgnoredCharactersAreNamedOnStderr) {
    const std::string where = "--data '" + data.path() + "' ";
    struct Row {
        const char* command;  // the query follows
        const char* query;
        const char* without;  // the same query with the ignored characters left out
    };
    const Row rows[] = {
        {"search ", "甲。", "甲"},
        {"search --raw ", "甲、 乙", "甲 乙"},
        {"search --or ", "。 乙", "乙"},
        {"kwic ", "甲。", nullptr},  // marking looks for the typed text: other lines
        {"page --doc 0 --count ", "甲。", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.command) + r.query);
        // The command string already carries its own options, so --data lands after them and
        // before the query.
        const ToolRun run = RunTool(scratch, r.command + where + r.query);
        EXPECT_EQ(run.status, 0);
        // The expected text is computed in process by the core check, so this follows any
        // rewording of the message and fails only when the tool prints something else.
        const std::string told = FindIgnoredCharacters(Utf8ToUtf16(r.query)).Message();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(run.err, told + "\n");
        // A null entry skips the stdout comparison; for those rows only the status and stderr are
        // checked.
        if (r.without) {
            EXPECT_EQ(run.out, RunTool(scratch, r.command + where + r.without).out);
        }
    }
    // Here one keyword consists of nothing but an ignored character, and the message must add that
    // such a keyword finds nothing.
    EXPECT_NE(FindIgnoredCharacters(u"。 乙").Message().find(kMsgKeywordFindsNothing), std::string::npos);
    for (const char* command : {"search ", "kwic ", "page --doc 0 ", "search --raw "}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(RunTool(scratch, command + where + "甲 乙").err, "") << "nothing ignored, nothing said";
    }
}

TEST_F(ToolSearch, RawResultSetForEachOption) {
    struct Row {
        const char* args;
        const char* out;
    };
    // Each raw line is a document number and its hits. With two keywords the hits are added:
    // document 3, 甲乙甲乙, gives 2 + 2 = 4, and document 1 drops out for lack of 乙. With --or the
    // documents follow the order of the keywords, so 丁's document 2 stands before 丙's document 0.
    // Finding nothing, as 己 does without variants, still exits with 0.
    const Row rows[] = {
        {"--raw 甲", "0\t1\n1\t3\n3\t2\n5\t1\n"},
        {"--raw --target notes 甲", "1\t2\n"},
        {"--raw --target main 甲", "0\t1\n1\t1\n3\t2\n5\t1\n"},
        {"--raw --target whole 甲", "0\t1\n1\t3\n3\t2\n5\t1\n"},
        {"--raw 甲 乙", "0\t2\n3\t4\n"},
        {"--raw '甲　乙'", "0\t2\n3\t4\n"},  // typed with an ideographic space
        {"--raw --or 丁 丙", "2\t1\n0\t1\n"},
        {"--raw 己", "0\t1\n3\t2\n4\t1\n"},
        {"--raw --no-variants 己", ""},
        {"--raw 甲*乙", "0\t1\n3\t2\n"},
        {"--raw '甲?甲'", "1\t1\n3\t1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const ToolRun r = Search(row.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, row.out);
    }
}

TEST_F(ToolSearch, RangeChoosesTheRows) {
    EXPECT_EQ(Search("--range 5 甲").out, "史部\t正史\t巻三\t1\t5\t1\n全部で 1 頁で、1 箇所でした。\n");
    EXPECT_EQ(Search("--range 4 甲").out, "経部\t易類\t巻二\t1\t3\t2\n全部で 1 頁で、2 箇所でした。\n");
    // 丁 occurs only in document 2, outside 史部. An empty result still prints the totals line, with
    // zeros.
    EXPECT_EQ(Search("--range 5 丁").out, "全部で 0 頁で、0 箇所でした。\n");
}

TEST_F(ToolSearch, RefusalsAndTheirExitStatus) {
    struct Row {
        std::string args;
        int status;
        std::string err;
    };
    // Wrong queries and wrong ranges both exit with 2 and leave stdout empty. Each offending
    // character is listed in its own brackets, and an ideographic space alone counts as no
    // keyword.
    const Row rows[] = {
        {"'甲a1'", 2, std::string(kMsgInvalidCharacters) + "「a」「1」\n"},
        {"'　'", 2, std::string(kMsgNoKeyword) + "\n"},
        {Repeat("甲", 299), 2, std::string(kMsgKeywordTooLong) + "\n"},
        {"--range 0 甲", 2, "検索範囲をまた指定していません。\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.substr(0, 20));
        const ToolRun r = Search(row.args);
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.out, "");
    }
    // The book has seven records, so 8 is the first number past the end. It stays out of the table
    // because only the presence of a message is checked, not its wording.
    const ToolRun beyond = Search("--range 8 甲");
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err, "");
    EXPECT_EQ(beyond.out, "");
}

TEST_F(ToolSearch, MissingContentsFileFailsUnlessRaw) {
    // Rows take their names from the contents file, so the plain search fails with 1. Raw output
    // prints document numbers alone and still works.
    ASSERT_EQ(std::remove(data.File("vesk.dir").c_str()), 0);
    const ToolRun r = Search("甲");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "you delete data file!\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Search("--raw 甲").out, "0\t1\n1\t3\n3\t2\n5\t1\n");
}

// 甲's list claims a last document it never reaches, so every search for
// it runs into the padding after the list: the result is printed, the
// damage is named once per search, and the status says the result is
// incomplete.
TEST_F(ToolSearch, DamagedIndexIsNamedOnceAndTheStatusSaysSo) {
    std::string header = data.Read("Index-idx.h");
    // Entries are four bytes each, counted from U+3400. For 甲, U+7532, that is 1000000 + 4 * 16690
    // = 1066760.
    const std::size_t at = 1000000 + 4 * (0x7532 - 0x3400);
    // The explicit length of 4 keeps the final zero byte. Without it the string would end after
    // three bytes, and the replacement would shorten the file and shift everything behind it.
    header.replace(at, 4, std::string("\xff\xff\xff\x00", 4));
    data.Write("Index-idx.h", header);
    const std::string told = DamagedIndexMessage(data.File("Index-idx.m")) + "\n";
    // In the second case both keywords involve 甲, yet the damage may be named only once. 乙 does
    // not read 甲's list and so ends with 0 and a silent stderr.
    struct Case {
        const char* args;
        int status;
        const char* out;
    } cases[] = {
        {"--raw 甲", 3, "0\t1\n1\t3\n3\t2\n5\t1\n"},
        {"--raw 甲 甲乙", 3, "0\t2\n3\t4\n"},
        {"--raw --or 丁 甲", 3, "2\t1\n0\t1\n1\t3\n3\t2\n5\t1\n"},
        {"--raw 乙", 0, "0\t1\n3\t2\n4\t1\n"},
        {"--range 1 甲", 3, "経部\t易類\t巻一\t1\t0\t1\n経部\t易類\t巻二\t1\t3\t2\n経部\t易類\t巻一\t2\t1\t3\n"
                  "全部で 3 頁で、6 箇所でした。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Search(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            // This has to be fatal: it proves stderr is at least as long as told, which the substr
            // below relies on.
            ASSERT_EQ(r.err.compare(0, told.size(), told), 0) << r.err;
            const std::string english = r.err.substr(told.size());
            EXPECT_NE(english.find("koten-tool: the index file " + data.File("Index-idx.m") + " is damaged"),
                      std::string::npos)
                << english;
            EXPECT_EQ(english.find('\n'), english.size() - 1);  // one line
        }
    }
}

TEST_F(ToolSearch, MissingVariantTableIsToldWhenFoldingIsAskedFor) {
    // Without the table 乙 still matches itself in documents 0, 3 and 4, so the loss is a warning
    // with status 0. Asking for --no-variants needs no table and stays silent.
    ASSERT_EQ(std::remove(data.File("yitizi.txt").c_str()), 0);
    const ToolRun folded = Search("--raw 乙");
    EXPECT_EQ(folded.status, 0);
    EXPECT_EQ(folded.out, "0\t1\n3\t2\n4\t1\n");
    const std::string told = VariantTableMissingMessage(data.File("yitizi.txt")) + "\n";
    ASSERT_EQ(folded.err.compare(0, told.size(), told), 0) << folded.err;
    EXPECT_NE(folded.err.find("variant characters are not folded"), std::string::npos) << folded.err;
    const ToolRun plain = Search("--raw --no-variants 乙");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    const ToolRun page = RunTool(scratch, "page --data '" + data.path() + "' --doc 0 --count 乙");
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.err.compare(0, told.size(), told), 0) << page.err;
}

// An empty folder replaces the fixture's data set. The message names Index-idx.h, the file
// reported when nothing is there, and the status is 1, unlike the 2 of a refused query.
TEST(ToolSearchData, MissingDataSetFailsWithTheOpenMessage) {
    test::TempDir empty, scratch;
    const ToolRun r = RunTool(scratch, "search --data '" + empty.path() + "' 甲");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kMsgOpenFailed) + "ファイル " + empty.File("Index-idx.h") + " がありません。\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace koten
