// Hand-made cases of keyword matching, each on a small data set, where the
// expected documents and hit counts are worked out by hand. Letters in the
// comments: A 甲, B 乙, C 丙, filler 二 (a character no query holds).
#include <gtest/gtest.h>

#include "core/common/messages.h"
#include "core/common/utf.h"
#include "core/search/index.h"
#include "core/search/query_check.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"
#include "support/recording_sink.h"

namespace koten {
namespace {

using Result = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // (doc, hits)

// Writes small page texts to a temporary data set, opens an index on it and compares documents and
// hit counts with literal expectations. SearchFixture does the setup, and its Search runs a query
// and pairs the two result lists. The index keeps its last result between calls, so tests that
// check refusals first run a query that succeeds and then read the result again. Others call the
// index directly for the returned sums and the reported messages, and the last two hold the query
// checks against what the search does.
std::string Fill(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "二";
    return s;
}


// A data set of the given page texts (document i = texts[i]).
class SearchFixture {
public:
    explicit SearchFixture(const std::vector<std::string>& texts,
                           const std::vector<std::vector<std::uint32_t>>& groups = {}) {
        test::TinyDataSet ds;
        ds.groups = groups;
        for (std::size_t i = 0; i < texts.size(); ++i)
            ds.docs.push_back({test::PageName("v", static_cast<int>(i + 1)), texts[i], {}});
        std::string error;
        // Non-fatal checks, because googletest's fatal ASSERT macros cannot be used in a
        // constructor. After a failure the body goes on, so the searches that follow may fail as
        // well.
        EXPECT_TRUE(test::WriteTinyDataSet(m_dir.path(), ds, &error)) << error;
        EXPECT_TRUE(index.Open(m_dir.path(), "Index", SearchTarget::kWhole));
        index.SetMessageSink(&sink);
    }

    // Always asks for hit counts, which Current needs to build its pairs.
    Result Search(const std::string& query, bool useOr = false, bool fold = false) {
        std::u16string q = Utf8ToUtf16(query);
        useOr ? index.SearchOr(q, true, fold) : index.SearchAnd(q, true, fold);
        return Current();
    }
    // Reads the index's present result without searching. The counts go through at(), so a result
    // whose documents have no counts throws instead of reading past the end.
    Result Current() const {
        Result r;
        for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
            r.push_back({index.GetResultDocs()[i], index.GetResultHits().at(i)});
        return r;
    }

    CIndex index;
    test::RecordingSink sink;

private:
    test::TempDir m_dir;
};

struct Case {
    const char* what;
    std::vector<std::string> texts;
    const char* query;
    // Compared in order, so it lists the pages in the order the search returns them.
    Result want;
};

TEST(QueryEdges, KeywordShapes) {
    const std::string A = "甲", B = "乙", C = "丙";
    // Worked example for the two three-phrase rows with 甲*乙*丙: in the first, A is at 0, B at 5 and
    // 250, C at 500. A 0, B 250, C 500 would keep both gaps at 249 or less, yet nothing is
    // expected: the walk starts from B 5, finds C too far away and must move A, which has no
    // further occurrence. The second row adds an A at 10, so the walk goes on to A 10, B 250, C
    // 500 and counts one hit. Note that "、" in a page takes up no position, while the filler does.
    const std::vector<Case> cases = {
        {"phrase", {A + B, B + A, A + "、" + B}, "甲乙", {{0, 1}, {2, 1}}},
        {"slotless query character dropped", {A + B, A + Fill(1) + B}, "甲、乙", {{0, 1}}},
        {"? is one character", {A + B, A + Fill(1) + B, A + Fill(2) + B}, "甲?乙", {{1, 1}}},
        {"full-width ？ is one character", {A + B, A + Fill(1) + B, A + Fill(2) + B}, "甲？乙", {{1, 1}}},
        {"* gap 0 to 300, B after A",
         {A + B, A + Fill(300) + B, A + Fill(301) + B, B + Fill(3) + A},
         "甲*乙",
         {{0, 1}, {1, 1}}},
        {"** is *", {A + Fill(300) + B, A + Fill(301) + B}, "甲**乙", {{0, 1}}},
        {"edge * ignored", {A + A, B}, "*甲*", {{0, 2}}},
        {"edge ? only shifts", {A, Fill(2) + A + Fill(2) + A}, "?甲", {{0, 1}, {1, 2}}},
        {"trailing ? at the end of a page", {A, B + A}, "甲?", {{0, 1}, {1, 1}}},
        {"?* needs one character between", {A + B, A + Fill(1) + B}, "甲?*乙", {{1, 1}}},
        {"overlapping occurrences", {A + A + A, A + A + B + A + A}, "甲甲", {{0, 2}, {1, 2}}},
        {"two A share one B", {A + Fill(10) + A + Fill(10) + B}, "甲*乙", {{0, 2}}},
        {"failure moves the first phrase past its only occurrence",
         {A + Fill(4) + B + Fill(244) + B + Fill(249) + C},
         "甲*乙*丙",
         {}},
        {"... but a second A lets the walk reach the later B",
         {A + Fill(4) + B + Fill(4) + A + Fill(239) + B + Fill(249) + C},
         "甲*乙*丙",
         {{0, 1}}},
        {"wildcard-only phrase widens the span by one",
         {A + B + C, A + Fill(1) + B + C, A + Fill(301) + B + C, A + Fill(302) + B + C},
         "甲*?*乙丙",
         {{1, 1}, {2, 1}}},
        {"wildcard-only phrase at the end", {A, B}, "甲*?", {{0, 1}}},
        {"lone ?", {A}, "?", {}},
        {"only stars", {A}, "**", {}},
        {"only slotless characters", {A + "、"}, "、。", {}},
        {"character in no page", {A}, "甲丁", {}},
        {"ideographic space inside a keyword is dropped", {A + B, A}, "甲\u3000乙", {{0, 1}}},
        {"ext-B character by its own slot",
         {"𠀀" + A, "𠀁" + A, "𠀀" + Fill(1) + A},
         "𠀀?甲",
         {{2, 1}}},
        {"phrase in three pieces with wildcards inside", {A + Fill(1) + B + C + Fill(5) + A}, "甲?乙*甲", {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new data set and index for each row, so no result carries over from the row before.
        SearchFixture f(c.texts);
        EXPECT_EQ(f.Search(c.query), c.want);
    }
}

TEST(QueryEdges, AndOrCombineKeywordsInResultSetOrder) {
    // A in pages 3 and 7, B in pages 1 and 7.
    std::vector<std::string> texts(9, "丁");
    texts[3] = "甲甲";
    texts[7] = "甲乙乙乙";
    texts[1] = "乙";
    SearchFixture f(texts);
    // OR keeps the first keyword's pages in front, adds the counts of shared pages and appends new
    // ones. Page 7 has 1 + 3 = 4 hits, and page 1 comes last although its number is the lowest.
    EXPECT_EQ(f.Search("甲 乙", true), (Result{{3, 2}, {7, 4}, {1, 1}}));
    EXPECT_EQ(f.Search("甲 乙"), (Result{{7, 4}}));
    EXPECT_EQ(f.Search("甲 丙"), Result{}) << "no page holds 丙";
    EXPECT_EQ(f.Search("丙 甲"), Result{}) << "first keyword matches nothing";
    EXPECT_EQ(f.Search("丙 甲", true), (Result{{3, 2}, {7, 1}}));
    EXPECT_EQ(f.Search("? 甲", true), (Result{{3, 2}, {7, 1}})) << "a keyword without terms adds nothing";
    EXPECT_EQ(f.Search("甲 ?"), Result{}) << "a keyword without terms empties an AND";
}

TEST(QueryEdges, SearchReturnsTheSumAndTheSeparatorFormIsAFunction) {
    SearchFixture f({"甲乙", "甲"});
    const std::u16string q = u"甲  乙 ";
    // The return value adds up the size of the list after each keyword, so it is 3 here although
    // one page remains. The doubled and trailing spaces add no keyword; an empty one would have
    // emptied the AND.
    EXPECT_EQ(f.index.SearchAnd(q, true, false), 2 + 1);  // replace: 2 pages, intersect: 1
    // 乙 occurs in a page already listed, so the list still has 2 pages after the second keyword
    // and is counted again.
    EXPECT_EQ(f.index.SearchOr(u"甲 乙", true, false), 2 + 2);
    // One separator is written for each space, doubled and trailing ones included, so the length
    // stays the same.
    EXPECT_EQ(WithIdeographicSeparators(q), u"甲\u3000\u3000乙\u3000");
    EXPECT_EQ(WithIdeographicSeparators(u"甲\u3000乙?"), u"甲\u3000乙?");
}

TEST(QueryEdges, RefusedQueriesLeaveThePreviousResult) {
    SearchFixture f({"甲乙", "甲"});
    const Result before = f.Search("甲");
    // The result must not be empty here, or the later comparison could not tell a kept result from
    // a cleared one.
    ASSERT_EQ(before, (Result{{0, 1}, {1, 1}}));
    for (const char* bad : {"甲a", "1", "甲 -", "", "   ", "\u3000", "甲\t"}) {
        SCOPED_TRACE(bad);
        std::u16string q = Utf8ToUtf16(bad);
        const std::u16string original = q;
        EXPECT_EQ(f.index.SearchAnd(q, true, false), 0);
        EXPECT_EQ(f.index.SearchOr(q, true, false), 0);
        // A refused query's buffer must come back unaltered.
        EXPECT_EQ(q, original);
        EXPECT_EQ(f.Current(), before);
    }
    // These refusals send nothing to the sink, unlike the keyword that is too long in the next
    // test.
    EXPECT_TRUE(f.sink.messages.empty());
}

TEST(QueryEdges, KeywordLongerThanThePatternBufferIsRefused) {
    SearchFixture f({"甲甲", "乙"});
    auto repeat = [](const std::u16string& s, int n) {
        std::u16string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    struct LengthCase {
        std::u16string keyword;
        bool fits;
    };
    // The limit is 298 UTF-16 units, not characters: 149 characters above U+FFFF take two units
    // each and just fit, 150 make 300 and do not. A "*" between characters counts, a final one
    // does not, so 298 characters and a closing "*" still pass.
    const std::vector<LengthCase> cases = {
        {repeat(u"甲", 298), true},
        {repeat(u"甲", 299), false},
        {repeat(u"甲", 298) + u"*", true},
        {repeat(u"甲", 298) + u"**", true},  // runs of "*" count once
        {u"***" + repeat(u"甲", 298), true},  // leading "*" are skipped
        {repeat(u"甲", 297) + u"*", true},
        {repeat(u"甲*", 149) + u"甲", false},     // 299 units, no final "*"
        {repeat(u"、", 299), false},              // counted before slotless characters go
        {repeat(u"\U00020000", 149), true},       // 298 units
        {repeat(u"\U00020000", 150), false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.keyword.size());
        f.Search("乙");  // a previous result that a refusal must not leave listed
        // The sink collects messages across searches, so it is emptied before each row.
        f.sink.messages.clear();
        // The short first keyword matches page 1. With OR it keeps the result non-empty when the
        // long keyword fits but matches nothing, and it shows that one keyword too long refuses
        // the whole query, not just itself.
        const std::u16string q = u"乙 " + c.keyword;
        f.index.SearchOr(q, true, false);
        // The check made without an index must agree with what the search accepts.
        const QueryCheck check = CheckQuery(u"乙 " + c.keyword);
        if (c.fits) {
            EXPECT_TRUE(check.ok());
            EXPECT_TRUE(f.sink.messages.empty());
            EXPECT_FALSE(f.Current().empty()) << "searched: the page of 乙 is listed";
        } else {
            EXPECT_EQ(check.problem, QueryProblem::kKeywordTooLong);
            // The offending keyword is named exactly as typed, with its "*" still in place.
            EXPECT_EQ(check.keyword, c.keyword);
            EXPECT_EQ(f.sink.messages, std::vector<std::string>{kMsgKeywordTooLong});
            EXPECT_EQ(f.Current(), Result{}) << "a refused query lists nothing";
        }
    }
}

TEST(QueryEdges, VariantFolding) {
    // Groups: {甲, 𠀀}, {乙, 丙}, {乙, 丁}: 乙 folds into its first group only.
    const std::vector<std::vector<std::uint32_t>> groups = {{0x7532, 0x20000}, {0x4E59, 0x4E19}, {0x4E59, 0x4E01}};
    // No page holds 乙, so whatever a search for it finds comes through its group.
    SearchFixture f({"甲", "𠀀", "丙", "丁", "戊"}, groups);
    EXPECT_EQ(f.Search("甲", false, true), (Result{{0, 1}, {1, 1}}));
    EXPECT_EQ(f.Search("甲", false, false), (Result{{0, 1}}));
    EXPECT_EQ(f.Search("𠀀", false, true), (Result{{0, 1}, {1, 1}}));
    EXPECT_EQ(f.Search("乙", false, true), (Result{{2, 1}})) << "first group: 乙 丙";
    EXPECT_EQ(f.Search("丁", false, true), (Result{{3, 1}})) << "second group: 乙 丁";
    EXPECT_EQ(f.Search("戊", false, true), (Result{{4, 1}})) << "outside every group: itself";
}

TEST(QueryEdges, GuardEmptiesCountsThatDoNotBelongToTheDocuments) {
    SearchFixture f({"甲", "甲乙"});
    std::u16string q = u"甲";
    f.index.SearchAnd(q, false, false);  // documents without counts
    ASSERT_EQ(f.index.GetResultDocs().size(), 2u);
    // 乙 is in page 1, which is already listed, so a plain intersection would return 1. The 0 shows
    // that the list was emptied first, since two documents had no counts to add to.
    EXPECT_EQ(f.index.EvaluateKeyword(u"乙", MergeMode::kIntersect, true, false), 0);
    EXPECT_TRUE(f.index.GetResultDocs().empty());
    // Sets up the documents without counts again, because the guarded call above emptied them.
    f.index.SearchAnd(q, false, false);
    EXPECT_EQ(f.index.EvaluateKeyword(u"乙", MergeMode::kUnion, true, false), 2) << "union is not guarded";
    // The union gave page 0 a count of 0 and page 1 the single hit of 乙, so both lists have the
    // same length again.
    EXPECT_EQ(f.Current(), (Result{{0, 0}, {1, 1}}));
}

TEST(QueryEdges, ClosedIndexFindsNothing) {
    // Never opened: a search must return 0 and leave an empty result.
    CIndex index;
    std::u16string q = u"甲";
    EXPECT_EQ(index.SearchAnd(q, true, false), 0);
    EXPECT_TRUE(index.GetResultDocs().empty());
}

TEST(QueryCheck, NamesTheProblem) {
    struct Row {
        std::u16string query;
        QueryProblem problem;
        // The refused characters in order of first appearance, each once: 甲a1a gives "a1".
        std::u16string invalid;
        std::string message;
    };
    const std::vector<Row> rows = {
        {u"甲 乙*? ？", QueryProblem::kNone, u"", ""},
        {u"", QueryProblem::kNoKeyword, u"", kMsgNoKeyword},
        {u" \u3000 ", QueryProblem::kNoKeyword, u"", kMsgNoKeyword},
        {u"甲a1a", QueryProblem::kInvalidCharacters, u"a1", std::string(kMsgInvalidCharacters) + "「a」「1」"},
        {u"甲\t\u00e9", QueryProblem::kInvalidCharacters, u"\t\u00e9",
         std::string(kMsgInvalidCharacters) + "「U+0009」「é」"},
        {u"ā", QueryProblem::kNone, u"", ""},  // U+0101: searchable, simply dropped
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Utf16ToUtf8(r.query));
        const QueryCheck c = CheckQuery(r.query);
        EXPECT_EQ(c.problem, r.problem);
        EXPECT_EQ(c.invalidCharacters, r.invalid);
        EXPECT_EQ(c.Message(), r.message);
        // A query passes the check exactly when the index counts at least one keyword in it, so
        // the two must change together.
        EXPECT_EQ(c.ok(), CIndex::CountKeywords(r.query) > 0);
    }
}

// What the search passes over is what FindIgnoredCharacters names: a query
// with its ignored characters removed finds the same documents and hits.
TEST(QueryCheck, IgnoredCharactersAreNamedAndChangeNothing) {
    struct Row {
        std::u16string query;
        std::u16string ignored;
        // Keywords, as typed, that have no searchable character left.
        std::vector<std::u16string> empty;
        std::u16string stripped;  // the query as the search sees it
    };
    const std::vector<Row> rows = {
        {u"甲乙", u"", {}, u"甲乙"},
        {u"甲乙。", u"。", {}, u"甲乙"},
        {u"甲、乙 丙。、", u"、。", {}, u"甲乙 丙"},
        {u"。 甲", u"。", {u"。"}, u" 甲"},
        {u"*。* 甲?", u"。", {u"*。*"}, u"** 甲?"},
        {u"甲\u3000乙", u"", {}, u"甲\u3000乙"},  // a separator, not an ignored character
        {u"甲？乙ā", u"ā", {}, u"甲？乙"},
        {u"甲\U0001F600乙", u"\U0001F600", {}, u"甲乙"},  // a pair stays whole
    };
    SearchFixture f({"甲乙。丙", "甲二乙丙", "甲乙丙甲乙", "丙。"});
    for (const Row& r : rows) {
        SCOPED_TRACE(Utf16ToUtf8(r.query));
        const IgnoredCharacters ig = FindIgnoredCharacters(r.query);
        EXPECT_EQ(ig.characters, r.ignored);
        EXPECT_EQ(ig.emptyKeywords, r.empty);
        // There is a message exactly when some character was ignored.
        EXPECT_EQ(ig.Message().empty(), r.ignored.empty());
        // Rows with an empty keyword are left out because removal changes their meaning: in "。 甲"
        // the first keyword empties the AND, while " 甲" finds pages. An empty stripped query would
        // be refused and would leave the earlier result in place, so the comparison would prove
        // nothing.
        if (r.empty.empty() && !r.stripped.empty()) {
            const Result whole = f.Search(Utf16ToUtf8(r.query));
            EXPECT_EQ(whole, f.Search(Utf16ToUtf8(r.stripped)));
        }
    }
    // 明月 remains searchable in its keyword, so only the ignored characters are named. The next
    // query has a keyword of "。" alone, and its message goes on to name that keyword too.
    EXPECT_EQ(FindIgnoredCharacters(u"明月。、").Message(),
              std::string("「。」「、」") + kMsgIgnoredCharacters);
    EXPECT_EQ(FindIgnoredCharacters(u"。 甲").Message(),
              std::string("「。」") + kMsgIgnoredCharacters + "「。」" + kMsgKeywordFindsNothing);
    // A keyword of ignored characters alone finds nothing, whatever the text.
    EXPECT_TRUE(f.Search("。").empty());
}

}  // namespace
}  // namespace koten
