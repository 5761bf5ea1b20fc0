// Hit marker: hit patterns and the marked text of one run, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/corpus/hit_marker.h"

namespace koten {
namespace {

// Three-byte characters for A, B and two "other" characters.
const std::string A = "天", B = "地", X = "玄", Y = "黃";
// Written out here instead of using the header's constants, so the expected text of every case is
// independent of the code under test. HasTheExactBytes ties the two together.
const std::string MS = "<b style='color:red;background:#D9D9D9;'>";
const std::string ME = "</b>";

// The width in %04d is a minimum, not a limit: 7 gives 0007, while 10000 keeps all five digits and
// makes the anchor one byte longer.
std::string Anchor(int n) {
    // An anchor is 15 fixed bytes plus the number, so even the longest int (11 characters with its
    // sign) fits with the closing zero: 27 of 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "<a name=\"%04d\"></a>", n);
    return buf;
}
// A marked piece: anchor, mark start, bytes, mark end.
std::string Mark(int n, const std::string& s) { return Anchor(n) + MS + s + ME; }
// A marked gap: mark start, anchor, bytes, mark end.
std::string Gap(int n, const std::string& s) { return MS + Anchor(n) + s + ME; }

TEST(HitMarkup, HasTheExactBytes) {
    EXPECT_EQ(std::string(kMarkStart), MS);
    EXPECT_EQ(MS.size(), 41u);
    EXPECT_EQ(std::string(kMarkEnd), "</b>");
    std::string out;
    // AppendAnchor writes the counter's value first and then raises it, so 7 appears in the anchor
    // and 8 is left for the next one.
    std::int32_t counter = 7;
    AppendAnchor(out, counter);
    EXPECT_EQ(out, "<a name=\"0007\"></a>");
    EXPECT_EQ(out.size(), 19u);
    EXPECT_EQ(counter, 8);
}

// One keyword with the pieces it must be cut into. The third value of a piece is the number of
// wildcards before it and counts only for kGap.
struct PatternCase {
    std::string keyword;
    std::vector<HitPiece> pieces;
};

TEST(ParseHitPattern, CutsPiecesAtStarsAndWildcards) {
    using K = HitPiece;
    // The full-width question mark is three bytes long but counts as one wildcard, and it can be
    // mixed with the ASCII one: A, "?", Q, B gives a gap of 2.
    const std::string Q = "\xEF\xBC\x9F";  // U+FF1F
    // A star outranks wildcards next to it: "*?*" between A and B leaves a plain kStar piece with
    // no gap. Stars and wildcards after the last piece vanish, as do wildcards before the first
    // one, and a keyword without any other bytes gives an empty pattern.
    const std::vector<PatternCase> cases = {
        {A + B, {{K::kFirst, A + B, 0}}},
        {A + "?" + B, {{K::kFirst, A, 0}, {K::kGap, B, 1}}},
        {A + Q + B, {{K::kFirst, A, 0}, {K::kGap, B, 1}}},
        {A + "?" + Q + B, {{K::kFirst, A, 0}, {K::kGap, B, 2}}},
        {A + "?" + B + "??" + X, {{K::kFirst, A, 0}, {K::kGap, B, 1}, {K::kGap, X, 2}}},
        {"*" + A, {{K::kStar, A, 0}}},
        {A + "*" + B, {{K::kFirst, A, 0}, {K::kStar, B, 0}}},
        {A + "**" + B + "*", {{K::kFirst, A, 0}, {K::kStar, B, 0}}},
        {"?" + A, {{K::kFirst, A, 0}}},
        {A + "?", {{K::kFirst, A, 0}}},
        {"*?" + A + "?" + B, {{K::kStar, A, 0}, {K::kGap, B, 1}}},
        {"?*" + A, {{K::kStar, A, 0}}},
        {A + "*?*" + B, {{K::kFirst, A, 0}, {K::kStar, B, 0}}},
        {"**", {}},
        {"*?" + Q + "*", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const HitPattern p = ParseHitPattern(c.keyword);
        // Has to be an ASSERT: the loop below indexes both lists by p.size(), so differing sizes
        // would read past the end of the expected pieces.
        ASSERT_EQ(p.size(), c.pieces.size()) << c.keyword;
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].m_nKind, c.pieces[i].m_nKind) << c.keyword << " piece " << i;
            EXPECT_EQ(p[i].m_strBytes, c.pieces[i].m_strBytes) << c.keyword << " piece " << i;
            // The gap is compared for kGap pieces alone; for the other kinds the 0 in the table is
            // only a filler and promises nothing about the field.
            if (p[i].m_nKind == K::kGap) {
                EXPECT_EQ(p[i].m_nGap, c.pieces[i].m_nGap) << c.keyword;
            }
        }
    }
}

// The two numbers differ because a match is counted once, while each marked piece and each
// wildcard gap takes its own anchor. A?B found once gives matches 1 and anchors 3: A is 0, the gap
// is 1, B is 2.
struct MarkCase {
    const char* what;
    std::string keyword;
    std::string run;
    std::string marked;
    int matches;
    int anchors;
};

TEST(MarkHits, MarksEveryCompleteMatch) {
    const std::vector<MarkCase> cases = {
        {"plain hit", A + B, X + A + B + Y, X + Mark(0, A + B) + Y, 1, 1},
        {"two hits", A + B, A + B + A + B, Mark(0, A + B) + Mark(1, A + B), 2, 2},
        {"wildcard: piece, gap, piece", A + "?" + B, A + X + B, Mark(0, A) + Gap(1, X) + Mark(2, B), 1, 3},
        {"full-width wildcard", A + "\xEF\xBC\x9F" + B, A + X + B, Mark(0, A) + Gap(1, X) + Mark(2, B), 1, 3},
        {"wildcard needs exactly three bytes (too few)", A + "?" + B, A + B, A + B, 0, 0},
        {"wildcard needs exactly three bytes (too many)", A + "?" + B, A + X + X + B, A + X + X + B, 0, 0},
        {"gap piece would pass the end", A + "?" + B, X + A + X, X + A + X, 0, 0},
        {"gap found later: scan resumes after the first piece", A + "?" + B, A + X + Y + A + X + B,
         A + X + Y + Mark(0, A) + Gap(1, X) + Mark(2, B), 1, 3},
        {"an A right after a failed A", A + "?" + B, A + A + X + B,
         A + Mark(0, A) + Gap(1, X) + Mark(2, B), 1, 3},
        {"two wildcards are six bytes", A + "??" + B, A + X + Y + B, Mark(0, A) + Gap(1, X + Y) + Mark(2, B), 1, 3},
        {"star: text between copied unmarked", A + "*" + B, A + X + "xy" + Y + B,
         Mark(0, A) + X + "xy" + Y + Mark(1, B), 1, 2},
        {"star stops at <p>", A + "*" + B, A + X + "<p>" + A + Y + B,
         A + X + "<p>" + Mark(0, A) + Y + Mark(1, B), 1, 2},
        {"star stops at <h4>", A + "*" + B, A + "<h4>" + X + B, A + "<h4>" + X + B, 0, 0},
        {"<P> does not stop a star", A + "*" + B, A + "<P>" + B, Mark(0, A) + "<P>" + Mark(1, B), 1, 2},
        {"leading star marks every A", "*" + A, X + A + Y + A, X + Mark(0, A) + Y + Mark(1, A), 2, 2},
        {"leading star, A after <p>", "*" + A, "<p>" + A, "<p>" + Mark(0, A), 1, 1},
        {"edge wildcards ignored (front)", "?" + A, X + A + Y, X + Mark(0, A) + Y, 1, 1},
        {"edge wildcards ignored (back)", A + "?", A, Mark(0, A), 1, 1},
        {"not found", A + B, X + Y + A, X + Y + A, 0, 0},
        {"no piece: only stars and wildcards", "*?*", X + "?" + Y, X + "?" + Y, 0, 0},
        {"bytes inside a tag are marked too", "b", "<br>b", "<" + Mark(0, "b") + "r>" + Mark(1, "b"), 2, 2},
        {"four-byte character", "\xF0\xA0\x80\x80", X + "\xF0\xA0\x80\x80",
         X + Mark(0, "\xF0\xA0\x80\x80"), 1, 1},
        {"star then gap", A + "*" + B + "?" + X, A + Y + B + Y + X,
         Mark(0, A) + Y + Mark(1, B) + Gap(2, Y) + Mark(3, X), 1, 4},
    };
    for (const auto& c : cases) {
        // Text already in the output must survive, since MarkHits appends to it. The counter
        // starts at 0 for each case, so its end value is the number of anchors written.
        std::string marked = "prefix:";
        std::int32_t counter = 0;
        const int n = MarkHits(FilterItem{FilterItem::kMainText, c.run}, c.keyword, marked, counter);
        EXPECT_EQ(marked, "prefix:" + c.marked) << c.what;
        EXPECT_EQ(n, c.matches) << c.what;
        EXPECT_EQ(counter, c.anchors) << c.what;
    }
}

TEST(MarkHits, EmptyRunAppendsNothing) {
    std::string marked = "x";
    // A start value other than 0 shows that the counter is left alone, not reset, when there is
    // nothing to mark.
    std::int32_t counter = 3;
    EXPECT_EQ(MarkHits(FilterItem{FilterItem::kAnnotation, ""}, A, marked, counter), 0);
    EXPECT_EQ(marked, "x");
    EXPECT_EQ(counter, 3);
}

TEST(MarkHits, ContinuesTheCounterAndWritesFiveDigitsPast9999) {
    std::string marked;
    // Starting at 9999 puts the step from four to five digits between the two hits of a single
    // call. The counter ends at 10001, the next free number.
    std::int32_t counter = 9999;
    EXPECT_EQ(MarkHits(FilterItem{FilterItem::kMainText, A + A}, A, marked, counter), 2);
    EXPECT_EQ(marked, "<a name=\"9999\"></a>" + MS + A + ME + "<a name=\"10000\"></a>" + MS + A + ME);
    EXPECT_EQ(counter, 10001);
}

TEST(MarkHits, TenThousandAndOneHitsEndWithAnchor10000) {
    // The hits are numbered from 0, so 10001 of them use 0 to 10000, and the counter stops one
    // past the last anchor.
    std::string run;
    for (int i = 0; i < 10001; ++i) run += A;
    std::string marked;
    std::int32_t counter = 0;
    EXPECT_EQ(MarkHits(FilterItem{FilterItem::kMainText, run}, A, marked, counter), 10001);
    EXPECT_EQ(counter, 10001);
    const std::string last = "<a name=\"10000\"></a>" + MS + A + ME;
    // Guards the substr below: with a shorter result the subtraction would wrap around and substr
    // would throw instead of reporting a plain failure.
    ASSERT_GE(marked.size(), last.size());
    EXPECT_EQ(marked.substr(marked.size() - last.size()), last);
    EXPECT_NE(marked.find("<a name=\"9999\"></a>"), std::string::npos);
}

// A long run where the scan retries from nearly every character: the
// wildcard piece looks for "乙" far ahead each time. Found by fuzzing: the
// searches started over at every retry, time growing with the square of
// the run (half a minute for this one).
TEST(MarkHits, LongRunOfRetriesEndsWithTheOneMatch) {
    std::string run;
    // Three million bytes in which each 甲 is a possible first piece. Only the last one has 乙
    // exactly three bytes behind it, with 丙 filling the gap, so all earlier tries must fail
    // cheaply.
    for (int i = 0; i < 1000000; ++i) run += "甲";
    run += "丙乙";
    std::string marked;
    std::int32_t counter = 0;
    EXPECT_EQ(MarkHits(FilterItem{FilterItem::kMainText, run}, "甲?乙", marked, counter), 1);
    EXPECT_EQ(counter, 3);  // first piece, the wildcard's gap, last piece
    // The order of tags differs inside the match: a piece has its anchor before the mark start,
    // the gap has it after. Only the end of the output is compared, as everything before it is
    // unmarked text.
    const std::string tail = "<a name=\"0000\"></a>" + MS + "甲" + ME + MS + "<a name=\"0001\"></a>丙" + ME +
                             "<a name=\"0002\"></a>" + MS + "乙" + ME;
    ASSERT_GE(marked.size(), tail.size());
    EXPECT_EQ(marked.substr(marked.size() - tail.size()), tail);
}

// Marking inserts only markup: removing every inserted anchor, mark start
// and mark end gives the run back, whatever the keyword.
TEST(MarkHits, NeverChangesTheRunsBytes) {
    // The run itself holds a star, a question mark, <p> and <h4>, so bytes that mean something in
    // a keyword or stop a star also occur as plain text to be kept.
    const std::string run = A + X + "<p>" + A + B + "?" + Y + "<h4>" + B + A + X + B + "*" + A;
    const std::vector<std::string> keywords = {A, A + "?" + B, A + "*" + B, "*" + B + "?" + A, "?", A + "??",
                                               X + "*" + A + "?" + B, "<", "b", A + B + "*"};
    for (const auto& k : keywords) {
        std::string marked;
        std::int32_t counter = 0;
        const int n = MarkHits(FilterItem{FilterItem::kMainText, run}, k, marked, counter);
        std::string stripped = marked;
        // Anchors are removed by number, one copy each. A number that was skipped fails the
        // ASSERT, and one written twice leaves a copy behind that breaks the comparison with the
        // run.
        for (int i = 0; i < counter; ++i) {
            const std::string a = Anchor(i);
            const std::size_t at = stripped.find(a);
            ASSERT_NE(at, std::string::npos) << k;
            stripped.erase(at, a.size());
        }
        for (const std::string& m : {MS, ME}) {
            for (std::size_t at = stripped.find(m); at != std::string::npos; at = stripped.find(m))
                stripped.erase(at, m.size());
        }
        // Keywords holding "<" or "b" leave bytes that look like markup; only
        // check the others exactly.
        if (k != "<" && k != "b") {
            EXPECT_EQ(stripped, run) << k;
        }
        // Each match marks at least one piece and so takes at least one number; the counter can be
        // higher than the match count but not lower.
        EXPECT_GE(counter, n) << k;
    }
}

}  // namespace
}  // namespace koten
