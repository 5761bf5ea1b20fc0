// UTF-8 / UTF-16 conversions for names and user input. Invalid input never
// throws: bad UTF-8 bytes become U+FFFD, unpaired surrogates are encoded on
// their own. (Keyword conversion for the hit marker has its own rules.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace koten {

std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);
// Decodes the code point that starts at s[i]: its length in bytes, or 0
// when the bytes there are not well-formed UTF-8 or i is past the end.
std::size_t DecodeUtf8(const std::string& s, std::size_t i, std::uint32_t& cp);
// Page texts, read as the viewer and the index count characters: the
// character at t[i] (i < t.size()), i moved past it; a byte that does not
// start a whole sequence stands for itself, so every byte is counted once.
// Inline: the statistics call it for every character of the pages they read.
inline char32_t NextUtf8Char(const std::string& t, std::size_t& i) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    std::size_t len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > t.size()) len = 1;
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) {
            len = 1;
            cp = b;
            break;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}
// True when s is well-formed UTF-8 (no overlongs, no surrogates, <= U+10FFFF).
bool IsValidUtf8(const std::string& s);
// Surrogates of UTF-16.
inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline std::uint32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000u + ((static_cast<std::uint32_t>(high) - 0xD800u) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00u);
}
// The character that starts at s[i] (i < s.size()): its length in units, 2
// for a surrogate pair, else 1 with the unit itself (an unpaired surrogate
// stands for itself).
inline std::size_t DecodeUtf16(const std::u16string& s, std::size_t i, std::uint32_t& cp) {
    const char16_t c = s[i];
    if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
        cp = CombineSurrogates(c, s[i + 1]);
        return 2;
    }
    cp = c;
    return 1;
}
// Appends the UTF-16 form of one code point.
void AppendUtf16(std::u16string& out, std::uint32_t cp);
void AppendUtf8(std::string& out, std::uint32_t cp);

}  // namespace koten
