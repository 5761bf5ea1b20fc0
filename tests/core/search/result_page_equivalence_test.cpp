// The folded result page against its definition: expand every variant form,
// join them with spaces, and compose one pass per distinct keyword. Random
// pages, variant tables and queries over a small alphabet, so that variants,
// repeated keywords, wildcards, stars and keywords that hit the markup of
// earlier passes all occur often.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/search/index.h"
#include "core/search/result_page.h"
#include "core/search/variants.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "support/variant_reference.h"

namespace koten {
namespace {

// Straight from the definition, independent of the folded walk.
int Reference(const std::string& stored, int cell, const std::u16string& query, const CVariantTable& table,
              SearchTarget target, std::string& out) {
    return test::ComposeEveryVariantForm(stored, cell, query, table, target, out);
}

// ASCII that the markup of earlier passes holds.
const char16_t kMarkupBytes[] = u"aelor01=/>;#D9b\"'";

const std::vector<std::uint32_t> kHan = {0x5929, 0x5730, 0x7384, 0x9EC3, 0x5B87, 0x5B99, 0x20000, 0x6D2A};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_rng(seed) {}

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::string Text(int len) {
        std::string s;
        for (int i = 0; i < len; ++i) {
            const int r = Pick(20);
            if (r < 14) AppendUtf8(s, kHan[static_cast<std::size_t>(Pick(static_cast<int>(kHan.size())))]);
            else if (r == 14) s += "<br>";
            else if (r == 15) s += "<p>";
            else if (r == 16) s += "<h4>";
            else if (r == 17) s += "b";
            else if (r == 18) s += "?";
            else s += "0";
        }
        return s;
    }

    std::string Cell() {
        std::string s = Text(Pick(12));
        const int notes = Pick(3);
        for (int i = 0; i < notes; ++i) {
            s += "<font size=-1 color=\"#993366\">" + Text(Pick(8));
            if (Pick(4)) s += "</font>";
            s += Text(Pick(6));
        }
        return s;
    }

    std::string Page() {
        return "<html><head><title>" + Text(Pick(4)) + "</title></head><table><tr><TD a=1>" + Cell() +
               "</TD><TD>" + Cell() + "</TD></tr></table></html>";
    }

    // Groups over the alphabet; members may repeat and a member may sit in
    // two groups. Now and then a group holds an awkward member.
    CVariantTable Table() {
        std::vector<std::vector<std::uint32_t>> groups;
        const int count = 1 + Pick(4);
        for (int g = 0; g < count; ++g) {
            std::vector<std::uint32_t> group;
            const int size = 1 + Pick(3);
            for (int m = 0; m < size; ++m) group.push_back(kHan[static_cast<std::size_t>(Pick(static_cast<int>(kHan.size())))]);
            if (Pick(25) == 0) group.push_back(std::vector<std::uint32_t>{'?', '*', 0x3000, ' ', '<', 'b', 0xD800, 0xDC00}[static_cast<std::size_t>(Pick(8))]);
            groups.push_back(group);
        }
        CVariantTable t;
        std::string text;
        for (const auto& g : groups) {
            for (std::size_t i = 0; i < g.size(); ++i) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%s%X", i ? "," : "", g[i]);
                text += buf;
            }
            text += '\n';
        }
        t.LoadFromBytes(text);
        return t;
    }

    std::u16string Query() {
        std::u16string q;
        const int len = 1 + Pick(7);
        for (int i = 0; i < len; ++i) {
            const int r = Pick(24);
            if (r < 15) AppendUtf16(q, kHan[static_cast<std::size_t>(Pick(static_cast<int>(kHan.size())))]);
            else if (r < 18) q += u' ';
            else if (r == 18) q += u'\u3000';
            else if (r == 19) q += u'?';
            else if (r == 20) q += u'*';
            else if (r == 21) q += kMarkupBytes[Pick(17)];
            else if (r == 22) q += Pick(2) ? u'<' : u'\uFF1F';
            else q += char16_t(Pick(2) ? 0xD840 : 0xDC00);
        }
        return q;
    }

private:
    std::mt19937 m_rng;
};

TEST(ComposeFoldedPage, MatchesTheReferenceOnRandomCases) {
    Generator gen(20261216);
    int withHits = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string stored = gen.Page();
        const CVariantTable table = gen.Table();
        const std::u16string query = gen.Query();
        const int cell = gen.Pick(2);
        const SearchTarget target = SearchTargetOfPageTarget(gen.Pick(3));
        std::string expected = "before", actual = "before";
        const int n = Reference(stored, cell, query, table, target, expected);
        const int m = ComposeFoldedPage(stored, cell, query, table, target, actual);
        ASSERT_EQ(m, n) << "round " << round << " query " << Utf16ToUtf8(query);
        ASSERT_EQ(actual, expected) << "round " << round << " query " << Utf16ToUtf8(query);
        withHits += n > 0;
    }
    // The cases must exercise marking, not only pages without hits.
    EXPECT_GT(withHits, 400);
}

// Variant forms whose keywords hit the markup of earlier passes multiply the
// page with each pass; the folded page stops where the expanded one does.
// (A fuzzed table made 宙 and NUL one group with ">" and " ": minutes and
// 100 MB before passes stopped on full pages.)
TEST(ComposeFoldedPage, StopsWhereTheExpandedFormsStopOnAFullPage) {
    CVariantTable table;
    table.LoadFromBytes("62,61,6F\n72,65,6E\n");  // b a o, r e n
    std::string cell;
    for (int i = 0; i < 300; ++i) cell += "天";
    const std::string stored = "<title></title><TD>" + cell + "</TD><TD></TD>";
    for (const std::u16string q : {u"天 b r", u"天 o e", u"天 a n r"}) {
        std::string expected, actual;
        const int n = Reference(stored, 0, q, table, SearchTarget::kWhole, expected);
        EXPECT_EQ(ComposeFoldedPage(stored, 0, q, table, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(q);
        EXPECT_EQ(actual, expected) << Utf16ToUtf8(q);
        EXPECT_GT(actual.size(), std::size_t(256) << 10) << Utf16ToUtf8(q);
    }
}

// Forms that repeat keywords of other slots, in an order where the first
// appearance is not the slot order: "AB BA" with A and B one group.
TEST(ComposeFoldedPage, KeepsTheOrderOfFirstAppearanceAcrossSlots) {
    CVariantTable table;
    table.LoadFromBytes("5929,5730\n7384,9EC3\n");
    const std::string A = "天", B = "地", C = "玄", D = "黃";
    const std::string stored = "<title></title><TD>" + A + B + C + D + B + A + D + C + A + A + B + B + "</TD><TD></TD>";
    for (const std::u16string q : {u"天地 地天", u"天玄 地", u"玄天 天地 黃", u"地*黃 天?玄", u"天 天 地"}) {
        std::string expected, actual;
        const int n = Reference(stored, 0, q, table, SearchTarget::kWhole, expected);
        EXPECT_EQ(ComposeFoldedPage(stored, 0, q, table, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(q);
        EXPECT_EQ(actual, expected) << Utf16ToUtf8(q);
        EXPECT_GT(n, 0) << Utf16ToUtf8(q);
    }
}

// A keyword first met while it cannot hit, and met again after an earlier
// pass wrote markup next to its characters: by then it is a repeat and must
// stay unmarked. 「天?>地」 would match 天 + "</b" + ">" + 地 once 天 is marked.
TEST(ComposeFoldedPage, KeywordMetAgainAfterMarkingIsStillARepeat) {
    CVariantTable table;
    table.LoadFromBytes("7532,5929\n4E59,5929\n4E19,5929\n");  // 甲 乙 丙, each with 天
    const std::string stored = "<title></title><TD>天地</TD><TD></TD>";
    const std::u16string q = u"甲?>地 乙 丙?>地";
    std::string expected, actual;
    const int n = Reference(stored, 0, q, table, SearchTarget::kWhole, expected);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ComposeFoldedPage(stored, 0, q, table, SearchTarget::kWhole, actual), n);
    EXPECT_EQ(actual, expected);
}

// The same within one slot: a group that lists 天 twice. 「天?>」 is met at
// the second pick while it cannot hit; 「乙?>」 then marks 天 (as its gap),
// after which 天 is followed by "</b>"; the fourth pick spells 「天?>」 again.
TEST(ComposeFoldedPage, RepeatWithinOneSlotStaysARepeat) {
    CVariantTable table;
    table.LoadFromBytes("7532,5929,4E59,5929\n");  // 甲 天 乙 天
    const std::string stored = "<title></title><TD>乙天></TD><TD></TD>";
    std::string expected, actual;
    const int n = Reference(stored, 0, u"甲?>", table, SearchTarget::kWhole, expected);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ComposeFoldedPage(stored, 0, u"甲?>", table, SearchTarget::kWhole, actual), n);
    EXPECT_EQ(actual, expected);
}

// Keywords holding "<" that hit, here the markup of the passes before them,
// can move tags around; the page must still be the reference's.
TEST(ComposeFoldedPage, KeywordsWithMarkupThatHit) {
    CVariantTable table;
    table.LoadFromBytes("5929,5730\n");  // 天 地
    // Marking "<TD" inside the tag "<a<TD>" leaves a tag "<TD</b>" that the
    // next pass drops, even one that marks nothing (玄 is not on the page).
    const std::string stored = "<title></title><TD>天<br>地<p>天<a<TD>x</TD><TD>地</TD>";
    for (const std::u16string q : {u"天 <b", u"天 </b>", u"<br 地", u"天 <", u"天 b>地", u"<TD 玄", u"天 <TD 玄"}) {
        std::string expected, actual;
        const int n = Reference(stored, 0, q, table, SearchTarget::kWhole, expected);
        EXPECT_EQ(ComposeFoldedPage(stored, 0, q, table, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(q);
        EXPECT_EQ(actual, expected) << Utf16ToUtf8(q);
    }
}

// A mark inside a tag that a cell carries as text ends that tag at the
// anchor's ">", so what the tag held ("</title>" here) becomes markup of its
// own on the next pass, which then drops text: a pass that marks nothing
// still changes such a page and may not be skipped.
TEST(ComposeFoldedPage, MarksInsideCarriedTagsChangeTheNextPass) {
    CVariantTable none;
    CVariantTable table;
    table.LoadFromBytes("5730,5B87\n");  // 地 宇
    const std::string stored = "<title></title><TD>x<q 天</title>地</TD><TD>y</TD>";
    for (const CVariantTable* t : {&none, &table}) {
        for (const std::u16string q : {u"天 地", u"天 玄", u"地 天 宇"}) {
            std::string expected, actual;
            const int n = Reference(stored, 0, q, *t, SearchTarget::kWhole, expected);
            EXPECT_EQ(ComposeFoldedPage(stored, 0, q, *t, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(q);
            EXPECT_EQ(actual, expected) << Utf16ToUtf8(q);
        }
    }
}

// Twelve characters with three forms each: 531,441 forms. Only one form is on
// the page, and it is the only thing marked.
TEST(ComposeFoldedPage, TwelveCharactersWithThreeFormsEach) {
    std::string tableText;
    std::u16string query;
    std::string present;
    for (int i = 0; i < 12; ++i) {
        const std::uint32_t base = 0x4E00 + 3 * static_cast<std::uint32_t>(i);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%X,%X,%X\n", base, base + 1, base + 2);
        tableText += buf;
        AppendUtf16(query, base);
        AppendUtf8(present, base + static_cast<std::uint32_t>(i % 3));
    }
    CVariantTable table;
    table.LoadFromBytes(tableText);
    const std::string stored = "<title>t</title><TD>x" + present + "y</TD><TD>z</TD>";
    std::string out;
    EXPECT_EQ(ComposeFoldedPage(stored, 0, query, table, SearchTarget::kWhole, out), 1);
    const std::string expected =
        "<html><head>\t\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>t"
        "</title></head><div align=\"center\"><center><BODY>\t\t<TABLE border=1 cellPadding=0 cellSpacing=1 "
        "class=wd_gray height=477 width=635 bordercolor=\"#FFCC66\">\t\t<tr>  <TD height=477 width=80 "
        "vAlign=top align=\"center\" background=\"../Back.gif\">x<a name=\"0000\"></a><b "
        "style='color:red;background:#D9D9D9;'>" +
        present +
        "</b>y</TD>\t\t<TD height=477 width=450 vAlign=top align=\"center\">z</TD> \t\t</tr></table></div></div>"
        "\t\t</center></BODY></html>";
    EXPECT_EQ(out, expected);
}

// A mark inside a tag can leave a "<TD" standing as a tag of its own, also
// for a keyword without "<"; the next pass then rewrites the page though it
// marks nothing, so it must run.
TEST(ComposeFoldedPage, PassWithoutHitAfterAMarkThatCutATag) {
    CVariantTable table;
    table.LoadFromBytes("5929,5730\n");  // 天 地
    const std::string stored = "<title></title><TD>天<x<TD>y<p>地</TD><TD></TD>";
    for (const std::u16string q : {u"天 x 地", u"x 玄", u"地*y x 玄"}) {
        std::string expected, actual;
        const int n = Reference(stored, 0, q, table, SearchTarget::kWhole, expected);
        EXPECT_EQ(ComposeFoldedPage(stored, 0, q, table, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(q);
        EXPECT_EQ(actual, expected) << Utf16ToUtf8(q);
    }
}

// Keywords of many positions with two or three forms each, joined by "*", "?"
// or nothing, on pages made of those forms, so that long prefixes have
// layouts. Groups: 於 于; 乎 呼 虖. Some tables give a position a separator
// or "<" as one of its forms; marks of "<" mark the marks of earlier passes,
// so the page grows fast and the reference slows down: fewer forms there.
struct ShapeTable {
    const char* text;
    int maxForms;
};
const ShapeTable kShapeTables[] = {
    {"65BC,4E8E\n4E4E,547C,8656\n", 256},
    {"65BC,4E8E,3000\n4E4E,547C,8656\n", 256},
    {"65BC,4E8E\n4E4E,3C,547C\n", 36},
    {"65BC,20,4E8E\n4E4E,547C,3C\n", 36},
};

std::string ShapePage(Generator& gen) {
    static const char* const kPieces[] = {"於", "于", "乎", "呼", "虖", "之", "<br>", "<p>", "<h4>", "<q<TD>"};
    std::string cell;
    const int len = 4 + gen.Pick(24);
    for (int i = 0; i < len; ++i) {
        const int r = gen.Pick(40);
        if (r < 34) cell += kPieces[r % 6];
        else if (r < 39) cell += kPieces[6 + (r - 34) % 3];
        else if (gen.Pick(4) == 0) cell += kPieces[9];
        else cell += "<font size=-1 color=\"#993366\">於之于</font>";
    }
    return "<title>t</title><TD>" + cell + "</TD><TD>" + cell + "</TD>";
}

// Up to 12 positions (之 has no variants), never more than maxForms forms.
std::u16string ShapeQuery(Generator& gen, int maxForms) {
    static const char16_t kChars[] = u"於于乎之";
    static const char16_t* const kJoints[] = {u"*", u"*", u"?", u"", u"?*"};
    std::u16string q;
    int forms = 1;
    const int positions = 1 + gen.Pick(12);
    for (int i = 0; i < positions; ++i) {
        const char16_t c = kChars[gen.Pick(4)];
        const int f = c == u'乎' ? 3 : c == u'之' ? 1 : 2;
        if (forms * f > maxForms) break;
        forms *= f;
        if (i > 0) q += kJoints[gen.Pick(5)];
        q += c;
    }
    return q;
}

TEST(ComposeFoldedPage, LongVariantKeywordsMatchTheReference) {
    Generator gen(5150);
    for (const ShapeTable& shape : kShapeTables) {
        const char* tableText = shape.text;
        CVariantTable table;
        table.LoadFromBytes(tableText);
        int withHits = 0;
        for (int round = 0; round < 100; ++round) {
            const std::string stored = ShapePage(gen);
            const std::u16string query = ShapeQuery(gen, shape.maxForms);
            const int cell = gen.Pick(2);
            const SearchTarget target = SearchTargetOfPageTarget(gen.Pick(3));
            std::string expected = "before", actual = "before";
            const int n = Reference(stored, cell, query, table, target, expected);
            ASSERT_EQ(ComposeFoldedPage(stored, cell, query, table, target, actual), n)
                << tableText << "round " << round << " query " << Utf16ToUtf8(query);
            ASSERT_EQ(actual, expected) << tableText << "round " << round << " query " << Utf16ToUtf8(query);
            withHits += n > 0;
        }
        EXPECT_GT(withHits, 10) << tableText;
    }
}

// Forty positions of 於 with "*" or "?" between: 2^40 forms (3^40 where 於 may
// also be a separator). Paragraphs hold 39 of 於 and 于 each, too few for
// one keyword; one paragraph spells one form exactly. So only form 0 (the
// first pass, marking nothing) and that form change the page: the result is
// composing those two keywords alone. (Without 於 on the page, form 0 alone.)
TEST(ComposeFoldedPage, FortyPositionsOnAPageFullOfVariants) {
    struct Case {
        const char* table;
        const char16_t* joint;
        const char* filler;  // between the characters of a paragraph
        bool spelled;        // the page holds the paragraph that spells a form
    };
    const Case cases[] = {
        {"65BC,4E8E\n", u"*", "", true},
        {"65BC,4E8E\n", u"*", "之", true},
        {"65BC,4E8E\n", u"?", "之", true},
        {"65BC,4E8E,3000\n", u"*", "之", false},
    };
    std::mt19937 rng(40);
    for (const Case& c : cases) {
        CVariantTable table;
        table.LoadFromBytes(c.table);
        auto paragraph = [&](int count, std::u16string* form) {
            std::string text = "<br><p>";
            for (int i = 0; i < count; ++i) {
                // The spelled form differs from form 0 in its first character.
                const bool yu = i == 0 || rng() % 2;
                text += std::string(yu ? "于" : "於") + c.filler;
                if (form) *form += std::u16string(i ? c.joint : u"") + (yu ? u"于" : u"於");
            }
            return text;
        };
        std::u16string query, spelled;
        for (int i = 0; i < 40; ++i) query += std::u16string(i ? c.joint : u"") + u"於";
        // The spelled paragraph comes first: the marker's scan, once misled
        // by a paragraph too short, can run past a later one.
        std::string cell = c.spelled ? paragraph(40, &spelled) : "";
        for (int p = 0; p < 12; ++p) cell += c.spelled ? paragraph(39, nullptr) : "<p>之乎者也";
        const std::string stored = "<title>t</title><TD>" + cell + "</TD><TD></TD>";

        std::string expected, actual;
        const std::u16string keywords = c.spelled ? query + u" " + spelled : query;
        const int n = ComposeStoredPage(stored, 0, keywords, SearchTarget::kWhole, expected);
        EXPECT_EQ(n > 0, c.spelled) << Utf16ToUtf8(keywords);
        EXPECT_EQ(ComposeFoldedPage(stored, 0, query, table, SearchTarget::kWhole, actual), n) << Utf16ToUtf8(query);
        EXPECT_EQ(actual, expected) << Utf16ToUtf8(query);
    }
}

// Through the index object and a data set on disk.
TEST(MakeResultPage, FoldsVariantsOnlyWhenAsked) {
    test::TempDir dir;
    test::TinyDataSet ds;
    const std::string A = "說", B = "说";
    ds.docs.push_back({test::PageName("v1", 4), "<title>t</title><TD>" + B + "x" + A + "y" + B + "</TD><TD></TD>", {}});
    ds.groups = {{0x8AAA, 0x8BF4}};
    std::string error;
    ASSERT_TRUE(test::WriteTinyDataSet(dir.path(), ds, &error)) << error;
    CIndex index;
    ASSERT_TRUE(index.Open(dir.path(), "Index", SearchTarget::kWhole));

    const std::string MS = "<b style='color:red;background:#D9D9D9;'>";
    std::string page;
    // Folded: all A first (the query's own form comes first in the group),
    // then every B.
    EXPECT_EQ(index.MakeResultPage(0, page, u"說", SearchTarget::kWhole, true), 3);
    EXPECT_NE(page.find("<a name=\"0001\"></a>" + MS + B + "</b>x<a name=\"0000\"></a>" + MS + A +
                        "</b>y<a name=\"0002\"></a>" + MS + B + "</b>"),
              std::string::npos)
        << page;
    // Not folded: only A.
    EXPECT_EQ(index.MakeResultPage(0, page, u"說", SearchTarget::kWhole, false), 1);
    EXPECT_NE(page.find(B + "x<a name=\"0000\"></a>" + MS + A + "</b>y" + B), std::string::npos) << page;
    // The result equals composing every form over the stored page.
    std::string stored, direct;
    ASSERT_TRUE(index.ReadText(0, stored));
    EXPECT_EQ(index.MakeResultPage(0, page, u"说x 說", SearchTarget::kMain, true),
              Reference(stored, 0, u"说x 說", index.Variants(), SearchTarget::kMain, direct));
    EXPECT_EQ(page, direct);

    std::string untouched = "keep";
    EXPECT_EQ(index.MakeResultPage(5, untouched, u"說", SearchTarget::kWhole, true), 0);
    EXPECT_EQ(untouched, "keep");
}

}  // namespace
}  // namespace koten
