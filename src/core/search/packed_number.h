// Packed numbers of the posting lists, written and read (layout in
// index_format.h): 1 byte below 0x80, 2 bytes for 0x80-0xBF, 3 for
// 0xC0-0xFF as the first byte; values up to 0x3FFFFF.
#pragma once

#include <cstdint>
#include <string>

namespace koten {

inline constexpr std::uint32_t kMaxPacked = 0x3FFFFF;

// Bytes the number takes that starts with this byte.
inline std::uint32_t PackedLength(std::uint8_t first) { return 1u + (first >= 0x80) + (first >= 0xC0); }

// Bytes value takes when written (value <= kMaxPacked).
inline std::uint32_t PackedSize(std::uint32_t value) { return value < 0x80 ? 1 : value < 0x4000 ? 2 : 3; }

// Decodes the number at p, of which PackedLength(p[0]) bytes must be
// readable; returns that length.
inline std::uint32_t DecodePacked(const std::uint8_t* p, std::uint32_t& value) {
    const std::uint32_t b0 = p[0];
    if (b0 < 0x80) {
        value = b0;
        return 1;
    }
    if (b0 < 0xC0) {
        value = ((b0 & 0x3F) << 8) | p[1];
        return 2;
    }
    value = ((b0 & 0x3F) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    return 3;
}

// Appends value (bits above kMaxPacked are dropped).
inline void AppendPacked(std::string& out, std::uint32_t value) {
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x4000) {
        out.push_back(static_cast<char>(0x80 | (value >> 8)));
        out.push_back(static_cast<char>(value & 0xFF));
    } else {
        out.push_back(static_cast<char>(0xC0 | ((value >> 16) & 0x3F)));
        out.push_back(static_cast<char>((value >> 8) & 0xFF));
        out.push_back(static_cast<char>(value & 0xFF));
    }
}

}  // namespace koten
