// koten-tool collocates and ngrams: their columns, provenance and
// parameter lines, and the same numbers the core calls give.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/search_rows.h"
#include "core/search/index.h"
#include "core/stats/collocates.h"
#include "core/stats/ngram_table.h"
#include "core/stats/ngrams.h"
#include "core/stats/stats_range.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

// Odd numbers put the text in the right cell and even numbers in the left one; the other cell
// holds only "p". Page 1 therefore has its text on the right.
std::string Page(int number, const std::string& text) {
    const std::string cell = "<p>" + text + "</p>";
    return "<html><head><title>t</title></head><body><table><tr><TD>" + (number % 2 ? "p" : cell) + "</TD><TD>" +
           (number % 2 ? cell : "p") + "</TD></tr></table></body></html>";
}

// Records: 1 甲部 (docs 1-3), 2 書 (1-3), 3 巻 (1-3), 4 乙部 (doc 4), 5 書, 6 巻.
test::TinyDataSet Book() {
    // Without punctuation the texts have 13, 10, 5 and 7 characters, 35 in all, and 明月 occurs 2,
    // 1, 1 and 1 times. The hand-computed figures further down rest on these counts, so a changed
    // text means working them out again.
    const char* texts[] = {"明月照松間，清泉石上流。明月光", "床前明月光，疑是地上霜。", "秋月明月照",
                           "明月何時照我還"};
    test::TinyDataSet ds;
    ds.headerText = "Stats book";
    // The first three pages go under a and the last under b, matching the split of the records
    // into documents 1-3 and 4.
    for (int i = 0; i < 4; ++i) ds.docs.push_back({test::PageName(i < 3 ? "a" : "b", i + 1), Page(i + 1, texts[i]), {}});
    ds.records = {test::MakeRecord(u"甲部", 1, 1, 3, 1), test::MakeRecord(u"書", 2, 1, 3, 1),
                  test::MakeRecord(u"巻", 3, 1, 3, 1),   test::MakeRecord(u"乙部", 1, 4, 1, 1),
                  test::MakeRecord(u"書", 2, 4, 1, 1),   test::MakeRecord(u"巻", 3, 4, 1, 1)};
    return ds;
}

// Cells are split at tabs, and an empty cell at the very end of a line is dropped, since getline
// finds nothing after the last tab. Comment lines are kept as rows, so callers must count them
// when indexing.
std::vector<std::vector<std::string>> Rows(const std::string& tsv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        rows.push_back(f);
    }
    return rows;
}

// The tool prints its measures with three decimals, so values from the core are brought to the
// same text and compared as strings: 3/35 becomes 0.086.
std::string Decimal(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Table texts hold one code point per element, so each element is encoded on its own, with no
// surrogate pairs to join.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) AppendUtf8(out, c);
    return out;
}

class StatsTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    // --data goes in right after the first word: "ngrams --n 2" becomes "ngrams --data '...' --n
    // 2". A bare command has no space, and the test for npos is needed because substr would throw
    // there. The status check is not fatal, so the output is returned even when it fails.
    test::ToolRun Tool(const std::string& args, int status = 0) {
        const std::size_t space = args.find(' ');
        const test::ToolRun r = test::RunTool(
            scratch, args.substr(0, space) + " --data '" + data.path() + "'" + (space == std::string::npos ? "" : args.substr(space)));
        EXPECT_EQ(r.status, status) << args << ": " << r.err;
        return r;
    }

    test::TempDir data, scratch;
};

TEST_F(StatsTool, CollocatesColumnsAreTheCoreCall) {
    // Row 0 is the provenance, row 1 the parameters, row 2 the header, and the data start at row
    // 3. The size check covers the three fixed rows before they are indexed.
    const auto rows = Rows(Tool("collocates --format tsv --span 2,2 --min-freq 2 --sort freq 明月").out);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "# query=明月");
    EXPECT_EQ(rows[0].back(), "data set=Stats book");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"# span=2,2", "ngram=1", "min-freq=2", "sort=freq", "node=5",
                                                 "span n-grams=12", "range n-grams=35"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"collocate", "span", "range", "mi", "t", "g2", "logdice"}));

    // The same call in process.
    CIndex index;
    ASSERT_TRUE(index.Open(data.path(), "Index", SearchTarget::kWhole));
    CContents contents;
    ASSERT_TRUE(contents.Load(JoinPath(data.path(), "vesk.dir"), nullptr).opened);
    std::vector<std::uint32_t> docs, hits;
    std::vector<SearchNodeTag> found;
    SearchRowsInBook(index, contents.Root(), u"明月", false, true, docs, hits, found);
    // Collocates takes plain document numbers, so they are gathered from the rows the search
    // found.
    for (const SearchNodeTag& r : found) docs.push_back(static_cast<std::uint32_t>(r.docIndex));
    CNgramTable table;
    // Record 0 with all four documents stands for the whole book, as the command was given no
    // --range. The 1 matches ngram=1 in the parameter line.
    table.Build(index.FileList(), RangeOfRecord(contents, 0, 4), 1, SearchTarget::kWhole);
    CollocateOptions options;
    // These values repeat --span 2,2 and --min-freq 2 from the command line; changing one side
    // alone makes the two results differ.
    options.left = options.right = 2;
    options.minFreq = 2;
    const CollocateResult expected = Collocates(index, docs, u"明月", SearchTarget::kWhole, true, table, options);
    // Three lines come before the data. The check is fatal because the loop indexes rows by the
    // size of the core's result.
    ASSERT_EQ(rows.size(), 3 + expected.rows.size());
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        const CollocateRow& e = expected.rows[i];
        EXPECT_EQ(rows[3 + i], (std::vector<std::string>{Utf8(e.text), std::to_string(e.pair), std::to_string(e.collocate),
                                                         Decimal(e.mi), Decimal(e.t), Decimal(e.g2), Decimal(e.logDice)}));
    }
    // By hand: 35 characters; five hits whose 2,2 spans hold 照松 | 流。光 |
    // 床前 光， | 秋月 照 | 何時, twelve characters without the punctuation;
    // 光 and 照 twice each (光 first by code point), 月 once.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"光", "2", "2", Decimal(std::log2(2 / (12.0 * 2 / 35))),
                                                 rows[3][4], rows[3][5], Decimal(14 + std::log2(4.0 / 7))}));
    // 照 is also found twice in the spans, but three times in the book against 光's two.
    EXPECT_EQ(rows[4][0], "照");
    // Three leading lines plus 光 and 照. The other eight characters in the spans occur there once
    // each and fall below --min-freq 2.
    EXPECT_EQ(rows.size(), 5u);
}

TEST_F(StatsTool, CollocatesJsonAndSorting) {
    std::istringstream in(Tool("collocates --format json --min-freq 1 --range 1 明月").out);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(in, line)) objects.push_back(nlohmann::json::parse(line));
    ASSERT_GE(objects.size(), 3u);
    // The first object is the provenance, the second the parameters, and collocates follow from
    // index 2. Range 1 leaves out the last page, so the node count drops from 5 to 4, written as a
    // string.
    EXPECT_EQ(objects[0]["provenance"]["range"], "1: 甲部");
    EXPECT_EQ(objects[1]["parameters"]["node"], "4");
    // Starting at 3 makes the first comparison between the first two collocates. No --sort was
    // given, so this also pins logdice, descending, as the default.
    for (std::size_t i = 3; i < objects.size(); ++i)
        EXPECT_GE(objects[i - 1]["logdice"].get<double>(), objects[i]["logdice"].get<double>());
    for (const char* sort : {"mi", "t", "g2"}) {
        const auto rows = Rows(Tool(std::string("collocates --format tsv --min-freq 1 --sort ") + sort + " 明月").out);
        // The numbers are positions in the header checked above: mi is column 3, t column 4 and g2
        // column 5.
        const std::size_t column = std::string(sort) == "mi" ? 3 : std::string(sort) == "t" ? 4 : 5;
        for (std::size_t i = 4; i < rows.size(); ++i)
            EXPECT_GE(std::stod(rows[i - 1][column]), std::stod(rows[i][column])) << sort;
    }
    // Two collocates after the three leading lines.
    EXPECT_EQ(Rows(Tool("collocates --format tsv --min-freq 1 --top 2 明月").out).size(), 5u);
}

TEST_F(StatsTool, NgramsColumnsAreTheCoreCall) {
    const test::ToolRun run = Tool("ngrams --format tsv --n 2 --top 4");
    EXPECT_EQ(run.err, "");  // no progress bar off a terminal
    const auto rows = Rows(run.out);
    // Unlike collocates, ngrams prints no parameter line, so the data start at row 2: two leading
    // lines and four n-grams.
    ASSERT_EQ(rows.size(), 6u);
    // Pairs do not run across punctuation. Page 1 has runs of 5, 5 and 3 characters, giving 4 + 4
    // + 2 = 10; the other pages give 8, 4 and 6, together 28.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"# n=2", "target=whole", "range=whole book", "pages=4", "n-grams=28",
                                                 "data set=Stats book"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"ngram", "count", "pages", "dp"}));
    EXPECT_EQ(rows[2][0], "明月");
    EXPECT_EQ(rows[2][1], "5");
    EXPECT_EQ(rows[2][2], "4");
    // DP by hand: shares of 明月 2/5 1/5 1/5 1/5 against page shares 13/35
    // 10/35 5/35 7/35: (1/35 + 3/35 + 2/35 + 0) / 2 = 3/35.
    EXPECT_EQ(rows[2][3], "0.086");
    CFileList files;
    ASSERT_TRUE(files.Open(data.path(), "Index"));
    CContents contents;
    ASSERT_TRUE(contents.Load(JoinPath(data.path(), "vesk.dir"), nullptr).opened);
    CNgramTable table;
    // The file list's own count serves as the number of documents here, where the collocates check
    // writes 4.
    table.Build(files, RangeOfRecord(contents, 0, files.GetRecordCount()), 2, SearchTarget::kWhole, {}, true);
    const std::vector<NgramRow> top = TopNgrams(table, 4);
    for (std::size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(rows[2 + i], (std::vector<std::string>{Utf8(top[i].text), std::to_string(top[i].count),
                                                         std::to_string(top[i].pages), Decimal(top[i].dp)}));
    // A range: record 4 holds the last page only.
    const auto last = Rows(Tool("ngrams --n 1 --top 0 --range 4").out);
    // --top 0 lifts the limit, so every character of the page is listed after a single line at the
    // top.
    EXPECT_EQ(last.size(), 1u + 7u);  // 明月何時照我還: seven characters, all different
    std::istringstream json(Tool("ngrams --format json --n 3 --top 1 --range 1").out);
    std::string provenance, first;
    std::getline(json, provenance);
    std::getline(json, first);
    EXPECT_EQ(nlohmann::json::parse(provenance)["provenance"]["range"], "1: 甲部");
    // 明月光 and 明月照 each occur twice in the first three pages, so this also pins which of two equal
    // counts comes first: 光 is U+5149, 照 U+7167.
    EXPECT_EQ(nlohmann::json::parse(first)["ngram"], "明月光");
}

TEST_F(StatsTool, Refusals) {
    // A span needs two numbers, left and right; one alone or a letter in place of one is refused.
    // Record 99 lies past the six records of the book, and abc holds no character that can be
    // searched for. The 2 is the exit status Tool checks.
    EXPECT_NE(Tool("collocates --span 5 明月", 2).err, "");
    EXPECT_NE(Tool("collocates --span 5,x 明月", 2).err, "");
    EXPECT_NE(Tool("ngrams --range 99", 2).err, "");
    EXPECT_NE(Tool("collocates --range 99 明月", 2).err, "");
    EXPECT_NE(Tool("collocates abc", 2).err, "");
}

}  // namespace
}  // namespace koten
