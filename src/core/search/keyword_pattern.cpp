#include "core/search/keyword_pattern.h"

#include "core/search/term_slot.h"

namespace koten {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool NormaliseKeyword(const std::u16string& keyword, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < keyword.size() && keyword[i] == u'*') ++i;
    for (; i < keyword.size(); ++i) {
        if (keyword[i] == u'*' && !out.empty() && out.back() == u'*') continue;
        out.push_back(keyword[i]);
    }
    if (!out.empty() && out.back() != u'*') out.push_back(u'*');
    return out.size() + 1 <= kPatternBufferUnits;
}

void DropSlotlessCharacters(std::u16string& pattern) {
    std::u16string kept;
    kept.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'*' || c == u'?') {
            kept.push_back(c);
            continue;
        }
        if (IsHigh(c) && i + 1 < pattern.size() && IsLow(pattern[i + 1])) {
            const std::uint32_t cp = 0x10000u + ((static_cast<std::uint32_t>(c) - 0xD800u) << 10) +
                                     (static_cast<std::uint32_t>(pattern[i + 1]) - 0xDC00u);
            if (CharToTermSlot(cp) >= 0) kept.append(pattern, i, 2);
            ++i;
            continue;
        }
        if (CharToTermSlot(c) >= 0) kept.push_back(c);
    }
    pattern.swap(kept);
}

bool BuildKeywordPattern(const std::u16string& keyword, KeywordPattern& pattern) {
    std::u16string units;
    if (!NormaliseKeyword(keyword, units)) return false;
    DropSlotlessCharacters(units);
    pattern = KeywordPattern{};
    std::uint32_t phrase = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'*') {
            ++phrase;
            continue;
        }
        PatternChar pc;
        pc.position = pattern.length++;
        pc.phrase = phrase;
        if (c == u'?' || c == u'\uFF1F') {
            pc.wildcard = true;
        } else if (IsHigh(c) && i + 1 < units.size() && IsLow(units[i + 1])) {
            pc.cp = 0x10000u + ((static_cast<std::uint32_t>(c) - 0xD800u) << 10) +
                    (static_cast<std::uint32_t>(units[i + 1]) - 0xDC00u);
            ++i;
        } else {
            pc.cp = c;
        }
        pattern.chars.push_back(pc);
    }
    pattern.phrases = phrase;  // every phrase ends with a "*"
    return true;
}

}  // namespace koten
