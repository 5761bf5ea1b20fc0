/*
 * Turns a keyword into numbered pattern characters grouped into phrases. BuildKeywordPattern
 * normalises the stars and checks the length first, then drops slotless characters, so a keyword
 * too long for the buffer fails even if dropping would have shortened it.
 */
#include "core/search/keyword_pattern.h"
#include "core/common/utf.h"

#include "core/search/term_slot.h"

namespace koten {

namespace {


}  // namespace

// "**a**b" becomes "a*b*". An empty keyword or one of stars alone leaves out empty and still
// returns true.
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
        std::uint32_t cp = 0;
        const std::size_t len = DecodeUtf16(pattern, i, cp);
        if (CharToTermSlot(cp) >= 0) kept.append(pattern, i, len);
        // The loop's own ++i adds the last unit, so a surrogate pair advances by two in all.
        i += len - 1;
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
        // Positions run on across phrases: "a*?b" numbers a, ? and b 0, 1 and 2, in phrases 0, 1
        // and 1.
        pc.position = pattern.length++;
        pc.phrase = phrase;
        if (c == u'?' || c == u'\uFF1F') {
            pc.wildcard = true;
        } else {
            i += DecodeUtf16(units, i, pc.cp) - 1;
        }
        pattern.chars.push_back(pc);
    }
    pattern.phrases = phrase;  // every phrase ends with a "*"
    return true;
}

}  // namespace koten
