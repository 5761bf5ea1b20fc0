// The advanced query syntax, an opt-in layer over the plain one (the plain
// syntax, its checks and its results never change; query_check.h).
//
//   甲          a keyword, exactly as in the plain syntax ("*", "?", variant
//               folding); pages holding it
//   -甲         pages holding 甲 are left out of the result
//   甲 NEAR/n 乙   pages with a hit of 甲 and a hit of 乙 at most n apart, in
//               either order
//   甲 BEFORE/n 乙 the same with 甲 first
//
// Tokens are separated by ASCII spaces or U+3000. "n apart" counts the
// index's positions strictly between the two hits: the last position of the
// first hit p, the first of the second q, q - p - 1 <= n (so neighbours are 0
// apart); hits that overlap are never a pair. A hit's positions are those of
// its characters, "?" included; positions are the index's numbering of the
// page (the characters it holds, in the search target's text).
//
// Combination: the positive items (keywords and NEAR/BEFORE pairs) combine
// as the plain query's keywords do, all of them (AND) or any (OR); the
// exclusions then remove their pages from that result, in either mode.
// Refused, each with its reason: a chain (甲 NEAR/3 乙 NEAR/3 丙), an
// operator without a keyword on each side, a missing or too large n, an
// excluded or "*" keyword beside NEAR/BEFORE, "-" alone, and a query of
// exclusions only; every keyword also passes the plain checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

// The largest n of NEAR/n and BEFORE/n (the gap "*" allows).
inline constexpr std::uint32_t kMaxNearDistance = 300;

inline constexpr const char* kMsgOperatorWithoutKeyword = "の前と後にはキーワードが要ります。";
inline constexpr const char* kMsgBadDistance = "の後には「/」と0から300までの文字数を書いて下さい（例：NEAR/5）。";
inline constexpr const char* kMsgOperatorChain =
    "NEAR と BEFORE は二つのキーワードを結ぶだけです。続けて三つ以上は結べません。";
inline constexpr const char* kMsgExcludedOperand = "除外（-）するキーワードは NEAR や BEFORE で結べません。";
inline constexpr const char* kMsgStarOperand = "NEAR や BEFORE で結ぶキーワードには「*」を使えません。";
inline constexpr const char* kMsgEmptyExclusion = "「-」の後に除外するキーワードがありません。";
inline constexpr const char* kMsgOnlyExclusions =
    "除外（-）するキーワードだけでは検索できません。探すキーワードを一つ以上入れて下さい。";

struct AdvancedItem {
    enum Kind { kKeyword, kNear, kBefore } kind = kKeyword;
    std::u16string first;   // the keyword, or the left operand
    std::u16string second;  // the right operand of NEAR/BEFORE
    std::uint32_t distance = 0;
};

struct AdvancedQuery {
    std::vector<AdvancedItem> items;         // positive, in query order
    std::vector<std::u16string> exclusions;  // without their "-"
};

struct AdvancedCheck {
    bool ok = true;
    std::string message;  // the reader's message (UTF-8) when refused
};

// Parses and checks; on refusal out is left empty.
AdvancedCheck ParseAdvancedQuery(const std::u16string& query, AdvancedQuery& out);

// The positive keywords joined by ASCII spaces: what a result page is
// composed for (exclusions are on no page found). The hits of a NEAR/BEFORE
// pair's keywords then keep their marks only where they take part in a pair
// (page_marks.h), so a page marks the hits the search counted.
std::u16string MarkedKeywords(const AdvancedQuery& query);

}  // namespace koten
