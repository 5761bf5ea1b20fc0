// Page markup model: cutting a stored page into title and cells, and a cell
// into main-text and annotation runs, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/corpus/markup.h"

namespace koten {
namespace {

// One stored page and the texts of the three nodes it must give: title, first cell, second cell.
struct CellsCase {
    const char* what;
    std::string page;
    std::string title, first, second;
};

TEST(ParseCells, CutsTitleAndTwoCellsByTheRegionRules) {
    // The rules work like a position that moves on with the tags. Cells open only after a
    // </title>, and a later </title> moves back to the place before the first cell: in
    // <TD>a</title>x<TD>b</TD> the x is dropped and b joins a, so the first cell is "ab" and the
    // next one becomes the second. Title and cell tags are matched by case, so <TITLE> and <td>
    // have no effect on the position.
    const std::vector<CellsCase> cases = {
        {"ordinary page, delimiting tags dropped, inner tags kept with attributes",
         "<html><head><meta charset=x><title>T1</title></head><body><table border=3><tr>"
         "<TD class=x>a<br>b<font color=red>c</font></TD><TD>d</TD></tr></table></body></html>",
         "T1", "a<br>b<font color=red>c</font>", "d"},
        {"title tag with attributes", "<title lang=zh>t</title><TD>a</TD><TD>b</TD>", "t", "a", "b"},
        {"no </title>: the title runs to the end, cells stay empty",
         "<title>T<TD>x</TD><br><TD>y</TD>", "Tx<br>y", "", ""},
        {"upper-case title tag is no title start", "<TITLE>T</TITLE><TD>a</TD><TD>b</TD>", "", "", ""},
        {"upper-case title, cells after a later </title>",
         "<TITLE>T</TITLE></title><TD>a</TD><TD>b</TD>", "", "a", "b"},
        {"lower-case td is text inside a cell",
         "<title>t</title><TD>a<td>b</td></TD><TD>c</TD>", "t", "a<td>b</td>", "c"},
        {"a third cell is dropped", "<title>t</title><TD>a</TD><TD>b</TD><TD>c</TD>", "t", "a", "b"},
        {"</title> inside a cell goes back before the first cell",
         "<title>t</title><TD>a</title>x<TD>b</TD><TD>c</TD>", "t", "ab", "c"},
        {"a title tag outside region 0 is ordinary markup",
         "<title>t<title x>u</title><TD><title>a</TD><TD>b</TD>", "t<title x>u", "<title>a", "b"},
        {"a tag open at the end is dropped", "<title>t</title><TD>a</TD><TD>b<br", "t", "a", "b"},
        {"cell tags are matched by their beginning",
         "<title></title><TDX>a</TD x><TD>b</TD >", "", "a", "b"},
        {"a < inside a tag is a tag byte", "<title>t</title><TD>a<x<y>b</TD><TD></TD>", "t", "a<x<y>b", ""},
        {"text outside title and cells is dropped, > in text kept",
         "pre<title>t></title>mid<TD>a</TD>between<TD>b</TD>post", "t>", "a", "b"},
        {"empty page", "", "", "", ""},
    };
    for (const auto& c : cases) {
        std::vector<HTMLNode> nodes;
        // A node put in beforehand shows that ParseCells appends to the list and does not clear
        // it.
        nodes.push_back(HTMLNode{"kept"});
        ParseCells(c.page, nodes);
        // Exactly three nodes are added for any page, even the empty one, so callers can rely on
        // the positions: 1 kept node plus 3 makes 4.
        ASSERT_EQ(nodes.size(), 4u) << c.what;
        EXPECT_EQ(nodes[0].m_strText, "kept") << c.what;
        EXPECT_EQ(nodes[1].m_strText, c.title) << c.what;
        EXPECT_EQ(nodes[2].m_strText, c.first) << c.what;
        EXPECT_EQ(nodes[3].m_strText, c.second) << c.what;
    }
}

// The start tag is compared as a whole, byte for byte. Swapped attributes or one extra space
// before the > make it an ordinary tag that stays in the text.
const std::string W = "<font size=-1 color=\"#993366\">";

// The number in each pair is the expected m_nKind of the run: 0 for main text, 1 for an
// annotation.
struct SplitCase {
    const char* what;
    std::string cell;
    std::vector<std::pair<int, std::string>> runs;
};

TEST(SplitAnnotations, CutsMainTextAndAnnotationRuns) {
    // A main-text run always comes first, even if it is empty. Annotations do not nest: a second
    // start tag closes the current run and opens another, and a single </font> then leads back to
    // main text, which is why z is main text after the runs "n<br>" and "m". The tags that delimit
    // an annotation belong to no run; a </font> outside one is kept as text.
    const std::vector<SplitCase> cases = {
        {"no annotation: one main-text run", "ab<br>c", {{0, "ab<br>c"}}},
        {"empty cell", "", {{0, ""}}},
        {"starts with an annotation", W + "n1</font>m", {{0, ""}, {1, "n1"}, {0, "m"}}},
        {"second start inside an annotation begins another",
         "a" + W + "n<br>" + W + "m</font>z", {{0, "a"}, {1, "n<br>"}, {1, "m"}, {0, "z"}}},
        {"annotation without end runs to the end", "a" + W + "n", {{0, "a"}, {1, "n"}}},
        {"other attributes: no annotation",
         "a<font color=\"#993366\" size=-1>x</font>", {{0, "a<font color=\"#993366\" size=-1>x</font>"}}},
        {"extra space in the start tag: no annotation",
         "<font size=-1 color=\"#993366\" >x", {{0, "<font size=-1 color=\"#993366\" >x"}}},
        {"end tag outside an annotation is text", "a</font>b", {{0, "a</font>b"}}},
        {"end tag with a space does not close", "a" + W + "x</font >y", {{0, "a"}, {1, "x</font >y"}}},
        {"tag open at the end is dropped", "a" + W + "b<br", {{0, "a"}, {1, "b"}}},
    };
    for (const auto& c : cases) {
        std::vector<FilterItem> items;
        SplitAnnotations(HTMLNode{c.cell}, items);
        // Stops the test before the loop could index c.runs beyond its end.
        ASSERT_EQ(items.size(), c.runs.size()) << c.what;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].m_nKind, c.runs[i].first) << c.what << " run " << i;
            EXPECT_EQ(items[i].m_strText, c.runs[i].second) << c.what << " run " << i;
        }
    }
}

TEST(SplitAnnotations, AppendsToTheCallersList) {
    std::vector<FilterItem> items(1);
    items[0].m_strText = "earlier";
    // The annotation has no end tag, so the cell gives just two runs, "x" and "y", behind the item
    // that was already there.
    SplitAnnotations(HTMLNode{"x" + W + "y"}, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_strText, "earlier");
    EXPECT_EQ(items[1].m_strText, "x");
    EXPECT_EQ(items[2].m_strText, "y");
}

}  // namespace
}  // namespace koten
