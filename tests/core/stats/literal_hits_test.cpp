// Hits read from the uncomposed page against the hits keyword in context
// takes from the composed page: same characters, same positions, and a
// refusal wherever the composed page could read otherwise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/corpus/markup.h"
#include "core/search/kwic.h"
#include "core/search/variants.h"
#include "core/stats/literal_hits.h"
#include "core/stats/page_chars.h"

namespace koten {
namespace {

const std::string W = kAnnotationStart;
const std::string WE = kAnnotationEnd;

std::string Stored(const std::string& cell) {
    return "<html><head><title>t</title></head><body><table><tr><TD>p</TD><TD>" + cell +
           "</TD></tr></table></body></html>";
}

// What keyword in context gives on the composed page (cell 1: odd page).
std::vector<std::int32_t> ComposedPositions(const std::string& cell, const std::u16string& query,
                                            SearchTarget target) {
    std::string page;
    std::vector<ComposedPass> passes;
    if (ComposeStoredPage(Stored(cell), 1, query, target, page, &passes) == 0) return {};
    std::vector<std::int32_t> out;
    for (const KwicHit& h : HitsInContext(page, 1, passes, 0)) out.push_back(h.position);
    return out;
}

// The fast reading: nullopt-like false when it refuses.
bool FastPositions(const std::string& cell, const std::u16string& query, SearchTarget target,
                   std::vector<std::int32_t>& out) {
    std::string keyword;
    if (!IsSingleLiteralQuery(query, false, CVariantTable(), keyword)) return false;
    std::vector<HTMLNode> nodes;
    ParseCells(Stored(cell), nodes);
    std::vector<FilterItem> runs;
    SplitAnnotations(nodes[2], runs);
    PageChars page;
    if (!ReadLiteralHits(runs, target, keyword, page, out)) return false;
    // The characters read are those ReadPageCharsOfRuns reads on its own.
    PageChars alone;
    ReadPageCharsOfRuns(runs, target, alone);
    EXPECT_EQ(page.chars, alone.chars);
    EXPECT_EQ(page.segment, alone.segment);
    return true;
}

struct Case {
    const char* what;
    std::string cell;
    std::u16string query;
    SearchTarget target;
    bool fast;  // whether the page is read without composing
};

TEST(LiteralHits, SamePositionsAsTheComposedPage) {
    const Case cases[] = {
        {"plain", "明月光明月", u"明月", SearchTarget::kWhole, true},
        {"overlapping matches: the marker takes the leftmost", "明明明明明", u"明明", SearchTarget::kWhole, true},
        {"across a line break: no match", "明<br>月明月", u"明月", SearchTarget::kWhole, true},
        {"paragraphs and headings", "<p>明月<h4>明月</h4>月明", u"明月", SearchTarget::kWhole, true},
        {"in an annotation, whole text", "天" + W + "明月" + WE + "明月", u"明月", SearchTarget::kWhole, true},
        {"main text only", "天" + W + "明月" + WE + "明月", u"明月", SearchTarget::kMain, true},
        {"notes only", "天" + W + "明月" + WE + "明月", u"明月", SearchTarget::kNotes, true},
        {"outside the BMP", "𠀀明𠀀𠀀", u"𠀀", SearchTarget::kWhole, true},
        {"spaces around the keyword", "甲明月乙", u"\u3000明月 ", SearchTarget::kWhole, true},
        {"punctuation in the keyword", "明、月明月", u"明、月", SearchTarget::kWhole, true},
        {"no hit", "天地", u"明", SearchTarget::kWhole, true},
        {"inside a tag's attribute: refused", "<span title=\"明月\">明月</span>", u"明月", SearchTarget::kWhole,
         false},
        {"an anchor already in the text: refused", "<a name=\"0001\"></a>明月", u"明月", SearchTarget::kWhole, false},
        {"the marker's own mark in the text: refused", std::string(kMarkStart) + "明</b>月", u"明",
         SearchTarget::kWhole, false},
        {"two keywords: composed", "明月", u"明 月", SearchTarget::kWhole, false},
        {"a wildcard: composed", "明月", u"明?", SearchTarget::kWhole, false},
        {"a star: composed", "明月", u"明*月", SearchTarget::kWhole, false},
        {"a tag bracket: composed", "明<br>月", u"明<br>", SearchTarget::kWhole, false},
        {"an unpaired surrogate: composed", "明月", std::u16string(u"明") + char16_t(0xD840), SearchTarget::kWhole,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int32_t> fast;
        const bool read = FastPositions(c.cell, c.query, c.target, fast);
        EXPECT_EQ(read, c.fast);
        if (read) {
            EXPECT_EQ(fast, ComposedPositions(c.cell, c.query, c.target));
        }
    }
}

TEST(LiteralHits, FoldingComposesOnlyWhenACharacterHasVariants) {
    CVariantTable table;
    table.LoadFromBytes("9EC3,9EC4\n");  // 黃 黄
    std::string keyword;
    EXPECT_TRUE(IsSingleLiteralQuery(u"明月", true, table, keyword));
    EXPECT_EQ(keyword, "明月");
    EXPECT_FALSE(IsSingleLiteralQuery(u"黃河", true, table, keyword));
    EXPECT_TRUE(IsSingleLiteralQuery(u"黃河", false, table, keyword));
    EXPECT_EQ(keyword, "黃河");
}

// Random cells of a few characters, tags and runs, random keywords of them:
// wherever the fast reading accepts, its hits are the composed page's.
TEST(LiteralHits, RandomPagesAgreeWithTheComposedPage) {
    const std::vector<std::string> pieces = {"甲", "乙", "甲", "乙", "丙", "、", "𠀀", "a", "<br>", "<p>", "<h4>",
                                             "</h4>", W, WE, "<i>", "</i>", "\xE7", "\x80", "\xE7\x94",
                                             "<b title=\"甲\">"};
    const std::vector<std::u16string> letters = {u"甲", u"乙", u"丙", u"、", u"𠀀", u"a"};
    const SearchTarget targets[] = {SearchTarget::kWhole, SearchTarget::kMain, SearchTarget::kNotes};
    std::mt19937 rng(7);
    int accepted = 0, refused = 0, hits = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string cell;
        const int length = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < length; ++k) cell += pieces[rng() % pieces.size()];
        std::u16string query;
        const int keyLength = 1 + static_cast<int>(rng() % 2);
        for (int k = 0; k < keyLength; ++k) query += letters[rng() % letters.size()];
        const SearchTarget target = targets[rng() % 3];
        std::vector<std::int32_t> fast;
        if (!FastPositions(cell, query, target, fast)) {
            ++refused;
            continue;
        }
        ++accepted;
        hits += static_cast<int>(fast.size());
        ASSERT_EQ(fast, ComposedPositions(cell, query, target)) << cell << " / " << Utf16ToUtf8(query);
    }
    // The comparison means something only when most pages are read fast
    // and hold hits.
    EXPECT_GT(accepted, 4000);
    EXPECT_GT(hits, 2000);
    EXPECT_GT(refused, 100);  // tags holding the keyword, characters cut in two
}

}  // namespace
}  // namespace koten
