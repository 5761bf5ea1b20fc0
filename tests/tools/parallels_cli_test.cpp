// koten-tool parallels, run as a separate process over a small book: the
// columns in each format, the provenance, the passage given as a span or as
// text, and refused passages; koten-tool reuse over the same book.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

// The same text goes into both cells, so the expected offsets hold whichever cell is taken as the
// page's own.
std::string Cells(const std::string& cell) {
    return "<html><head><title>t</title></head><body><table><tr><TD>" + cell + "</TD><TD>" + cell +
           "</TD></tr></table></body></html>";
}

// Records: 1 集部 (docs 1-3), 2 詩集, 3 巻一 (docs 1-2), 4 巻二 (doc 3).
// Document 0 is the source; 1 copies it with a variant form (黃 黄) and a
// changed character (盈 滿); 2 holds a stretch of it after other text.
test::TinyDataSet Book() {
    // Offsets in the tests count every character, punctuation included. In the first text 宇 is at
    // 5 and 張 at 18, with the closing mark at 19, so the text is 20 characters long; in the second
    // 宇 is at 4, in the third at 8.
    const char* texts[] = {"天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。", "天地玄黄宇宙洪荒日月滿昃辰宿列張",
                           "序曰：金生麗水。宇宙洪荒日月盈昃辰宿列張。"};
    const char* names[] = {"a\\1\\0001.htm", "a\\1\\0002.htm", "a\\2\\0001.htm"};
    test::TinyDataSet ds;
    // The two header lines come back in the TSV provenance as one, joined by a slash.
    ds.headerText = "Test book\r\nsource: none";
    ds.groups = {{0x9EC3, 0x9EC4}};
    for (int i = 0; i < 3; ++i) ds.docs.push_back({names[i], Cells(texts[i]), {}});
    ds.records = {test::MakeRecord(u"集部", 1, 1, 3, 1), test::MakeRecord(u"詩集", 2, 1, 3, 1),
                  test::MakeRecord(u"巻一", 3, 1, 2, 1), test::MakeRecord(u"巻二", 3, 3, 1, 1)};
    return ds;
}

class ParallelsTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    ToolRun Tool(const std::string& args) { return RunTool(scratch, "parallels --data '" + data.path() + "' " + args); }

    test::TempDir data, scratch;
};

// An unterminated last line counts like any other, and empty output gives no lines, so this helper
// does not check for a final newline.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(ParallelsTool, PrintsTheColumnsInOrder) {
    const ToolRun r = Tool("--doc 0");
    ASSERT_EQ(r.status, 0) << r.err;
    // Spans are half open and leave out the closing punctuation, so the passage ends at 19 rather
    // than 20. Against document 1, 黃=黄 counts as shared and 盈/滿 does not: 15 of 16 characters, or
    // 0.94. Braces show a variant pair and brackets a changed character. Document 2 shares 12 of
    // 12, and the row with more shared characters comes first.
    const std::vector<std::string> expected = {
        "0\t0\t19\t1\t0\t16\t15\t0.94\t集部\t詩集\t巻一\t2\t天地玄{黃=黄}，宇宙洪荒。日月[盈/滿]昃，辰宿列張"
        "\t天地玄{黃=黄}宇宙洪荒日月[盈/滿]昃辰宿列張",
        "0\t5\t19\t2\t8\t20\t12\t1.00\t集部\t詩集\t巻二\t1\t宇宙洪荒。日月盈昃，辰宿列張\t宇宙洪荒日月盈昃辰宿列張",
    };
    EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(ParallelsTool, TsvAndJsonCarryTheProvenance) {
    // A typed passage has no document, so its first column is a dash and its offsets, 0 to 12,
    // count within the typed text.
    const ToolRun tsv = Tool("--format tsv --min 10 --no-variants --text '宇宙洪荒日月盈昃辰宿列張'");
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const std::vector<std::string> lines = Lines(tsv.out);
    ASSERT_EQ(lines.size(), 5u) << tsv.out;
    EXPECT_EQ(lines[0],
              "# passage=text 宇宙洪荒日月盈昃辰宿列張\tmin=10\tvariants=as typed\tlimit=none\trows=3\t"
              "data set=Test book / source: none");
    EXPECT_EQ(lines[1],
              "passage_doc\tpassage_start\tpassage_end\tdoc\tstart\tend\tshared\tsimilarity\tpart\tbook\tvolume\t"
              "page\tpassage_text\tparallel_text");
    EXPECT_EQ(lines[2], "-\t0\t12\t0\t5\t19\t12\t1.00\t集部\t詩集\t巻一\t1\t宇宙洪荒日月盈昃辰宿列張\t"
                        "宇宙洪荒。日月盈昃，辰宿列張");
    // The first 22 bytes reach just past the similarity column, all of it ASCII, so the cut cannot
    // split a Chinese character.
    EXPECT_EQ(lines[3].substr(0, 22), "-\t0\t12\t2\t8\t20\t12\t1.00\t");
    // Document 1 differs in one character of twelve: 11 shared gives 0.92 and still passes the
    // minimum of 10.
    EXPECT_EQ(lines[4].substr(0, 22), "-\t0\t12\t1\t4\t16\t11\t0.92\t");

    // The span from 5 to 19 runs from 宇 through 張. The output is one JSON object per line, the
    // provenance and then the single row that the limit allows.
    const ToolRun json = Tool("--format json --limit 1 --doc 0 --from 5 --to 19");
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<std::string> objects = Lines(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    const auto prov = nlohmann::json::parse(objects[0])["provenance"];
    EXPECT_EQ(prov["passage"], "doc 0 [5, 19)");
    // No minimum was given, so this is the default.
    EXPECT_EQ(prov["min"], 8);
    EXPECT_EQ(prov["variants"], true);
    EXPECT_EQ(prov["limit"], 1);
    EXPECT_EQ(prov["rows"], 1);
    const auto row = nlohmann::json::parse(objects[1]);
    EXPECT_EQ(row["passage_doc"], 0);
    EXPECT_EQ(row["doc"], 2);  // shares 12 with document 2, 11 with document 1
    EXPECT_EQ(row["start"], 8);
    EXPECT_EQ(row["end"], 20);
    EXPECT_EQ(row["shared"], 12);
    // JSON carries the similarity as a number, where the other formats print it with two decimals.
    EXPECT_EQ(row["similarity"], 1.0);
    EXPECT_EQ(row["volume"], "巻二");
    EXPECT_EQ(row["page"], 1);
    EXPECT_EQ(row["parallel_text"], "宇宙洪荒日月盈昃辰宿列張");
}

TEST_F(ParallelsTool, RefusesBadPassagesWithStatus2) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Document 3 is one past the last, and 21 is one past the 20 characters of the page. The span
    // from 4 to 5 holds just the comma, and neither punctuation nor Latin letters can be matched.
    // The empty argument string covers giving no passage at all.
    const Case cases[] = {
        {"--doc 3", "document 3 is not in the data set"},
        {"--doc -1", "document -1 is not in the data set"},
        {"--doc 0 --from 5 --to 4", "lies outside the page's text, which has 20 characters"},
        {"--doc 0 --from 0 --to 21", "lies outside the page's text"},
        {"--doc 0 --from 4 --to 5", "no character to match"},
        {"--text '，。abc'", "no character to match"},
        {"--doc 0 --text 天地", "either --doc or --text"},
        {"", "either --doc or --text"},
        {"--text 天地 --from 1", "--from and --to go with --doc"},
        {"--doc 0 --min 0", "--min must be 1 or more"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // A refusal leaves stdout empty, so no heading or partial row comes before the error.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// The three pages pair with each other once each, the earlier page as the
// passage; the summary adds them up by book (one book here).
TEST_F(ParallelsTool, ReuseListsEachPairOnceAndSumsThemByBook) {
    const ToolRun r = RunTool(scratch, "reuse --data '" + data.path() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the columns after the similarity are not compared.
    EXPECT_EQ(lines[0].rfind("0\t0\t19\t1\t0\t16\t15\t0.94\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("0\t5\t19\t2\t8\t20\t12\t1.00\t", 0), 0u) << lines[1];
    // In this pair document 1 is the passage, and 滿 against 盈 leaves 11 shared of 12.
    EXPECT_EQ(lines[2].rfind("1\t4\t16\t2\t8\t20\t11\t0.92\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "# part_a\tbook_a\tpart_b\tbook_b\tparallels\tshared");
    // The total is 15 + 12 + 11 = 38 over three pairs. The summary lines begin with a hash here
    // because they share stdout with the pairs.
    EXPECT_EQ(lines[4], "# 集部\t詩集\t集部\t詩集\t3\t38");
    EXPECT_NE(r.err.find("3 pages"), std::string::npos) << r.err;

    // --out: the pairs in the file (TSV with its header), the summary on stdout.
    const std::string file = scratch.path() + "/pairs.tsv";
    const ToolRun out = RunTool(scratch, "reuse --format tsv --data '" + data.path() + "' --out '" + file + "'");
    ASSERT_EQ(out.status, 0) << out.err;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> rows = Lines(text.str());
    // One heading and three pairs. The provenance line is expected on stdout with the summary,
    // whose rows no longer need the hash.
    ASSERT_EQ(rows.size(), 4u) << text.str();
    EXPECT_EQ(rows[0].rfind("passage_doc\tpassage_start", 0), 0u) << rows[0];
    EXPECT_EQ(rows[3].rfind("1\t4\t16\t2\t8\t20\t11\t0.92\t", 0), 0u) << rows[3];
    const std::vector<std::string> summary = Lines(out.out);
    ASSERT_EQ(summary.size(), 3u) << out.out;
    EXPECT_EQ(summary[0].rfind("# passage=every page\tmin=8\t", 0), 0u) << summary[0];
    EXPECT_EQ(summary[2], "集部\t詩集\t集部\t詩集\t3\t38");

    // --save: each page's parallels beside the data set, both sides counted.
    const ToolRun save = RunTool(scratch, "reuse --save --data '" + data.path() + "'");
    ASSERT_EQ(save.status, 0) << save.err;
    std::ifstream counts(data.File("Index-reuse.tsv"));
    std::stringstream countsText;
    countsText << counts.rdbuf();
    // Three pairs have six sides, two for each of the three pages, so every document is listed
    // with 2.
    EXPECT_EQ(countsText.str(), "koten reuse 1\t3\t8\tfolded\n0\t2\n1\t2\n2\t2\n");

    // A bad option value ends with status 2, while an output file that cannot be created ends with
    // 1.
    const ToolRun bad = RunTool(scratch, "reuse --min 0 --data '" + data.path() + "'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--min must be 1 or more"), std::string::npos) << bad.err;
    const ToolRun unwritable = RunTool(scratch, "reuse --data '" + data.path() + "' --out /nonexistent/dir/x");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write /nonexistent/dir/x"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace koten
