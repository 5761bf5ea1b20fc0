/*
 * Turns the text of an advanced query into positive items and exclusions, or into a refusal with a
 * message for the reader. The text is cut into tokens at spaces, and each token is classed as an
 * operator or a keyword. All keywords then go through the plain query's check together, before one
 * pass from left to right pairs operators with their neighbours. MarkedKeywords works on the
 * parsed result and flattens its positive items back into one string.
 */
#include "core/search/advanced_query.h"

#include "core/common/utf.h"
#include "core/search/query_check.h"

namespace koten {

namespace {

struct Token {
    // The whole token as typed, with any leading "-" or "/n"; the fields after isOperator mean
    // something only when it is true.
    std::u16string text;
    bool isOperator = false;
    AdvancedItem::Kind kind = AdvancedItem::kKeyword;
    bool distanceOk = false;
    std::uint32_t distance = 0;
};

std::vector<std::u16string> SplitTokens(const std::u16string& query) {
    std::vector<std::u16string> tokens;
    std::u16string t;
    for (char16_t c : query) {
        // A run of separators yields no empty token, so later code may look at text[0] of every
        // token.
        if (c == u' ' || c == u'\u3000') {
            if (!t.empty()) tokens.push_back(t);
            t.clear();
        } else {
            t.push_back(c);
        }
    }
    if (!t.empty()) tokens.push_back(t);
    return tokens;
}

// NEAR, NEAR/n, BEFORE, BEFORE/n (the distance checked later, so that a bad
// one is named as such rather than as stray letters).
Token Classify(const std::u16string& text) {
    Token t;
    t.text = text;
    for (const auto& [name, kind] : {std::pair<std::u16string, AdvancedItem::Kind>{u"NEAR", AdvancedItem::kNear},
                                     std::pair<std::u16string, AdvancedItem::Kind>{u"BEFORE", AdvancedItem::kBefore}}) {
        if (text.compare(0, name.size(), name) != 0) continue;
        // Only the bare name or the name followed by "/" is an operator: "NEARBY" stays a keyword.
        if (text.size() > name.size() && text[name.size()] != u'/') continue;
        t.isOperator = true;
        t.kind = kind;
        const std::u16string digits = text.size() > name.size() ? text.substr(name.size() + 1) : std::u16string();
        std::uint32_t n = 0;
        // At most three digits keep n below 1000, so the sum cannot overflow; a bare "NEAR" or
        // "NEAR/" has no digits and fails here.
        bool ok = !digits.empty() && digits.size() <= 3;
        for (char16_t c : digits) {
            ok = ok && c >= u'0' && c <= u'9';
            if (ok) n = n * 10 + static_cast<std::uint32_t>(c - u'0');
        }
        t.distanceOk = ok && n <= kMaxNearDistance;
        t.distance = n;
        return t;
    }
    return t;
}

std::string OperatorName(AdvancedItem::Kind kind) { return kind == AdvancedItem::kNear ? "NEAR" : "BEFORE"; }

AdvancedCheck Refuse(std::string message) { return {false, std::move(message)}; }

}  // namespace

AdvancedCheck ParseAdvancedQuery(const std::u16string& query, AdvancedQuery& out) {
    out = {};
    std::vector<Token> tokens;
    for (const std::u16string& text : SplitTokens(query)) tokens.push_back(Classify(text));

    // The keywords pass the plain checks (characters, length) first.
    std::u16string keywords;
    for (const Token& t : tokens) {
        if (t.isOperator) continue;
        const std::u16string k = t.text[0] == u'-' ? t.text.substr(1) : t.text;
        // A lone "-" adds nothing here; the pass below refuses it with its own message.
        if (k.empty()) continue;
        if (!keywords.empty()) keywords += u' ';
        keywords += k;
    }
    if (tokens.empty()) return Refuse(kMsgNoKeyword);
    if (!keywords.empty()) {
        const QueryCheck plain = CheckQuery(keywords);
        if (!plain.ok()) return Refuse(plain.Message());
    }

    AdvancedQuery parsed;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A pair consumes its operator, so one met here has no keyword before it.
        if (t.isOperator) return Refuse("「" + Utf16ToUtf8(t.text) + "」" + kMsgOperatorWithoutKeyword);
        const bool excluded = t.text[0] == u'-';
        if (i + 1 < tokens.size() && tokens[i + 1].isOperator) {
            const Token& op = tokens[i + 1];
            const std::string name = OperatorName(op.kind);
            if (!op.distanceOk) return Refuse("「" + name + "」" + kMsgBadDistance);
            if (i + 2 >= tokens.size() || tokens[i + 2].isOperator)
                return Refuse("「" + Utf16ToUtf8(op.text) + "」" + kMsgOperatorWithoutKeyword);
            const Token& right = tokens[i + 2];
            // Tested here because the next round would start at that second operator and report a
            // missing keyword instead of a chain.
            if (i + 3 < tokens.size() && tokens[i + 3].isOperator) return Refuse(kMsgOperatorChain);
            if (excluded || right.text[0] == u'-') return Refuse(kMsgExcludedOperand);
            if (t.text.find(u'*') != std::u16string::npos || right.text.find(u'*') != std::u16string::npos)
                return Refuse(kMsgStarOperand);
            parsed.items.push_back({op.kind, t.text, right.text, op.distance});
            // With the loop's own step this passes three tokens: in "甲 NEAR/5 乙 丙" the next round
            // starts at 丙.
            i += 2;
            continue;
        }
        if (excluded) {
            if (t.text.size() == 1) return Refuse(kMsgEmptyExclusion);
            parsed.exclusions.push_back(t.text.substr(1));
            continue;
        }
        parsed.items.push_back({AdvancedItem::kKeyword, t.text, {}, 0});
    }
    if (parsed.items.empty()) return Refuse(kMsgOnlyExclusions);
    out = std::move(parsed);
    return {};
}

std::u16string MarkedKeywords(const AdvancedQuery& query) {
    std::u16string out;
    const auto add = [&out](const std::u16string& k) {
        if (!out.empty()) out += u' ';
        out += k;
    };
    // Items keep query order, left operand first: "甲 NEAR/5 乙 -丙 丁" gives "甲 乙 丁".
    for (const AdvancedItem& item : query.items) {
        add(item.first);
        if (item.kind != AdvancedItem::kKeyword) add(item.second);
    }
    return out;
}

}  // namespace koten
