// Page composition: the skeleton, the cell chosen by page parity, the page
// targets, distinct keywords in order and the anchor numbering across them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// A and B serve as keywords, while X is text that no query names.
const std::string A = "天", B = "地", X = "玄";
// The letters of this markup matter too: the case with b as its second keyword counts the b's in
// it, so a change here changes that case's expected page and number of anchors.
const std::string MS = "<b style='color:red;background:#D9D9D9;'>";
const std::string ME = "</b>";
// W and WE enclose an annotation; cell text outside them is main text. The cases for the three
// search targets rest on this split.
const std::string W = "<font size=-1 color=\"#993366\">";
const std::string WE = "</font>";

// The skeleton's four fixed pieces, written out in full.
const std::string P1 =
    "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>";
const std::string P3 =
    "</title></head><div align=\"center\"><center><BODY>\t\t<TABLE border=1 cellPadding=0 cellSpacing=1 "
    "class=wd_gray height=477 width=635 bordercolor=\"#FFCC66\">\t\t<tr>  <TD height=477 width=80 vAlign=top "
    "align=\"center\" background=\"../Back.gif\">";
const std::string P5 = "</TD>\t\t<TD height=477 width=450 vAlign=top align=\"center\">";
const std::string P7 = "</TD> \t\t</tr></table></div></div>\t\t</center></BODY></html>";

// The title goes between P1 and P3 and the two cells on either side of P5. Cells are passed
// without their TD tags, since P3 and P5 bring their own.
std::string Skeleton(const std::string& title, const std::string& first, const std::string& second) {
    return P1 + title + P3 + first + P5 + second + P7;
}
// The number is padded to four digits, so Anchor(2) carries the name 0002.
std::string Anchor(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "<a name=\"%04d\"></a>", n);
    return buf;
}
// For literal text the anchor stands in front of the coloured tag. A character matched by a
// wildcard has its anchor inside the tag, which is why the wildcard case spells that piece out
// without Mark.
std::string Mark(int n, const std::string& s) { return Anchor(n) + MS + s + ME; }

// A stored page with its own head and table attributes.
std::string Stored(const std::string& title, const std::string& first, const std::string& second) {
    // The attributes, the style block and the line end differ from the skeleton on purpose: if any
    // of them were carried over, the comparison with Skeleton would fail.
    return "<html><head><meta charset=\"utf-8\"><title lang=zh>" + title +
           "</title><style>td{}</style></head><body bgcolor=white><table border=3 width=10><tr><TD width=1>" +
           first + "</TD><TD class=c>" + second + "</TD></tr></table></body></html>\r\n";
}

// These sizes guard the literals above, so that a lost blank or tab shows up here and not as a
// puzzling mismatch in every composed page.
TEST(Skeleton, PiecesHaveTheirSizes) {
    EXPECT_EQ(P1.size(), 88u);
    EXPECT_EQ(P3.size(), 235u);
    EXPECT_EQ(P5.size(), 58u);
    EXPECT_EQ(P7.size(), 58u);
}

struct ComposeCase {
    const char* what;
    std::string stored;
    // 0 searches the first cell and 1 the second; the other cell and the title are copied without
    // marks even where they contain the keyword.
    int cell;
    std::u16string query;
    SearchTarget target;
    std::string page;
    // The expected return value, counted over all keywords. Numbering starts at 0, so the highest
    // anchor on the page is one less.
    int anchors;
};

TEST(ComposeStoredPage, ComposesIntoTheSkeleton) {
    // The keyword stands here three times: in main text, in the annotation and in main text again.
    // The whole text therefore gives 3 anchors, main text 2 and annotations 1.
    const std::string cellWithNotes = "m" + A + W + "n" + A + WE + "k" + A;
    // Numbers follow the keywords, not the position on the page. For the query 天 地 on 天地玄天, the
    // first pass gives both 天 the numbers 0 and 1, and 地 gets 2 although it stands between them.
    const std::vector<ComposeCase> cases = {
        {"even page marks the first cell only", Stored("T" + A, "x" + A + "y", "z" + A), 0, u"天", SearchTarget::kWhole,
         Skeleton("T" + A, "x" + Mark(0, A) + "y", "z" + A), 1},
        {"odd page marks the second cell only", Stored("T" + A, "x" + A + "y", "z" + A), 1, u"天", SearchTarget::kWhole,
         Skeleton("T" + A, "x" + A + "y", "z" + Mark(0, A)), 1},
        {"keyword only in the title: no hit, page still recomposed", Stored(A, "x", "y"), 0, u"天", SearchTarget::kWhole,
         Skeleton(A, "x", "y"), 0},
        {"repeated keyword is marked once", Stored("", A + X + A, ""), 0, u"天 天", SearchTarget::kWhole,
         Skeleton("", Mark(0, A) + X + Mark(1, A), ""), 2},
        {"two keywords: first keyword's anchors first", Stored("", A + B + X + A, ""), 0, u"天 地", SearchTarget::kWhole,
         Skeleton("", Mark(0, A) + Mark(2, B) + X + Mark(1, A), ""), 3},
        {"ideographic space and runs of separators", Stored("", A + B + X + A, ""), 0,
         u"\u3000 天\u3000\u3000地  ", SearchTarget::kWhole, Skeleton("", Mark(0, A) + Mark(2, B) + X + Mark(1, A), ""), 3},
        {"tab belongs to the keyword", Stored("", A + B, ""), 0, u"天\t地", SearchTarget::kWhole, Skeleton("", A + B, ""),
         0},
        {"whole text marks main text and annotations", Stored("", cellWithNotes, ""), 0, u"天", SearchTarget::kWhole,
         Skeleton("", "m" + Mark(0, A) + W + "n" + Mark(1, A) + WE + "k" + Mark(2, A), ""), 3},
        {"main text leaves annotations unmarked but wrapped", Stored("", cellWithNotes, ""), 0, u"天", SearchTarget::kMain,
         Skeleton("", "m" + Mark(0, A) + W + "n" + A + WE + "k" + Mark(1, A), ""), 2},
        {"annotations target copies main text", Stored("", cellWithNotes, ""), 0, u"天", SearchTarget::kNotes,
         Skeleton("", "m" + A + W + "n" + Mark(0, A) + WE + "k" + A, ""), 1},
        {"main text target, keyword only in an annotation", Stored("", "m" + W + A + WE, ""), 0, u"天",
         SearchTarget::kMain, Skeleton("", "m" + W + A + WE, ""), 0},
        {"annotation without end tag gets one", Stored("", "m" + W + "n" + A, ""), 0, u"天", SearchTarget::kNotes,
         Skeleton("", "m" + W + "n" + Mark(0, A) + WE, ""), 1},
        {"page without </title>: empty cells", "<title>" + A + "<TD>" + A + "</TD>", 0, u"天", SearchTarget::kWhole,
         Skeleton(A + A, "", ""), 0},
        {"surrogate pair keyword matches its four-byte form", Stored("", "x\xF0\xA0\x80\x80y", ""), 0,
         u"\U00020000", SearchTarget::kWhole, Skeleton("", "x" + Mark(0, "\xF0\xA0\x80\x80") + "y", ""), 1},
        {"wildcard keyword", Stored("", A + X + B, ""), 0, u"天?地", SearchTarget::kWhole,
         Skeleton("", Mark(0, A) + MS + Anchor(1) + X + ME + Mark(2, B), ""), 1 + 2},
        {"later keyword matches earlier markup bytes", Stored("", A, ""), 0, u"天 b", SearchTarget::kWhole,
         Skeleton("", Anchor(0) + "<" + Mark(1, "b") + " style='color:red;" + Mark(2, "b") +
                          "ackground:#D9D9D9;'>" + A + "<" + "/" + Mark(3, "b") + ">",
                  ""),
         4},
    };
    // Each keyword works on the page left by the one before. In the last case 天 gets anchor 0, and
    // then b is found in the opening tag, in the word background and in the closing tag, which
    // adds 3 and makes 4.
    for (const auto& c : cases) {
        // The old text must be gone even in the cases with 0 anchors, because a page without hits
        // is still recomposed.
        std::string out = "old";
        const int n = ComposeStoredPage(c.stored, c.cell, c.query, c.target, out);
        EXPECT_EQ(out, c.page) << c.what;
        EXPECT_EQ(n, c.anchors) << c.what;
    }
}

TEST(ComposeStoredPage, QueryWithoutKeywordLeavesTheOutputAlone) {
    // Ideographic spaces separate keywords just as blanks do, so a query of nothing else holds no
    // keyword.
    for (const std::u16string& q : {std::u16string(), std::u16string(u"   "), std::u16string(u" \u3000 ")}) {
        std::string out = "previous bytes";
        // 0 is also the result for a page without hits, where the output is replaced, so the
        // return value alone does not tell a caller whether out was written.
        EXPECT_EQ(ComposeStoredPage(Stored("t", A, A), 0, q, SearchTarget::kWhole, out), 0);
        EXPECT_EQ(out, "previous bytes");
    }
}

// A composed page takes apart into the same pieces: composing it again for a
// keyword that is not on it gives the same bytes.
TEST(ComposeStoredPage, RecomposingWithoutHitsIsStable) {
    // The title has tags inside, the first annotation lacks its end tag and the last TD tag
    // carries extra text, so the first composition has something to tidy up.
    const std::string stored = Stored("t<i>" + A + "</i>", "a" + A + W + "n" + B + "<br>" + W + "o" + WE + X,
                                      "<p>" + B + "</TD x>");
    for (SearchTarget target : {SearchTarget::kWhole, SearchTarget::kMain, SearchTarget::kNotes}) {
        for (int cell = 0; cell < 2; ++cell) {
            std::string once, twice;
            ComposeStoredPage(stored, cell, u"天 地", target, once);
            // The second pass is compared with the first result and not with the stored page,
            // since the first pass has already changed the frame and closed the annotation. 黃 is
            // nowhere on the page, so no marks are added.
            EXPECT_EQ(ComposeStoredPage(once, cell, u"黃", target, twice), 0);
            EXPECT_EQ(twice, once) << PageTargetOf(target) << cell;
        }
    }
}

// Keywords that hit the markup of earlier passes mark inside it, so each
// pass multiplies the page ("天 b a o r e n l" on 300 × 天 would pass 1 GB by
// the eighth keyword). Marking stops once the page or the bytes written are
// too large: every keyword from there on leaves the page as it is, and that
// page stays bounded.
TEST(ComposeStoredPage, StopsMarkingOncePassesHaveMultipliedThePage) {
    // 300 characters of three bytes each make a cell of 900 bytes, small enough that the growth
    // comes from the marks.
    std::string cell;
    for (int i = 0; i < 300; ++i) cell += A;
    const std::string stored = Stored("t", cell, "");
    std::u16string query = u"天";
    std::string previous, stopped;
    int previousAnchors = 0, stoppedAnchors = 0;
    ComposeStoredPage(stored, 0, query, SearchTarget::kWhole, previous);
    // Each round adds one keyword and composes the stored page afresh, so previous holds the
    // result for the same query without its last keyword.
    for (const char16_t* keyword : {u"b", u"a", u"o", u"r", u"e", u"n", u"l", u"c"}) {
        query += u' ';
        query += keyword;
        std::string page;
        const int anchors = ComposeStoredPage(stored, 0, query, SearchTarget::kWhole, page);
        // A non-empty stopped also serves as the flag that marking has ended; from then on a
        // longer query must change neither the page nor the anchor count.
        if (!stopped.empty()) {
            EXPECT_EQ(anchors, stoppedAnchors) << Utf16ToUtf8(query);
            EXPECT_EQ(page, stopped) << Utf16ToUtf8(query);
        } else if (page == previous) {
            // Each of these letters is in the marks: only a stop leaves the page alone.
            stopped = page;
            stoppedAnchors = anchors;
        } else {
            // Until the stop, each added letter must find new hits, so the count has to rise with
            // every round.
            EXPECT_GT(anchors, previousAnchors) << Utf16ToUtf8(query);
        }
        previous = page;
        previousAnchors = anchors;
    }
    // Without this check the test would also pass if the limit were never reached, and the size
    // below would be that of an empty string.
    ASSERT_FALSE(stopped.empty()) << "marking never stopped";
    // The bound is 64 MiB, or 67,108,864 bytes.
    EXPECT_LT(stopped.size(), std::size_t(64) << 20);
}

struct Utf8Case {
    std::u16string keyword;
    std::string bytes;
};

// Some byte strings are split before the letter a, because a hex escape takes in every hex digit
// that follows and would swallow it.
TEST(KeywordToUtf8, EncodesPairsAndUnpairedSurrogates) {
    // A high surrogate followed by a low one is joined: D800 DC01 is U+10001, four bytes. One
    // without its partner becomes three bytes of its own, except a high surrogate at the very end,
    // which is dropped; of two highs only the first is left.
    const std::vector<Utf8Case> cases = {
        {u"天", "\xE5\xA4\xA9"},
        {u"a\U00020000", "a\xF0\xA0\x80\x80"},
        {std::u16string(u"a") + char16_t(0xD800), "a"},                                // last high dropped
        {std::u16string(1, char16_t(0xD800)) + u"a", "\xED\xA0\x80" "a"},              // unpaired high
        {std::u16string(1, char16_t(0xDC00)) + u"a", "\xED\xB0\x80" "a"},              // unpaired low
        {std::u16string(u"a") + char16_t(0xDC00), "a\xED\xB0\x80"},                    // last low kept
        {std::u16string{char16_t(0xD800), char16_t(0xD801)}, "\xED\xA0\x80"},          // two highs
        {std::u16string{char16_t(0xDC00), char16_t(0xD800), char16_t(0xDC01)}, "\xED\xB0\x80\xF0\x90\x80\x81"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeywordToUtf8(c.keyword), c.bytes);
}

TEST(CellChoiceOfPage, EvenFirstOddSecond) {
    EXPECT_EQ(CellChoiceOfPage(0), 0);
    EXPECT_EQ(CellChoiceOfPage(2), 0);
    EXPECT_EQ(CellChoiceOfPage(7), 1);
    // In C++ -3 % 2 is -1, so a choice that compared the remainder with 1 would take the wrong
    // cell for negative odd pages.
    EXPECT_EQ(CellChoiceOfPage(-3), 1);
    EXPECT_EQ(CellChoiceOfPage(-4), 0);
}

// Through the corpus store: the document is read, unscrambled and its page
// number taken from its name.
TEST(ComposePage, ReadsTheDocumentAndChoosesTheCellByItsPageNumber) {
    test::TempDir dir;
    test::TinyDataSet ds;
    ds.docs.push_back({test::PageName("v1", 12), Stored("t", A, A), {}});
    ds.docs.push_back({test::PageName("v1", 13), Stored("t", A, A), {}});
    // A page number is read only after a backslash, so this name counts as page 0 and the first
    // cell is marked.
    ds.docs.push_back({"noslash.htm", Stored("t", A, A), {}});
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;

    CFileList files;
    std::string out = "untouched";
    // Before Open there is no record to read; the call returns 0 and must leave out as it was.
    EXPECT_EQ(files.ComposePage(0, out, u"天", SearchTarget::kWhole), 0) << "closed store";
    EXPECT_EQ(out, "untouched");

    ASSERT_TRUE(files.Open(dir.path(), "Index"));
    EXPECT_EQ(files.ComposePage(0, out, u"天", SearchTarget::kWhole), 1);
    EXPECT_EQ(out, Skeleton("t", Mark(0, A), A));
    EXPECT_EQ(files.ComposePage(1, out, u"天", SearchTarget::kWhole), 1);
    EXPECT_EQ(out, Skeleton("t", A, Mark(0, A)));
    EXPECT_EQ(files.ComposePage(2, out, u"天", SearchTarget::kWhole), 1) << "no backslash: page 0";
    EXPECT_EQ(out, Skeleton("t", Mark(0, A), A));

    // out is set anew because the calls above have filled it; otherwise the next checks could not
    // tell an untouched string from a composed one.
    out = "untouched";
    // The data set has the documents 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(files.ComposePage(3, out, u"天", SearchTarget::kWhole), 0) << "beyond the record table";
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(files.ComposePage(0, out, u"  ", SearchTarget::kWhole), 0);
    EXPECT_EQ(out, "untouched");
}

}  // namespace
}  // namespace koten
