/*
 * Judges a query by its text alone: whether it can be searched, and which characters a search
 * would pass over. CheckQuery looks for refused characters, then for a query without keywords,
 * then for length, and stops at the first problem, which QueryCheck::Message puts into words.
 * FindIgnoredCharacters is a separate scan for queries that passed. Both scans treat U+3000 as a
 * gap, while SplitKeywords, which supplies the keywords for the length test, cuts at ASCII spaces
 * only.
 */
#include "core/search/query_check.h"

#include <cstdio>

#include "core/common/utf.h"
#include "core/search/keyword_pattern.h"
#include "core/search/term_slot.h"

namespace koten {

namespace {

// Each code point in 「」, a control character as U+XXXX (it has no face).
std::string QuotedCharacters(const std::u16string& s) {
    std::string text;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = DecodeUtf16(s, i, cp);
        text += "「";
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            text += buf;
        } else {
            text += Utf16ToUtf8(s.substr(i, len));
        }
        text += "」";
        i += len;
    }
    return text;
}

}  // namespace

std::vector<std::u16string> SplitKeywords(const std::u16string& query) {
    std::vector<std::u16string> keywords;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find(u' ', start);
        if (end == std::u16string::npos) end = query.size();
        // Leading and doubled spaces give end == start and add nothing, so "明月  山" yields just 明月
        // and 山.
        if (end > start) keywords.push_back(query.substr(start, end - start));
        start = end + 1;
    }
    return keywords;
}

QueryCheck CheckQuery(const std::u16string& query) {
    QueryCheck check;
    bool any = false;
    // Single UTF-16 units suffice: both halves of a surrogate pair lie above U+0100 and pass, so a
    // refused character is one unit.
    for (char16_t c : query) {
        if (c == u' ' || c == u'\u3000') continue;
        if (IsKeywordCharacter(c)) {
            any = true;
        } else if (check.invalidCharacters.find(c) == std::u16string::npos) {
            check.invalidCharacters.push_back(c);
        }
    }
    if (!check.invalidCharacters.empty()) {
        check.problem = QueryProblem::kInvalidCharacters;
        return check;
    }
    // A lone "*" or "?" sets any, so only an empty query or one of spaces stops here.
    if (!any) {
        check.problem = QueryProblem::kNoKeyword;
        return check;
    }
    // Text joined by U+3000 is measured as one keyword: two parts of 200 ideographs each are too
    // long together.
    for (const std::u16string& keyword : SplitKeywords(query)) {
        std::u16string normalised;
        if (!NormaliseKeyword(keyword, normalised)) {
            check.problem = QueryProblem::kKeywordTooLong;
            check.keyword = keyword;
            return check;
        }
    }
    return check;
}

std::string QueryCheck::Message() const {
    switch (problem) {
    case QueryProblem::kNone:
        return {};
    case QueryProblem::kNoKeyword:
        return kMsgNoKeyword;
    case QueryProblem::kKeywordTooLong:
        return kMsgKeywordTooLong;
    case QueryProblem::kInvalidCharacters: {
        return kMsgInvalidCharacters + QuotedCharacters(invalidCharacters);
    }
    }
    return {};
}

IgnoredCharacters FindIgnoredCharacters(const std::u16string& query) {
    IgnoredCharacters found;
    std::u16string keyword;
    bool searchable = false;
    bool ignoredHere = false;
    const auto endKeyword = [&] {
        // "*" alone is not listed, since nothing in it was ignored; "。*" is listed, but "。?" is
        // not, because "?" makes the keyword searchable.
        if (!keyword.empty() && !searchable && ignoredHere) found.emptyKeywords.push_back(keyword);
        keyword.clear();
        searchable = false;
        ignoredHere = false;
    };
    for (std::size_t i = 0; i < query.size();) {
        const char16_t c = query[i];
        if (c == u' ' || c == u'\u3000') {
            endKeyword();
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t len = DecodeUtf16(query, i, cp);
        const std::u16string unit = query.substr(i, len);
        keyword += unit;
        i += len;
        if (c == u'*') continue;
        if (c == u'?' || c == u'\uFF1F' || CharToTermSlot(cp) >= 0) {
            searchable = true;
            continue;
        }
        ignoredHere = true;
        if (found.characters.find(unit) == std::u16string::npos) found.characters += unit;
    }
    endKeyword();
    return found;
}

std::string IgnoredCharacters::Message() const {
    // No keyword is lost by this return: ignoredHere is set only where characters holds the
    // ignored character.
    if (characters.empty()) return {};
    std::string text = QuotedCharacters(characters) + kMsgIgnoredCharacters;
    for (const std::u16string& k : emptyKeywords) text += "「" + Utf16ToUtf8(k) + "」" + kMsgKeywordFindsNothing;
    return text;
}

// For display rather than splitting: SplitKeywords would take the returned text as one keyword.
std::u16string WithIdeographicSeparators(const std::u16string& query) {
    std::u16string out = query;
    for (char16_t& c : out)
        if (c == u' ') c = u'\u3000';
    return out;
}

}  // namespace koten
