// On-disk layout of the accelerator of one index, shared by CAccelerator
// (reader) and WriteAccelerator (writer). The accelerator is derived from
// the index files alone and answers a phrase of two or more consecutive
// term slots from a few short lists instead of walking the positions of
// every character of the phrase, and a single slot from its documents and
// counts without reading its positions.
//
// "<stem>-accel.bin" beside "<stem>-idx.h" / "<stem>-idx.m" (stem:
// <dir>/<base>[_desc|_content]). Numbers are little-endian; offsets are
// 64-bit, from the start of the file.
//
//   0    8   magic "KTNACCEL"
//   8    u32 version (kVersion)
//   12   u32 segment count S (at most kMaxSegments)
//   16   u64 size of the index header file it was made from
//   24   u64 size of the index posting file
//   32   u64 IndexHeaderHash of the index header file
//   40   u64 size of this file
//   48   u64 modification time of the index posting file, nanoseconds
//            since 1970 (the header alone may come out the same after a
//            rebuild that changed a page)
//   56   8 bytes reserved, zero
//   64   S x 48 bytes, the segment table, one per run of documents:
//          u32 first document, u32 end document (exclusive, > first;
//          segments ascend and do not overlap)
//          u64 directory offset, u64 directory entries K
//          u64 list area offset, u64 list area size, u64 reserved (0)
//   directory of a segment: K x 16 bytes, keys strictly ascending:
//          u64 key = a << 17 | b, the term slots a, b of a bigram, or
//              a << 17 | kSingle for the list of slot a alone
//          u64 list offset inside the list area (the first 0,
//              non-decreasing); the list runs to the next entry's offset
//              or to the end of the area
//   list of bigram (a, b) in a segment: the documents of the segment where
//   slot a has a position p and slot b the position p + 1, with those p:
//          varint a, varint b (must repeat the key)
//          per document, documents ascending:
//            varint document - previous document (first: - first document)
//            varint count of positions (>= 1)
//            varint bytes of position data that follow
//            count varints: position deltas (the first is the position)
//   list of slot a alone in a segment (its documents and hit counts, so
//   that a keyword of one character reads no positions):
//          varint a, varint kSingle
//          per document: varint document delta (as above), varint count
//
// varint: unsigned LEB128, at most 10 bytes.
//
// A position of a slot is exactly what its posting list holds (the
// walk's reading: the first position always, then more while position
// bytes remain), so variant-group slots pair like any other slot and a
// folded phrase reads its group slots' bigrams.
#pragma once

#include <cstddef>
#include <cstdint>

namespace koten::accel_format {

inline constexpr char kMagic[8] = {'K', 'T', 'N', 'A', 'C', 'C', 'E', 'L'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kSegmentSize = 48;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::uint32_t kMaxSegments = 1u << 20;
inline constexpr const char* kSuffix = "-accel.bin";
inline constexpr unsigned kSlotBits = 17;
inline constexpr std::uint32_t kSingle = (1u << kSlotBits) - 1;  // no slot is this high

inline std::uint64_t BigramKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << kSlotBits) | b;
}

// Identity of the index header the accelerator belongs to: a 64-bit mix
// of its bytes, eight at a time (fast enough to run at every open).
inline std::uint64_t IndexHeaderHash(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = 0;
        for (int k = 0; k < 8; ++k) w |= static_cast<std::uint64_t>(p[i + k]) << (8 * k);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

}  // namespace koten::accel_format
