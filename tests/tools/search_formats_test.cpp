// koten-tool search and kwic as other programs read them: the provenance
// line or object, TSV and JSON Lines, counts by contents node, and the
// concordance with its sorting, width and limit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <map>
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

std::string Cells(const std::string& cell) {
    return "<html><head><title>t</title></head><body><table><tr><TD>" + cell + "</TD><TD>" + cell +
           "</TD></tr></table></body></html>";
}

// Records: 1 経部 (docs 1-3), 2 易類, 3 巻一 (docs 1-2, pages 1-2),
// 4 巻二 (doc 3, page 1), 5 史部 (doc 4), 6 正史, 7 巻三 (doc 4, page 1).
test::TinyDataSet Book() {
    const char* texts[] = {"甲乙丙甲丁", "<p>乙甲丙", "丁丁", "戊甲己<font size=-1 color=\"#993366\">甲注</font>"};
    // What each index holds: whole text, annotations, main text.
    const std::array<std::string, 3> indexed[] = {{"甲乙丙甲丁", "", "甲乙丙甲丁"},
                                                  {"乙甲丙", "", "乙甲丙"},
                                                  {"丁丁", "", "丁丁"},
                                                  {"戊甲己甲注", "甲注", "戊甲己"}};
    const char* names[] = {"a\\1\\0001.htm", "a\\1\\0002.htm", "a\\2\\0001.htm", "b\\3\\0001.htm"};
    test::TinyDataSet ds;
    ds.headerText = "Test book\r\nsource: none";
    for (int i = 0; i < 4; ++i)
        ds.docs.push_back({names[i], Cells(texts[i]), {indexed[i][0], indexed[i][1], indexed[i][2]}});
    ds.records = {test::MakeRecord(u"経部", 1, 1, 3, 1), test::MakeRecord(u"易類", 2, 1, 3, 1),
                  test::MakeRecord(u"巻一", 3, 1, 2, 1), test::MakeRecord(u"巻二", 3, 3, 1, 1),
                  test::MakeRecord(u"史部", 1, 4, 1, 1), test::MakeRecord(u"正史", 2, 4, 1, 1),
                  test::MakeRecord(u"巻三", 3, 4, 1, 1)};
    return ds;
}

class ToolFormats : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    }
    ToolRun Tool(const std::string& args) {
        const ToolRun r = RunTool(scratch, args.substr(0, args.find(' ')) + " --data '" + data.path() + "'" +
                                               args.substr(args.find(' ')));
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        return r;
    }

    test::TempDir data, scratch;
};

const std::string kProvenance =
    "query=甲\tmethod=and\tvariants=folded\ttarget=whole\trange=whole book\trows=3\thits=5\t"
    "data set=Test book / source: none\n";

TEST_F(ToolFormats, SearchAsTsvAndJson) {
    EXPECT_EQ(Tool("search --format tsv 甲").out,
              "# " + kProvenance +
                  "category\tbook\tvolume\tpage\tdoc\thits\n"
                  "経部\t易類\t巻一\t1\t0\t2\n"
                  "史部\t正史\t巻三\t1\t3\t2\n"
                  "経部\t易類\t巻一\t2\t1\t1\n");
    std::istringstream lines(Tool("search --format json --range 3 甲").out);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["provenance"],
              nlohmann::json({{"query", "甲"}, {"method", "and"}, {"variants", true}, {"target", "whole"},
                              {"range", "3: 経部\\易類\\巻一"}, {"rows", 2}, {"hits", 3},
                              {"dataset", "Test book / source: none"}}));
    EXPECT_EQ(objects[1], nlohmann::json({{"category", "経部"}, {"book", "易類"}, {"volume", "巻一"}, {"page", 1},
                                          {"doc", 0}, {"hits", 2}}));
    EXPECT_EQ(objects[2]["doc"], 1);
}

TEST_F(ToolFormats, CountsByNodeAreTheRowsGrouped) {
    const std::string rows = Tool("search --format tsv --or 甲 丁").out;
    std::map<std::string, std::pair<int, int>> byVolume, byPart;
    std::istringstream in(rows);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0 || line.rfind("category", 0) == 0) continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        ASSERT_EQ(f.size(), 6u);
        for (auto* m : {&byVolume, &byPart}) {
            auto& c = (*m)[m == &byVolume ? f[2] : f[0]];
            c.first += 1;
            c.second += std::stoi(f[5]);
        }
    }
    // Characters of each node, counted by hand from the texts above (the
    // annotation's 注 included: the target is the whole text).
    const std::map<std::string, int> characters = {{"巻一", 8}, {"巻二", 2}, {"巻三", 5}, {"経部", 10}, {"史部", 5}};
    auto text = [&](const std::map<std::string, std::pair<int, int>>& m, const std::vector<std::string>& order) {
        std::string out;
        for (const auto& k : order) {
            char rate[32];
            std::snprintf(rate, sizeof rate, "%.3f", 10000.0 * m.at(k).second / characters.at(k));
            out += k + "\t" + std::to_string(m.at(k).first) + "\t" + std::to_string(m.at(k).second) + "\t" + rate + "\n";
        }
        return out;
    };
    EXPECT_EQ(Tool("search --rate --by volume --or 甲 丁").out,
              text(byVolume, {"巻一", "巻二", "巻三"}) + "全部で 4 頁で、8 箇所でした。\n");
    EXPECT_EQ(Tool("search --rate --by part --or 甲 丁").out, text(byPart, {"経部", "史部"}) + "全部で 4 頁で、8 箇所でした。\n");
    // A range keeps the nodes under it; nodes without hits are left out.
    EXPECT_EQ(Tool("search --rate --by volume --range 2 甲").out, "巻一\t2\t3\t3750.000\n全部で 2 頁で、3 箇所でした。\n");
    EXPECT_EQ(Tool("search --rate --by book --format tsv --range 5 甲").out,
              "# query=甲\tmethod=and\tvariants=folded\ttarget=whole\trange=5: 史部\trows=1\thits=2\t"
              "data set=Test book / source: none\nnode\tpages\thits\tper10k\n正史\t1\t2\t4000.000\n");
    // The main text leaves the annotation's characters out: 甲 once in 戊甲己.
    EXPECT_EQ(Tool("search --rate --by volume --target main --range 5 甲").out, "巻三\t1\t1\t3333.333\n全部で 1 頁で、1 箇所でした。\n");
    std::istringstream json(Tool("search --rate --by part --format json 甲").out);
    std::string provenance, first;
    std::getline(json, provenance);
    std::getline(json, first);
    const nlohmann::json rate = nlohmann::json::parse(first);
    EXPECT_EQ(rate["node"], "経部");
    EXPECT_DOUBLE_EQ(rate["per10k"].get<double>(), 3000.0);  // 3 hits in 10 characters
    // Without --rate no page is read for it: pages and hits alone.
    EXPECT_EQ(Tool("search --by volume --range 2 甲").out, "巻一\t2\t3\n全部で 2 頁で、3 箇所でした。\n");
}

TEST_F(ToolFormats, KwicLinesSortingWidthAndLimit) {
    // Reading order: pages by page number, hits in each page in order.
    EXPECT_EQ(Tool("kwic --width 2 甲").out,
              "易類\t巻一\t1\t　　【甲】乙丙\n"
              "易類\t巻一\t1\t乙丙【甲】丁\n"
              "正史\t巻三\t1\t　戊【甲】己\n"
              "正史\t巻三\t1\t　　【甲】注\n"
              "易類\t巻一\t2\t　乙【甲】丙\n");
    EXPECT_EQ(Tool("kwic --width 2 --format tsv --sort right --limit 2 甲").out,
              "# " + kProvenance + "book\tvolume\tpage\tdoc\tleft\thit\tright\n"
              "易類\t巻一\t1\t0\t乙丙\t甲\t丁\n"  // 甲丁 < 甲丙 < 甲乙丙 < 甲己 < 甲注
              "易類\t巻一\t2\t1\t乙\t甲\t丙\n");
    const std::string left = Tool("kwic --width 1 --format tsv --sort left 甲").out;
    EXPECT_NE(left.find("\t\t甲\t乙\n"), std::string::npos);
    // By the text before the hit, read backwards: (none), 乙, 丙, 戊.
    std::vector<std::string> lefts;
    std::istringstream in(left);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# ", 0) != 0 && line.rfind("book", 0) != 0) lefts.push_back(line.substr(0, line.rfind("\t甲")));
    ASSERT_EQ(lefts.size(), 5u);
    for (std::size_t i = 1; i < lefts.size(); ++i)
        EXPECT_LE(lefts[i - 1].substr(lefts[i - 1].rfind('\t')), lefts[i].substr(lefts[i].rfind('\t')));
    // The notes target finds only the annotation's hit.
    EXPECT_EQ(Tool("kwic --target notes --format json 甲").out.find("\"annotation\":true") != std::string::npos,
              true);
    EXPECT_EQ(Tool("kwic --target main 注").out, "");
}

TEST_F(ToolFormats, KwicRefusals) {
    const ToolRun bad = RunTool(scratch, "kwic --data '" + data.path() + "' 'a'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    const ToolRun width = RunTool(scratch, "kwic --data '" + data.path() + "' --width -1 甲");
    EXPECT_EQ(width.status, 2);
}

}  // namespace
}  // namespace koten
