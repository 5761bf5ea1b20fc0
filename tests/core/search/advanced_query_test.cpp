// What the advanced syntax accepts, how it reads it, and what it refuses
// with which reason.
#include <gtest/gtest.h>

#include "core/common/utf.h"
#include "core/search/advanced_query.h"
#include "core/search/query_check.h"

namespace koten {
namespace {

TEST(AdvancedQuery, RefusesWithItsReason) {
    // An operator that lacks a keyword is quoted as typed, distance included, while one with a bad
    // distance is quoted by name alone. Of two operators in a row the first is named. Lower-case
    // "near" is not an operator, so its characters are refused one by one like those of a keyword.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"", kMsgNoKeyword},
        {u"\u3000 ", kMsgNoKeyword},
        {u"-明月", kMsgOnlyExclusions},
        {u"-明月 -秋", kMsgOnlyExclusions},
        {u"明月 -", kMsgEmptyExclusion},
        {u"NEAR/5 明月", std::string("「NEAR/5」") + kMsgOperatorWithoutKeyword},
        {u"明月 NEAR/5", std::string("「NEAR/5」") + kMsgOperatorWithoutKeyword},
        {u"明月 BEFORE/2 NEAR/3 秋", std::string("「BEFORE/2」") + kMsgOperatorWithoutKeyword},
        {u"明月 NEAR 秋", std::string("「NEAR」") + kMsgBadDistance},
        {u"明月 NEAR/ 秋", std::string("「NEAR」") + kMsgBadDistance},
        {u"明月 BEFORE/301 秋", std::string("「BEFORE」") + kMsgBadDistance},
        {u"明月 NEAR/x 秋", std::string("「NEAR」") + kMsgBadDistance},
        {u"明 NEAR/5 月 NEAR/5 秋", kMsgOperatorChain},
        {u"-明 NEAR/5 月", kMsgExcludedOperand},
        {u"明 NEAR/5 -月", kMsgExcludedOperand},
        {u"明*月 NEAR/5 秋", kMsgStarOperand},
        {u"明月 near/5 秋", std::string(kMsgInvalidCharacters) + "「n」「e」「a」「r」「/」「5」"},
        {u"明月 -a", std::string(kMsgInvalidCharacters) + "「a」"},
    };
    for (const auto& [query, message] : cases) {
        AdvancedQuery parsed;
        // Filled beforehand so that the check below fails unless a refused query also clears what
        // the caller's object held.
        parsed.exclusions.push_back(u"leftover");
        const AdvancedCheck check = ParseAdvancedQuery(query, parsed);
        EXPECT_FALSE(check.ok) << Utf16ToUtf8(query);
        EXPECT_EQ(check.message, message) << Utf16ToUtf8(query);
        EXPECT_TRUE(parsed.items.empty() && parsed.exclusions.empty()) << Utf16ToUtf8(query);
    }
}

TEST(AdvancedQuery, ReadsItemsExclusionsAndMarkedKeywords) {
    AdvancedQuery q;
    // The ideographic space separates words like the ASCII one, and an exclusion may stand between
    // items without joining or splitting them. A star is accepted in an exclusion, though an
    // operand with one is refused.
    ASSERT_TRUE(ParseAdvancedQuery(u"明月 NEAR/5\u3000秋 -酒 花?  BEFORE/0 落 -春*風 夜", q).ok);
    ASSERT_EQ(q.items.size(), 3u);
    EXPECT_EQ(q.items[0].kind, AdvancedItem::kNear);
    EXPECT_EQ(q.items[0].first, u"明月");
    EXPECT_EQ(q.items[0].second, u"秋");
    EXPECT_EQ(q.items[0].distance, 5u);
    EXPECT_EQ(q.items[1].kind, AdvancedItem::kBefore);
    EXPECT_EQ(q.items[1].first, u"花?");
    EXPECT_EQ(q.items[1].distance, 0u);
    EXPECT_EQ(q.items[2].kind, AdvancedItem::kKeyword);
    EXPECT_EQ(q.items[1].second, u"落");
    EXPECT_EQ(q.items[2].first, u"夜");
    EXPECT_EQ(q.exclusions, (std::vector<std::u16string>{u"酒", u"春*風"}));
    // Both operands of a pair are listed in query order, without the exclusions.
    EXPECT_EQ(MarkedKeywords(q), u"明月 秋 花? 落 夜");
    // 300 is the largest distance, as 301 is refused above. The same object is parsed into again:
    // items[0] had distance 5, so 300 shows that the old items were replaced.
    ASSERT_TRUE(ParseAdvancedQuery(u"明 NEAR/300 月", q).ok);
    EXPECT_EQ(q.items[0].distance, 300u);
}

}  // namespace
}  // namespace koten
