// Little-endian reads and writes of fixed-width numbers in byte buffers.
// Every data-set format stores its numbers little-endian whatever the host.
#pragma once

#include <cstdint>
#include <string>

namespace koten {

// Bytes are combined by value, so p needs no alignment and the host's byte order plays no part: 34
// 12 gives 0x1234.
inline std::uint16_t GetLE16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// moved up by 24 would run into the sign bit.
inline std::uint32_t GetLE32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The same 32 bits taken as two's complement: FF FF FF FF gives -1.
inline std::int32_t GetLE32s(const unsigned char* p) { return static_cast<std::int32_t>(GetLE32(p)); }

inline void PutLE16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutLE32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline void AppendLE16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Lowest byte goes first: 0x12345678 appends 78 56 34 12.
inline void AppendLE32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace koten
