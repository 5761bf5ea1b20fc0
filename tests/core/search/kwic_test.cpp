// Keyword in context against the result page it is taken from: every anchor
// of the page in exactly one hit, each hit where the cell's text has it, its
// context the text around it within paragraph and run.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/markup.h"
#include "core/corpus/composed_pass.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/search/result_page.h"
#include "core/search/variants.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

// Cells are built with this pair around a run to make it an annotation; kwic contexts must not
// cross its edges.
const std::string W = "<font size=-1 color=\"#993366\">";
const std::string WE = "</font>";

// Both cells are filled by the caller, so a test can put its text in the cell it searches and
// leave the other empty, or give both the same text.
std::string Stored(const std::string& first, const std::string& second) {
    return "<html><head><title>t</title></head><body><table><tr><TD>" + first + "</TD><TD>" + second +
           "</TD></tr></table></body></html>";
}

// The marked cell's text without tags, as code points, and the anchor
// numbers the page holds.
std::u32string PlainText(const std::string& cell) {
    // Offsets into this string are what a hit's position counts: one per code point, with tags
    // taking no room. The anchors and marks put into a page therefore don't shift the positions.
    std::u32string out;
    const std::u16string u = Utf8ToUtf16(cell);
    bool inTag = false;
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        // A surrogate pair becomes one code point, and the inner ++i steps over its second half.
        // For U+20000, stored as D840 DC00, this gives 0x10000 + (0x40 << 10) + 0 = 0x20000. A
        // high surrogate at the very end is kept as it is.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size()) c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
        // The order of these three steps drops both brackets: '<' sets the flag before the push,
        // '>' clears it only after.
        if (c == U'<') inTag = true;
        if (!inTag) out.push_back(c);
        if (c == U'>') inTag = false;
    }
    return out;
}

// The strings of a hit go through the same conversion as the cell, so their sizes are in code
// points and compare directly with the width and the position.
std::u32string U32(const std::string& utf8) { return PlainText(utf8); }

// The whole page is scanned, not one cell, so an anchor set in the wrong cell turns up here and
// has no hit to match it.
std::set<int> AnchorsOf(const std::string& page) {
    std::set<int> found;
    for (std::size_t at = page.find("<a name=\""); at != std::string::npos; at = page.find("<a name=\"", at + 1))
        found.insert(std::stoi(page.substr(at + 9)));
    return found;
}

std::string CellText(const std::string& page, int cell) {
    std::vector<HTMLNode> nodes;
    ParseCells(page, nodes);
    // ParseCells puts one node ahead of the two table cells, hence 1 and 2 for cells 0 and 1.
    return nodes[cell == 0 ? 1 : 2].m_strText;
}

// Checks every property against the composed page; returns the hits.
std::vector<KwicHit> CheckAgainstPage(const std::string& page, int cell, const std::vector<ComposedPass>& passes,
                                      int anchors, int width) {
    const std::vector<KwicHit> hits = HitsInContext(page, cell, passes, width);
    const std::set<int> onPage = AnchorsOf(page);
    // A set holds a repeated number once, so two anchors with the same number make it smaller than
    // the count composition returned.
    EXPECT_EQ(static_cast<int>(onPage.size()), anchors);
    // Repeats are kept here on purpose. If the page has anchors 0 and 1 and the hits cover 0, 1,
    // 1, the set comparison at the end still holds, but the sizes are 3 and 2.
    std::multiset<int> inHits;
    const std::u32string plain = PlainText(CellText(page, cell));
    for (const KwicHit& h : hits) {
        EXPECT_GE(h.anchors, 1);
        for (int a = h.firstAnchor; a < h.firstAnchor + h.anchors; ++a) inHits.insert(a);
        const std::u32string hit = U32(h.hit), left = U32(h.left), right = U32(h.right);
        EXPECT_LE(static_cast<int>(left.size()), width);
        EXPECT_LE(static_cast<int>(right.size()), width);
        const auto pos = static_cast<std::size_t>(h.position);
        EXPECT_EQ(plain.substr(pos, hit.size()), hit);
        EXPECT_GE(pos, left.size());
        // EXPECT_GE doesn't stop the test, and without this guard the unsigned subtraction would
        // wrap and substr would throw.
        if (pos >= left.size()) {
            EXPECT_EQ(plain.substr(pos - left.size(), left.size()), left);
        }
        EXPECT_EQ(plain.substr(pos + hit.size(), right.size()), right);
    }
    EXPECT_EQ(std::set<int>(inHits.begin(), inHits.end()), onPage);
    EXPECT_EQ(inHits.size(), onPage.size()) << "an anchor in two hits";
    return hits;
}

TEST(Kwic, HitsAgreeWithTheAnchorsOfRandomPages) {
    // The fixed seed repeats the same sequence of random numbers, so a failing round can be run
    // again.
    std::mt19937 rng(20261216);
    const std::vector<std::uint32_t> han = {0x5929, 0x5730, 0x7384, 0x9EC3, 0x9EC4, 0x20000};
    CVariantTable table;
    // The second row pairs a character of one UTF-16 unit with one of two, so a folded match can
    // differ in length from the query's character.
    table.LoadFromBytes("9EC3,9EC4\n5929,20000\n");
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (int i = 0, n = 5 + pick(40); i < n; ++i) {
            const int r = pick(12);
            // Eight draws in twelve give a character from the small set, which makes matches
            // frequent; the rest break the text up with paragraphs, line breaks, annotations and
            // punctuation.
            if (r < 8) AppendUtf8(text, han[static_cast<std::size_t>(pick(static_cast<int>(han.size())))]);
            else if (r == 8) text += "<p>";
            else if (r == 9) text += "<br>";
            else if (r == 10) text += W + "天玄" + WE;
            else text += "，";
        }
        std::u16string query;
        // Queries have one to five pieces, and wildcards and spaces may fall anywhere, also at the
        // ends or side by side.
        for (int i = 0, n = 1 + pick(5); i < n; ++i) {
            const int r = pick(10);
            if (r < 6) AppendUtf16(query, han[static_cast<std::size_t>(pick(static_cast<int>(han.size())))]);
            else if (r == 6) query += u'*';
            else if (r == 7) query += u'?';
            else query += u' ';
        }
        const int cell = pick(2);
        const SearchTarget target = SearchTargetOfPageTarget(pick(3));
        const bool fold = pick(2) == 1;
        std::string page;
        std::vector<ComposedPass> passes;
        // The text stands in both cells, though only one is searched; marks in the other would
        // leave anchors that belong to no hit.
        const std::string stored = Stored(text, text);
        const int anchors = fold ? ComposeFoldedPage(stored, cell, query, table, target, page, &passes)
                                 : ComposeStoredPage(stored, cell, query, target, page, &passes);
        // With no anchors there are no hits to check, so the round is passed over.
        if (anchors == 0) continue;
        SCOPED_TRACE(Utf16ToUtf8(query) + " on " + text);
        CheckAgainstPage(page, cell, passes, anchors, 1 + pick(6));
    }
}

// Composition records into the list it is given and nowhere else; a list
// used again describes the page composed last.
TEST(ComposedPasses, EachCompositionFillsTheListItIsGiven) {
    using Pass = std::tuple<std::string, std::int32_t, std::int32_t>;
    // Passes are compared as plain tuples of keyword, first anchor and end anchor, the end being
    // one past the last.
    const auto of = [](const std::vector<ComposedPass>& passes) {
        std::vector<Pass> out;
        for (const ComposedPass& p : passes) out.emplace_back(p.keyword, p.firstAnchor, p.endAnchor);
        return out;
    };
    std::string page;
    std::vector<ComposedPass> a, b;
    ComposeStoredPage(Stored("天地", ""), 0, u"天", SearchTarget::kWhole, page, &a);
    // 地 takes anchor 0, 黃 is not in the text, and the two 天 take 1 and 2, which gives the ranges 0
    // to 1 and 1 to 3.
    ComposeStoredPage(Stored("地天天", ""), 0, u"地 黃 天", SearchTarget::kWhole, page, &b);
    // This runs before either list is checked, so a record that strayed into one of them would
    // show below.
    ComposeStoredPage(Stored("天", ""), 0, u"天", SearchTarget::kWhole, page);  // records nothing anywhere
    EXPECT_EQ(of(a), (std::vector<Pass>{{"天", 0, 1}}));
    EXPECT_EQ(of(b), (std::vector<Pass>{{"地", 0, 1}, {"天", 1, 3}})) << "a pass that marks nothing is not recorded";
    ComposeStoredPage(Stored("地", ""), 0, u"地", SearchTarget::kWhole, page, &b);
    EXPECT_EQ(of(b), (std::vector<Pass>{{"地", 0, 1}})) << "the page composed last";
}

// Each case goes through the general checks first and then against exact strings. An opening
// heading tag ends the context but a closing one doesn't, so 丙 after the heading is still right
// context. In the last case 地 comes first though the query names 天 first: hits follow the text,
// not the query.
TEST(Kwic, HitsAndContexts) {
    struct Case {
        const char* what;
        std::string cell;
        std::u16string query;
        int width;
        std::vector<std::vector<std::string>> hits;  // left, hit, right
    } cases[] = {
        {"context stops at paragraphs", "<p>甲乙丙天丁<p>戊", u"天", 10, {{"甲乙丙", "天", "丁"}}},
        {"context stops at headings", "甲<h4>乙天</h4>丙", u"天", 10, {{"乙", "天", "丙"}}},
        {"other tags are left out", "甲<br>乙天丙<br>丁", u"天", 10, {{"甲乙", "天", "丙丁"}}},
        {"context stays in its annotation", "天地" + W + "玄天黃" + WE + "宇", u"天", 10,
         {{"", "天", "地"}, {"玄", "天", "黃"}}},
        {"width counts characters, Extension B as one", "\xF0\xA0\x80\x80\xF0\xA0\x80\x81天甲乙", u"天", 2,
         {{"\xF0\xA0\x80\x80\xF0\xA0\x80\x81", "天", "甲乙"}}},
        {"a star hit runs from its first piece to its last", "甲天乙丙地丁", u"天*地", 1, {{"甲", "天乙丙地", "丁"}}},
        {"a gap hit holds its gap", "天甲地", u"天?地", 3, {{"", "天甲地", ""}}},
        {"two keywords in reading order", "地天", u"天 地", 0, {{"", "地", ""}, {"", "天", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string page;
        std::vector<ComposedPass> passes;
        const int anchors = ComposeStoredPage(Stored(c.cell, ""), 0, c.query, SearchTarget::kWhole, page, &passes);
        const std::vector<KwicHit> hits = CheckAgainstPage(page, 0, passes, anchors, c.width);
        // The loop indexes the expected hits by the same i, so a different count has to end the
        // test here.
        ASSERT_EQ(hits.size(), c.hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].left, c.hits[i][0]);
            EXPECT_EQ(hits[i].hit, c.hits[i][1]);
            EXPECT_EQ(hits[i].right, c.hits[i][2]);
        }
    }
}

TEST(Kwic, FromTheIndexWithFoldingAndTargets) {
    test::TempDir dir;
    test::TinyDataSet ds;
    const std::string text = "天地" + W + "黄天" + WE + "玄黃";
    // The page number decides which cell is searched: page 2 has the text in its first cell, page
    // 3 in its second, and both must give the same results.
    ds.docs.push_back({test::PageName("v", 2), Stored(text, ""), {}});
    ds.docs.push_back({test::PageName("v", 3), Stored("", text), {}});
    ds.groups = {{0x9EC3, 0x9EC4}};
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    CIndex index;
    ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));
    for (std::uint32_t doc : {0u, 1u}) {
        std::int32_t anchors = 0;
        const auto all = KeywordsInContext(index, doc, u"黃", SearchTarget::kWhole, true, 5, &anchors);
        // Folding finds both forms, 黄 inside the annotation and 黃 at the end of the main text.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(anchors, 2);
        EXPECT_TRUE(all[0].annotation);
        // The hit reports the form found on the page, not the one in the query.
        EXPECT_EQ(all[0].keyword, "黄");
        // The width allows five characters, but the annotation ends after 天.
        EXPECT_EQ(all[0].right, "天");
        EXPECT_FALSE(all[1].annotation);
        EXPECT_EQ(all[1].left, "玄");  // the annotation before it ends the context
        // The index opened for the whole text also serves the main text, where only the last 黃
        // lies outside the annotation.
        const auto main = KeywordsInContext(index, doc, u"黃", SearchTarget::kMain, true, 5);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_FALSE(main[0].annotation);
        // Without folding 黄 no longer matches, which leaves one hit even in the whole text.
        EXPECT_EQ(KeywordsInContext(index, doc, u"黃", SearchTarget::kWhole, false, 5).size(), 1u);
    }
    // The data set holds only documents 0 and 1; a number past them gives an empty list.
    EXPECT_TRUE(KeywordsInContext(index, 7, u"黃", SearchTarget::kWhole, true, 5).empty());
}

}  // namespace
}  // namespace koten
