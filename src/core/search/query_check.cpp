#include "core/search/query_check.h"

#include <cstdio>

#include "core/common/utf.h"
#include "core/search/keyword_pattern.h"

namespace koten {

std::vector<std::u16string> SplitKeywords(const std::u16string& query) {
    std::vector<std::u16string> keywords;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find(u' ', start);
        if (end == std::u16string::npos) end = query.size();
        if (end > start) keywords.push_back(query.substr(start, end - start));
        start = end + 1;
    }
    return keywords;
}

QueryCheck CheckQuery(const std::u16string& query) {
    QueryCheck check;
    bool any = false;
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
    if (!any) {
        check.problem = QueryProblem::kNoKeyword;
        return check;
    }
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
        std::string text = kMsgInvalidCharacters;
        for (char16_t c : invalidCharacters) {
            text += "「";
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
                text += buf;
            } else {
                AppendUtf8(text, c);
            }
            text += "」";
        }
        return text;
    }
    }
    return {};
}

}  // namespace koten
