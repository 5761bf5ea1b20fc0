// Checking a query before it is searched, without an index. The search
// panel and koten-tool use it to tell the reader what is wrong; SearchAnd
// and SearchOr apply the same rules.
//
// A query is refused when it holds no keyword, when it holds a character
// below U+0100 other than " ", "*" and "?" (ASCII letters, digits, other
// punctuation, control characters, Latin-1), or when one of its keywords
// (runs between ASCII spaces) does not fit the pattern buffer after "*"
// runs are collapsed: 298 UTF-16 units, 299 when it ends with "*".
#pragma once

#include <string>
#include <vector>

namespace koten {

inline constexpr const char* kMsgNoKeyword = "何かキーワードを入力して検索をして下さい。";
inline constexpr const char* kMsgInvalidCharacters = "検索できない文字が含まれています：";
inline constexpr const char* kMsgKeywordTooLong =
    "キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。";

enum class QueryProblem { kNone, kNoKeyword, kInvalidCharacters, kKeywordTooLong };

struct QueryCheck {
    QueryProblem problem = QueryProblem::kNone;
    // kInvalidCharacters: each offending character once, in order of
    // first appearance.
    std::u16string invalidCharacters;
    // kKeywordTooLong: the first keyword that is too long, as typed.
    std::u16string keyword;

    bool ok() const { return problem == QueryProblem::kNone; }
    // The reader's message (UTF-8), empty when the query is fine. Invalid
    // characters are named each in 「」, control characters as U+XXXX.
    std::string Message() const;
};

QueryCheck CheckQuery(const std::u16string& query);

// Characters the search passes over. A keyword character without a term
// slot (punctuation such as 。 or 、, symbols) is dropped from the keyword
// before it is matched, so 「明月。」 finds what 「明月」 finds; page marking
// and keyword in context look for the typed text and may mark fewer hits.
// The reader is told which characters were ignored, and which keywords
// hold nothing else and so can find nothing.
inline constexpr const char* kMsgIgnoredCharacters =
    "は検索では無視されました（索引にない文字です）。頁の印はこの文字も含めて探すので、検索の数より少ないことがあります。";
inline constexpr const char* kMsgKeywordFindsNothing = "は索引にない文字だけのキーワードなので、何も見つかりません。";

struct IgnoredCharacters {
    // Each ignored code point once, in order of first appearance (UTF-16;
    // a surrogate pair stays whole).
    std::u16string characters;
    // Keywords, as typed, that hold no searchable character (only ignored
    // characters and "*").
    std::vector<std::u16string> emptyKeywords;

    bool empty() const { return characters.empty(); }
    // The reader's message (UTF-8), one sentence per finding; empty when
    // nothing was ignored. 「。」「、」は検索では無視されました…
    std::string Message() const;
};

// Ignores ASCII space and U+3000 (separators), "*", "?" and U+FF1F
// (wildcards). Checks nothing else; the query should have passed CheckQuery.
IgnoredCharacters FindIgnoredCharacters(const std::u16string& query);

// A character a keyword may hold: anything from U+0100 up, "*" and "?".
inline bool IsKeywordCharacter(char16_t c) { return c >= 0x100 || c == u'*' || c == u'?'; }

// The keywords of a query as they are searched: the non-empty runs between
// ASCII spaces (an ideographic space stays inside its keyword).
std::vector<std::u16string> SplitKeywords(const std::u16string& query);

// The query with its ASCII space separators written as U+3000, the form the
// search panel keeps and shows once a query is accepted (page composition
// treats both spaces alike, so result pages do not change).
std::u16string WithIdeographicSeparators(const std::u16string& query);

}  // namespace koten
