// One keyword turned into its search pattern, before any index is read.
//
//  1. Normalise: leading "*" skipped, runs of "*" written as one, a final
//     "*" appended; the result must fit the 300-unit pattern buffer (its
//     terminating zero included), so at most 299 units with the final "*".
//  2. Drop every code point without a term slot ("*" and "?" stay); a
//     surrogate pair is one code point, an unpaired surrogate has no slot.
//  3. Pattern characters: term characters and the wildcards "?" and U+FF1F,
//     numbered from 0 over the keyword; "*" ends a phrase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

// Pattern buffer: the normalised keyword, its final "*" and a zero.
inline constexpr std::size_t kPatternBufferUnits = 300;
// Largest gap, in text positions, between consecutive phrases.
inline constexpr std::uint32_t kMaxPhraseGap = 300;

// Step 1. False when the normalised keyword does not fit the buffer; out
// then holds the whole normalised text anyway (for the message).
bool NormaliseKeyword(const std::u16string& keyword, std::u16string& out);

// Step 2, in place.
void DropSlotlessCharacters(std::u16string& pattern);

struct PatternChar {
    std::uint32_t cp = 0;      // code point; 0 for a wildcard
    std::uint32_t position = 0;  // pattern position
    std::uint32_t phrase = 0;    // phrase number, from 0
    bool wildcard = false;
};

// Step 3 without the slots: the pattern characters in order and L.
struct KeywordPattern {
    std::vector<PatternChar> chars;
    std::uint32_t length = 0;   // L: pattern characters, wildcards included
    std::uint32_t phrases = 0;  // phrases, wildcard-only ones included
};

// Runs steps 1 to 3. False (pattern untouched) when the keyword is too long.
bool BuildKeywordPattern(const std::u16string& keyword, KeywordPattern& pattern);

}  // namespace koten
