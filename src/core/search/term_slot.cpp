/*
 * Maps a character to its number in the index tables by subtracting or adding a constant per code
 * point range, and builds the file stem for an index kind.
 */
#include "core/search/term_slot.h"

#include "core/common/paths.h"

namespace koten {

std::int32_t CharToTermSlot(std::uint32_t cp) {
    if (cp >= 0x3400 && cp <= 0x9FFF) return static_cast<std::int32_t>(cp - 0x3400);
    // Must come before the 0xE000 test, whose range contains this one: U+F900 gets 0x6D00 here,
    // not 0x121B5.
    if (cp >= 0xF900 && cp <= 0xFAFF) return static_cast<std::int32_t>(cp - 0x8C00);
    if (cp >= 0x20000 && cp <= 0x2A6DF) return static_cast<std::int32_t>(cp - 0x18100);
    if (cp >= 0x2F800 && cp <= 0x2FA1F) return static_cast<std::int32_t>(cp - 0x1D220);
    if (cp >= 0x3042 && cp <= 0x30F6) return static_cast<std::int32_t>(cp + 0xF7BE);
    if (cp >= 0xE000 && cp <= 0xFFFF) return static_cast<std::int32_t>(cp + 0x48B5);
    return -1;
}

std::string IndexStem(const std::string& dir, const std::string& base, int kind) {
    std::string name = base;
    if (kind == 2) name += "_content";
    else if (kind == 1) name += "_desc";
    return JoinPath(dir, name);
}

}  // namespace koten
