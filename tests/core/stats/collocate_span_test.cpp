// Where a collocate span stops (paragraph, heading, edge of an annotation;
// not a line break, though no n-gram runs across one; never punctuation in
// an n-gram), and the measures of a tiny corpus worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"
#include "core/search/kwic.h"
#include "core/stats/collocates.h"
#include "core/stats/ngram_table.h"
#include "core/stats/stats_range.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

const std::string W = kAnnotationStart;
const std::string WE = kAnnotationEnd;

// One page (page 1: the second cell holds the text).
class OnePage {
public:
    explicit OnePage(const std::string& cell) {
        test::TinyDataSet ds;
        ds.docs.push_back({test::PageName("a", 1),
                           "<html><head><title>t</title></head><body><table><tr><TD>p</TD><TD>" + cell +
                               "</TD></tr></table></body></html>",
                           {}});
        ds.records = {test::MakeRecord(u"部", 1, 1, 1, 1)};
        std::string error;
        ok = test::WriteTinyDataSet(dir.path(), ds, &error) && index.Open(dir.path(), "Index", SearchTarget::kWhole);
    }

    CollocateResult Run(const std::u16string& query, int n, int left, int right, int minFreq = 1) {
        table.Build(index.FileList(), StatsRange{{{0, 1}}}, n, SearchTarget::kWhole);
        CollocateOptions options;
        options.left = left;
        options.right = right;
        options.minFreq = minFreq;
        return Collocates(index, {0}, query, SearchTarget::kWhole, false, table, options);
    }

    test::TempDir dir;
    CIndex index;
    CNgramTable table;
    bool ok = false;
};

std::map<std::string, std::uint64_t> Pairs(const CollocateResult& r) {
    std::map<std::string, std::uint64_t> out;
    for (const CollocateRow& row : r.rows) {
        std::string text;
        for (const char32_t c : row.text) AppendUtf8(text, c);
        out[text] = row.pair;
    }
    return out;
}

struct SpanCase {
    const char* what;
    std::string cell;
    int n;
    std::map<std::string, std::uint64_t> pairs;  // collocates of 甲, span 5,5
};

TEST(CollocateSpan, StopsWhereTheConcordanceContextStops) {
    const SpanCase cases[] = {
        {"a heading before the paragraph", "<h4>乙丙</h4><p>甲丁</p>", 1, {{"丁", 1}}},
        {"paragraphs on both sides", "<p>乙丙</p><p>丁甲戊</p><p>己</p>", 1, {{"丁", 1}, {"戊", 1}}},
        {"annotations on both sides", "<p>乙丙" + W + "丁戊" + WE + "甲己" + W + "庚" + WE + "辛</p>", 1, {{"己", 1}}},
        {"a hit inside an annotation", "<p>乙" + W + "丙甲丁" + WE + "戊</p>", 1, {{"丙", 1}, {"丁", 1}}},
        {"line breaks do not stop the span", "<p>乙丙<br>甲丁<br>戊</p>", 1,
         {{"乙", 1}, {"丙", 1}, {"丁", 1}, {"戊", 1}}},
        {"no bigram across a line break", "<p>乙丙<br>甲丁<br>戊</p>", 2, {{"乙丙", 1}}},
        {"punctuation counts for no n-gram", "<p>乙，丙丁甲戊。己</p>", 1,
         {{"乙", 1}, {"丙", 1}, {"丁", 1}, {"戊", 1}, {"己", 1}}},
        {"no bigram holds punctuation", "<p>乙，丙丁甲戊。己</p>", 2, {{"丙丁", 1}}},
        {"the span is five characters, punctuation included", "<p>乙丙丁，戊己甲</p>", 1,
         {{"丙", 1}, {"丁", 1}, {"戊", 1}, {"己", 1}}},
        {"never the hit itself; the other hit is in the span", "<p>甲乙甲</p>", 1, {{"乙", 2}, {"甲", 2}}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.what);
        OnePage page(c.cell);
        ASSERT_TRUE(page.ok);
        EXPECT_EQ(Pairs(page.Run(u"甲", c.n, 5, 5)), c.pairs);
    }
}

TEST(CollocateSpan, SpansHoldTheConcordanceContext) {
    const std::string cell = "<h4>乙丙</h4><p>丁戊甲己" + W + "庚甲辛" + WE + "壬癸子甲丑寅卯辰巳午</p>";
    OnePage page(cell);
    ASSERT_TRUE(page.ok);
    // Every character of every context once: a span of 5,5 and min 1 is
    // the concordance's width-5 contexts counted.
    std::map<std::string, std::uint64_t> fromKwic;
    for (const KwicHit& h : KeywordsInContext(page.index, 0, u"甲", SearchTarget::kWhole, false, 5))
        for (const std::u16string& side : {Utf8ToUtf16(h.left), Utf8ToUtf16(h.right)})
            for (const char16_t c : side) fromKwic[Utf16ToUtf8(std::u16string(1, c))] += 1;
    EXPECT_EQ(Pairs(page.Run(u"甲", 1, 5, 5)), fromKwic);
}

TEST(CollocateSpan, MeasuresOfATinyCorpus) {
    // 甲乙丙甲乙丁: N = 6, f(甲) = 2; spans of 1,1: (none | 乙) and (丙 | 乙),
    // so R1 = 3; 乙: O11 = 2, C1 = 2, E11 = 3 * 2 / 6 = 1.
    OnePage page("<p>甲乙丙甲乙丁</p>");
    ASSERT_TRUE(page.ok);
    const CollocateResult r = page.Run(u"甲", 1, 1, 1);
    EXPECT_EQ(r.node, 2u);
    EXPECT_EQ(r.spanTokens, 3u);
    EXPECT_EQ(r.rangeTokens, 6u);
    ASSERT_EQ(r.rows.size(), 2u);
    const CollocateRow& yi = r.rows[0];
    EXPECT_EQ(yi.text, U"乙");
    EXPECT_EQ(yi.pair, 2u);
    EXPECT_EQ(yi.collocate, 2u);
    EXPECT_NEAR(yi.mi, 1.0, 1e-9);                // log2(2 / 1)
    EXPECT_NEAR(yi.t, 0.707106781, 1e-8);         // (2 - 1) / sqrt 2
    EXPECT_NEAR(yi.g2, 3.819085010, 1e-8);        // cells 2 1 0 3 against 1 2 1 2
    EXPECT_NEAR(yi.logDice, 14.0, 1e-9);          // 14 + log2(2 * 2 / (2 + 2))
    const CollocateRow& bing = r.rows[1];
    EXPECT_EQ(bing.text, U"丙");
    EXPECT_NEAR(bing.mi, 1.0, 1e-9);              // E11 = 3 * 1 / 6 = 0.5
    EXPECT_NEAR(bing.logDice, 14 + std::log2(2.0 / 3.0), 1e-9);
    // The minimum frequency leaves 丙 out; sorting by MI ties, then f(pair).
    EXPECT_EQ(page.Run(u"甲", 1, 1, 1, 2).rows.size(), 1u);
    std::vector<CollocateRow> rows = r.rows;
    SortCollocates(rows, CollocateSort::kMi);
    EXPECT_EQ(rows[0].text, U"乙");
    SortCollocates(rows, CollocateSort::kT);
    EXPECT_GT(rows[0].t, rows[1].t);
}

}  // namespace
}  // namespace koten
