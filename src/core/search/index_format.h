// On-disk layout of one index, shared by CIndex (reader) and CIndexWriter
// (writer). All numbers are 32-bit little-endian.
//
// "<stem>-idx.h", the index header (stem: <dir>/<base>[_desc|_content]):
//   0        100000 x i32  first block of each term slot's list, -1 = none
//   400000   200000 bytes  reserved, never interpreted
//   600000   400000 bytes  reserved, never interpreted
//   1000000  100000 x u32  document number of each list's last entry
//   1400000  n x i32       block chain: entry b = block that continues b;
//                          n = (size - 1400000) / 4, 1..3 stray bytes ignored
//
// "<stem>-idx.m", the postings: 4096-byte blocks, no header; block b is
// bytes [b * 4096, b * 4096 + 4096). A list starts at byte 0 of its first
// block and runs on through the chain; nothing marks its end inside the
// last block. A list is a run of document entries, documents ascending,
// ending with the entry whose document equals the slot's last document:
//   packed  document delta (first entry: the document number itself)
//   u16     length in bytes of the position data that follows
//   packed  one per occurrence: position delta (first: the position)
//
// Packed number, most significant byte first, length from the first byte:
//   0x00-0x7F  1 byte   value = b0
//   0x80-0xBF  2 bytes  value = (b0 & 0x3F) << 8 | b1
//   0xC0-0xFF  3 bytes  value = (b0 & 0x3F) << 16 | b1 << 8 | b2
#pragma once

#include <cstdint>

namespace koten::index_format {

inline constexpr std::uint32_t kSlots = 100000;
inline constexpr std::uint32_t kFirstBlockOffset = 0;
inline constexpr std::uint32_t kReserved1Offset = 400000;
inline constexpr std::uint32_t kReserved1Size = 200000;
inline constexpr std::uint32_t kReserved2Offset = 600000;
inline constexpr std::uint32_t kReserved2Size = 400000;
inline constexpr std::uint32_t kLastDocOffset = 1000000;
inline constexpr std::uint32_t kChainOffset = 1400000;
inline constexpr std::uint32_t kBlock = 4096;
inline constexpr const char* kHeaderSuffix = "-idx.h";
inline constexpr const char* kPostingSuffix = "-idx.m";

}  // namespace koten::index_format
