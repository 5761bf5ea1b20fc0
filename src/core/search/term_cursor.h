// The reading state of one term of a keyword on its posting list: the
// cursor, the current document entry and the current occurrence. Decodes
// straight from the mapped posting file through CIndex's checked cursor;
// a failed read (damaged data) ends the list.
#pragma once

#include <cstdint>

#include "core/search/index.h"

namespace koten {

struct TermCursor {
    PostingCursor cursor;
    std::uint32_t document = 0;  // current document entry
    std::uint32_t lastDocument = 0;
    std::uint32_t remaining = 0;  // position bytes of the entry not yet read
    // Aligned value of the current occurrence: position + (L - 1 - p).
    // 64 bits so that damaged deltas cannot wrap it.
    std::uint64_t aligned = 0;
    std::uint32_t shift = 0;  // L - 1 - p
    bool started = false;     // an entry has been read

    // Reads the next document entry's delta and length; false at a read
    // failure.
    bool ReadEntryHeader(const CIndex& index) {
        std::uint32_t delta = 0;
        std::uint8_t lo = 0, hi = 0;
        if (!index.ReadPacked(cursor, delta) || !index.ReadByte(cursor, lo) || !index.ReadByte(cursor, hi))
            return false;
        // Documents ascend up to the list's last document; a list that
        // breaks that order is damaged.
        const std::uint64_t next = static_cast<std::uint64_t>(document) + delta;
        if ((started && delta == 0) || next > lastDocument) {
            index.NoteDamage();
            return false;
        }
        document = static_cast<std::uint32_t>(next);
        started = true;
        remaining = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 8);
        return true;
    }

    // Skips what is left of the entry's position data.
    bool SkipEntry(const CIndex& index) {
        const std::uint32_t k = remaining;
        remaining = 0;
        return index.Skip(cursor, k);
    }

    // Reads one position delta, lowering remaining by the bytes read (to no
    // less than 0: a damaged length only ends the entry early).
    bool ReadPosition(const CIndex& index, std::uint32_t& value) {
        std::uint8_t b0 = 0, b1 = 0, b2 = 0;
        std::uint32_t used = 1;
        if (!index.ReadByte(cursor, b0)) return false;
        if (b0 < 0x80) {
            value = b0;
        } else if (b0 < 0xC0) {
            if (!index.ReadByte(cursor, b1)) return false;
            value = (static_cast<std::uint32_t>(b0 & 0x3F) << 8) | b1;
            used = 2;
        } else {
            if (!index.ReadByte(cursor, b1) || !index.ReadByte(cursor, b2)) return false;
            value = (static_cast<std::uint32_t>(b0 & 0x3F) << 16) | (static_cast<std::uint32_t>(b1) << 8) | b2;
            used = 3;
        }
        // Position data longer than its length field says is damage; the
        // entry then simply ends early.
        if (used > remaining) index.NoteDamage();
        remaining = remaining > used ? remaining - used : 0;
        return true;
    }
};

}  // namespace koten
