// koten-tool contents and show, run as a separate process over small data
// sets written into a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/contents/node_item.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// Two parts; the second book holds volumes on pages 1-3 and 1-2 (pages
// restart per volume, as in the book). Document text names its own page.
test::TinyDataSet Book() {
    test::TinyDataSet ds;
    ds.headerWord = 42;
    const int pages[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i) {
        const std::string folder = i < 3 ? "a\\v1" : "a\\v2";
        ds.docs.push_back({test::PageName(folder, pages[i]), "<html>doc" + std::to_string(i) + "</html>\r\n", {}});
    }
    ds.records = {test::MakeRecord(u"経部", 1, 1, 5, 1), test::MakeRecord(u"易類", 2, 1, 5, 1),
                  test::MakeRecord(u"巻一", 3, 1, 3, 1), test::MakeRecord(u"巻二", 3, 4, 2, 1),
                  test::MakeRecord(u"史部", 1, 6, 0, 1)};
    return ds;
}

TEST(ToolContents, PrintsTheListingWithTabIndents) {
    test::TempDir data, scratch;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    const ToolRun r = RunTool(scratch, "contents --data '" + data.path() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "name=経部\tdocID=1\tdocNo=5\tcurFileName=1\n"
              "\tname=易類\tdocID=1\tdocNo=5\tcurFileName=1\n"
              "\t\tname=巻一\tdocID=1\tdocNo=3\tcurFileName=1\n"
              "\t\tname=巻二\tdocID=4\tdocNo=2\tcurFileName=1\n"
              "name=史部\tdocID=6\tdocNo=0\tcurFileName=1\n");
    EXPECT_EQ(r.err, "");
}

TEST(ToolContents, DamagedRecordsWarnButStillList) {
    test::TempDir data, scratch;
    std::string bytes(kNodeItemSize * 2 + 5, '\0');
    EncodeNodeItem(test::MakeRecord(u"甲", 1, 1, 1, 1), reinterpret_cast<unsigned char*>(&bytes[0]));
    EncodeNodeItem(test::MakeRecord(u"乙", 25, 1, 1, 1), reinterpret_cast<unsigned char*>(&bytes[kNodeItemSize]));
    data.Write("vesk.dir", bytes);
    const ToolRun r = RunTool(scratch, "contents --data '" + data.path() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out), 2);
    EXPECT_EQ(Lines(r.err), 2) << r.err;  // the level and the trailing piece
    EXPECT_NE(r.err.find("warning"), std::string::npos);
}

TEST(ToolContents, MissingFileIsOneLineAndNoOutput) {
    test::TempDir data, scratch;
    const ToolRun r = RunTool(scratch, "contents --data '" + data.path() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err), 1);
    EXPECT_NE(r.err.find("vesk.dir"), std::string::npos);
}

TEST(ToolShow, WritesTheStoredBytesOfTheAskedPage) {
    test::TempDir data, scratch;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    const std::string d = " --data '" + data.path() + "'";
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"--record 3", "<html>doc0</html>\r\n"},            // first page of volume 1
        {"--record 3 --page 3", "<html>doc2</html>\r\n"},   // last page of volume 1
        {"--record 4", "<html>doc3</html>\r\n"},            // volume 2 starts at its own page 1
        {"--record 4 --page 2", "<html>doc4</html>\r\n"},   // searched from the volume's first document
        {"--record 1", "<html>doc0</html>\r\n"},            // a part shows its first page too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = RunTool(scratch, "show" + d + " " + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.err, "");
    }
}

TEST(ToolShow, ErrorsAreOneLineWithNothingOnStdout) {
    test::TempDir data, scratch, empty;
    std::string error;
    test::TinyDataSet ds = Book();
    ds.records.push_back(test::MakeRecord(u"巻三", 3, 6, 2, 7));  // pages 7-8 that no document has
    ASSERT_TRUE(test::WriteTinyDataSet(data.path(), ds, &error)) << error;
    const std::string d = " --data '" + data.path() + "'";
    const std::string cases[] = {
        "show" + d + " --record 3 --page 4",   // beyond the volume's pages
        "show" + d + " --record 3 --page 0",
        "show" + d + " --record 6",            // record whose first page is missing
        "show" + d + " --record 0",            // slot 0 is never a record
        "show" + d + " --record 7",            // beyond the last record
        "show --data '" + empty.path() + "' --record 1",  // no data set at all
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args);
        const ToolRun r = RunTool(scratch, args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
}

TEST(ToolShow, MissingCorpusReportsTheOpenFailure) {
    test::TempDir data, scratch;
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(data.path(), Book(), &error)) << error;
    ASSERT_EQ(std::remove(data.File("Index-fl.cnt").c_str()), 0);
    const ToolRun r = RunTool(scratch, "show --data '" + data.path() + "' --record 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("データを開けませんでした。ファイル " + data.File("Index-fl.cnt") + " がありません。"),
              std::string::npos)
        << r.err;
}

TEST(ToolShow, RecordIsRequired) {
    test::TempDir scratch;
    const ToolRun r = RunTool(scratch, "show --data /nonexistent");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace koten
