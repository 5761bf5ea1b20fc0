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
//   32   u64 IndexTablesHash of the index header file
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
//          varint bytes of the skip area that follows, then the skip area:
//            one skip per kSkipEvery documents past the first kSkipEvery:
//            skip k stands before the document entry (k + 1) * kSkipEvery:
//            varint the previous entry's document - the last skip's (the
//            first: - first document), varint that entry's byte offset from
//            the first entry - the last skip's (the first: - 0), so that a
//            walk can pass a run of entries without decoding them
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
#include <cstring>

namespace koten::accel_format {

inline constexpr char kMagic[8] = {'K', 'T', 'N', 'A', 'C', 'C', 'E', 'L'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kSegmentSize = 48;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::uint32_t kMaxSegments = 1u << 20;
inline constexpr const char* kSuffix = "-accel.bin";
inline constexpr unsigned kSlotBits = 17;
inline constexpr std::uint64_t kSkipEvery = 64;
inline constexpr std::uint32_t kSingle = (1u << kSlotBits) - 1;  // no slot is this high

inline std::uint64_t BigramKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << kSlotBits) | b;
}

// Identity of the index header the accelerator belongs to: a 64-bit mix
// of its bytes, 32 at a time in four independent lanes (fast enough to
// run at every open).
inline std::uint64_t Le64Word(const std::uint8_t* p) {
    std::uint64_t w = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&w, p, 8);  // one load
#else
    for (int k = 0; k < 8; ++k) w |= static_cast<std::uint64_t>(p[k]) << (8 * k);
#endif
    return w;
}

inline std::uint64_t IndexHeaderHash(const std::uint8_t* p, std::size_t n) {
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t h[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                          0x27D4EB2F165667C5ull};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            h[k] = (h[k] ^ Le64Word(p + i + 8 * static_cast<std::size_t>(k))) * kPrime;
            h[k] ^= h[k] >> 29;
        }
    std::uint64_t r = h[0] ^ (h[1] * 3) ^ (h[2] * 5) ^ (h[3] * 7);
    for (; i < n; ++i) r = (r ^ p[i]) * kPrime;
    return r ^ (r >> 32);
}

// IndexHeaderHash over bytes given piece by piece (pieces of any length):
// the same value, so that a reader can hash a table it reads by pread in
// small pieces rather than through a mapping of every page of it.
class CIndexHeaderHasher {
public:
    explicit CIndexHeaderHasher(std::size_t n)
        : m_h{0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull},
          m_nLeft(n) {}
    // At most the n bytes announced, in order.
    void Add(const std::uint8_t* p, std::size_t k) {
        while (k > 0) {
            if (m_nHeld == 0 && m_nLeft >= 32 && k >= 32) {
                Block(p);
                p += 32, k -= 32, m_nLeft -= 32;
                continue;
            }
            if (m_nLeft < 32 && m_nHeld == 0) {  // the tail, byte by byte
                m_arrTail[m_nTail++] = *p++;
                --k, --m_nLeft;
                continue;
            }
            m_arrHeld[m_nHeld++] = *p++;
            --k;
            if (m_nHeld == 32) {
                Block(m_arrHeld);
                m_nHeld = 0;
                m_nLeft -= 32;
            }
        }
    }
    std::uint64_t Finish() const {
        constexpr std::uint64_t kPrime = 0x100000001B3ull;
        std::uint64_t r = m_h[0] ^ (m_h[1] * 3) ^ (m_h[2] * 5) ^ (m_h[3] * 7);
        for (std::size_t i = 0; i < m_nTail; ++i) r = (r ^ m_arrTail[i]) * kPrime;
        return r ^ (r >> 32);
    }

private:
    void Block(const std::uint8_t* p) {
        constexpr std::uint64_t kPrime = 0x100000001B3ull;
        for (int k = 0; k < 4; ++k) {
            m_h[k] = (m_h[k] ^ Le64Word(p + 8 * static_cast<std::size_t>(k))) * kPrime;
            m_h[k] ^= m_h[k] >> 29;
        }
    }
    std::uint64_t m_h[4];
    std::size_t m_nLeft;  // bytes not yet taken into a block or the tail
    std::uint8_t m_arrHeld[32] = {};
    std::size_t m_nHeld = 0;
    std::uint8_t m_arrTail[32] = {};
    std::size_t m_nTail = 0;
};

// The hash recorded at 32: the header's first-block and last-document
// tables (the pages an open reads anyway, and what a rebuild changes),
// with the header's size; the chain is left out so that an open need not
// read it (the sizes and the posting file's time stand for it).
inline constexpr std::size_t kHashedTable = 400000, kHashedLastDoc = 1000000;

inline std::uint64_t IndexTablesHash(const std::uint8_t* header, std::size_t size) {
    constexpr std::size_t kTable = kHashedTable, kLastDoc = kHashedLastDoc;
    if (header == nullptr || size < kLastDoc + kTable) return IndexHeaderHash(header, header ? size : 0);
    return IndexHeaderHash(header, kTable) ^ (IndexHeaderHash(header + kLastDoc, kTable) * 0x9E3779B97F4A7C15ull) ^
           size;
}

// The same hash of a header of size bytes read piece by piece:
// read(at, n, add) calls add(bytes, count) over the header's bytes
// [at, at + n) in order and returns false when they cannot be read (the
// hash is then worthless: ok is set false).
template <class Read>
std::uint64_t IndexTablesHashRead(std::size_t size, Read read, bool& ok) {
    auto hashOf = [&](std::size_t at, std::size_t n) {
        CIndexHeaderHasher h(n);
        ok = read(at, n, [&h](const std::uint8_t* p, std::size_t k) { h.Add(p, k); }) && ok;
        return h.Finish();
    };
    ok = true;
    if (size < kHashedLastDoc + kHashedTable) return hashOf(0, size);
    const std::uint64_t first = hashOf(0, kHashedTable);
    return first ^ (hashOf(kHashedLastDoc, kHashedTable) * 0x9E3779B97F4A7C15ull) ^ size;
}

}  // namespace koten::accel_format
