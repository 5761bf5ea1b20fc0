// koten-tool page, run as a separate process over a small data set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "tools/run_tool.h"

namespace koten {
namespace {

using test::RunTool;
using test::ToolRun;

// 說 and 说 are the two forms that SetUp puts in one variant group. These strings serve both the
// stored pages and the expected output, so the two sides cannot drift apart.
const std::string A = "說", B = "说", N = "注";
const std::string MS = "<b style='color:red;background:#D9D9D9;'>";
const std::string W = "<font size=-1 color=\"#993366\">";

// Numbers are padded to four digits, so 0 becomes 0000. The buffer has room for any int: the fixed
// text takes 15 characters and the number at most 11.
std::string Mark(int n, const std::string& s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "<a name=\"%04d\"></a>", n);
    return buf + MS + s + "</b>";
}

// The tests compare whole pages for equality, so the tabs and the odd spacing in this frame count
// as much as the cell text.
std::string Skeleton(const std::string& title, const std::string& first, const std::string& second) {
    return "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>" + title +
           "</title></head><div align=\"center\"><center><BODY>\t\t<TABLE border=1 cellPadding=0 cellSpacing=1 "
           "class=wd_gray height=477 width=635 bordercolor=\"#FFCC66\">\t\t<tr>  <TD height=477 width=80 "
           "vAlign=top align=\"center\" background=\"../Back.gif\">" +
           first + "</TD>\t\t<TD height=477 width=450 vAlign=top align=\"center\">" + second +
           "</TD> \t\t</tr></table></div></div>\t\t</center></BODY></html>";
}

// Document 0 is page 2 (first cell marked), document 1 page 3 (second cell).
class PageTool : public ::testing::Test {
protected:
    void SetUp() override {
        test::TinyDataSet ds;
        // 說 stands in both cells of this page, so a mark in the second cell would show up as a
        // difference.
        ds.docs.push_back({test::PageName("v1", 2), "<title>t</title><TD>" + A + "x</TD><TD>" + A + "</TD>", {}});
        // The second cell has 说 in the main text, 說 inside the note and 說 after it, which lets the
        // target option and the variant folding be told apart by the marks.
        ds.docs.push_back({test::PageName("v1", 3),
                           "<title>t</title><TD>" + A + "</TD><TD>" + B + "y" + W + N + A + "</font>" + A + "</TD>",
                           {}});
        ds.groups = {{0x8AAA, 0x8BF4}};
        std::string error;
        ASSERT_TRUE(test::WriteTinyDataSet(data.path(), ds, &error)) << error;
    }
    std::string Data() const { return "--data '" + data.path() + "'"; }

    test::TempDir data, scratch;
};

TEST_F(PageTool, WritesTheResultPageBytes) {
    struct Case {
        const char* args;
        std::string out;
    };
    // Anchors are numbered form by form, and in page order within a form. In the first case 說
    // takes 0 in the note and 1 after it, then 说 takes 2 although it stands first on the page.
    // With 注 说 the terms' order in the query decides, so 注 takes 0.
    const Case cases[] = {
        {"--doc 1 說", Skeleton("t", A, Mark(2, B) + "y" + W + N + Mark(0, A) + "</font>" + Mark(1, A))},
        {"--doc 1 --no-variants 說", Skeleton("t", A, B + "y" + W + N + Mark(0, A) + "</font>" + Mark(1, A))},
        // The group's order, not the query's, decides: 說 comes first.
        {"--doc 1 --target main 说", Skeleton("t", A, Mark(1, B) + "y" + W + N + A + "</font>" + Mark(0, A))},
        {"--doc 1 --target notes --no-variants 說", Skeleton("t", A, B + "y" + W + N + Mark(0, A) + "</font>" + A)},
        {"--doc 1 --target whole --no-variants 注 说", Skeleton("t", A, Mark(1, B) + "y" + W + Mark(0, N) + A + "</font>" + A)},
        {"--doc 0 說", Skeleton("t", Mark(0, A) + "x", A)},
        {"--doc 0 '說　x'", Skeleton("t", Mark(0, A) + Mark(1, "x"), A)},
        {"--doc 0 無", Skeleton("t", A + "x", A)},
    };
    // A query without hits, such as 無, is no error: the page comes out unmarked with status 0.
    for (const Case& c : cases) {
        const ToolRun r = RunTool(scratch, "page " + Data() + " " + c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, "") << c.args;
    }
}

TEST_F(PageTool, CountPrintsTheNumberOfAnchors) {
    // The counts agree with the marks above: three with both forms, two for 說 alone. The cell that
    // is not marked adds nothing.
    EXPECT_EQ(RunTool(scratch, "page " + Data() + " --doc 1 --count 說").out, "3\n");
    EXPECT_EQ(RunTool(scratch, "page " + Data() + " --doc 1 --count --no-variants 說").out, "2\n");
    // The pattern meets 說x and yields a single anchor. The quotes keep the shell from treating the
    // question mark as a file pattern.
    EXPECT_EQ(RunTool(scratch, "page " + Data() + " --doc 0 --count '說?'").out, "1\n");
    EXPECT_EQ(RunTool(scratch, "page " + Data() + " --doc 0 --count 無").out, "0\n");
}

TEST_F(PageTool, RefusesADocumentOutsideTheDataSet) {
    // 2 is the first number past the end, and 4294967296 is 2 to the 32nd, which would turn into
    // document 0 if it were cut to 32 bits.
    for (const char* doc : {"2", "-1", "4294967296"}) {
        const ToolRun r = RunTool(scratch, "page " + Data() + " --doc " + doc + " 說");
        EXPECT_EQ(r.status, 1) << doc;
        EXPECT_EQ(r.out, "") << doc;
        EXPECT_NE(r.err.find("documents are 0 to 1"), std::string::npos) << doc << ": " << r.err;
    }
}

// The directory exists but is empty. Comparing all of stderr requires exactly one message, about
// the one file it names.
TEST(PageToolData, UnreadableDataSetSaysSo) {
    test::TempDir empty, scratch;
    const ToolRun r = RunTool(scratch, "page --data '" + empty.path() + "' --doc 0 說");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "データを開けませんでした。ファイル " + empty.File("Index-idx.h") + " がありません。\n");
}

}  // namespace
}  // namespace koten
