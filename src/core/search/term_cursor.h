// The reading state of one term of a keyword on its posting list: the
// cursor, the current document entry and the current occurrence. Decodes
// straight from the mapped posting file; a failed read (damaged data) ends
// the list.
//
// Two ways to decode, with the same outcome byte for byte, damaged lists
// included: where the bytes a step may touch lie inside the cursor's block
// (CIndex::Span), they are decoded from a plain pointer; otherwise, at a
// block end, and always under CIndex::PlainDecoding, every byte goes
// through the checked cursor (ReadByte, which follows the block chain).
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

    // Decodes a packed number at p (at least 3 readable bytes); returns its
    // length in bytes.
    static std::uint32_t DecodePacked(const std::uint8_t* p, std::uint32_t& value) {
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

    // Reads the next document entry's delta and length; false at a read
    // failure.
    bool ReadEntryHeader(const CIndex& index) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        if (avail >= 5 && !index.PlainDecoding()) {
            std::uint32_t delta = 0;
            const std::uint32_t n = DecodePacked(p, delta);
            const std::uint64_t next = static_cast<std::uint64_t>(document) + delta;
            if ((started && delta == 0) || next > lastDocument) {
                index.NoteDamage();
                return false;
            }
            document = static_cast<std::uint32_t>(next);
            started = true;
            remaining = static_cast<std::uint32_t>(p[n]) | (static_cast<std::uint32_t>(p[n + 1]) << 8);
            cursor.offset = static_cast<std::uint16_t>(cursor.offset + n + 2);
            return true;
        }
        return ReadEntryHeaderChecked(index);
    }
    [[gnu::noinline]] bool ReadEntryHeaderChecked(const CIndex& index) {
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

    // Moves on, entry by entry, to the first entry whose document is at
    // least n, as the walk does: before leaving an entry, false when it is
    // the list's last document (or a read fails). Entries that lie inside
    // the block are passed over straight from it, positions unread.
    bool AdvanceTo(const CIndex& index, std::uint64_t n) {
        while (document < n) {
            std::uint32_t avail = 0;
            const std::uint8_t* p = index.Span(cursor, avail);
            if (avail >= 5 && remaining <= avail - 5 && !index.PlainDecoding()) {
                std::uint32_t at = remaining;  // past this entry's positions
                std::uint32_t doc = document, rem = 0;
                for (;;) {
                    if (doc == lastDocument) return false;
                    std::uint32_t delta = 0;
                    const std::uint32_t k = DecodePacked(p + at, delta);
                    // The same order checks as ReadEntryHeader: a repeated
                    // document or one past the list's last is damage.
                    if ((started && delta == 0) || static_cast<std::uint64_t>(doc) + delta > lastDocument) {
                        index.NoteDamage();
                        return false;
                    }
                    doc += delta;
                    started = true;
                    rem = static_cast<std::uint32_t>(p[at + k]) | (static_cast<std::uint32_t>(p[at + k + 1]) << 8);
                    at += k + 2;
                    if (doc >= n || avail - at < 5 || rem > avail - at - 5) break;
                    at += rem;
                }
                cursor.offset = static_cast<std::uint16_t>(cursor.offset + at);
                document = doc;
                remaining = rem;
                continue;
            }
            if (document == lastDocument || !SkipEntry(index) || !ReadEntryHeader(index)) return false;
        }
        return true;
    }

    // Reads one position delta, lowering remaining by the bytes read (to no
    // less than 0: a damaged length only ends the entry early).
    bool ReadPosition(const CIndex& index, std::uint32_t& value) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        if (avail >= 3 && !index.PlainDecoding()) {
            const std::uint32_t used = DecodePacked(p, value);
            cursor.offset = static_cast<std::uint16_t>(cursor.offset + used);
            if (used > remaining) index.NoteDamage();
            remaining = remaining > used ? remaining - used : 0;
            return true;
        }
        return ReadPositionChecked(index, value);
    }
    [[gnu::noinline]] bool ReadPositionChecked(const CIndex& index, std::uint32_t& value) {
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

    // The occurrences of a keyword made of this one term in the current
    // entry, as the occurrence walk counts them: the first position is read
    // whatever the length says, then one more hit per position while
    // position bytes remain. Returns 0 when the first read fails; leaves
    // the cursor after the last position read, as the walk does.
    std::uint32_t CountOccurrences(const CIndex& index) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        // Room for the whole entry and an over-long last number.
        if (avail >= 3 && remaining <= avail - 3 && !index.PlainDecoding()) {
            // Only the lengths matter, taken without a branch on the byte:
            // the first number, then more while fewer bytes than the length
            // are used (the walk's saturating count of remaining bytes).
            std::uint32_t at = 0, hits = 0;
            do {
                const std::uint32_t b = p[at];
                at += 1 + (b >= 0x80) + (b >= 0xC0);
                ++hits;
            } while (at < remaining);
            if (at > remaining) index.NoteDamage();  // an over-long last number
            cursor.offset = static_cast<std::uint16_t>(cursor.offset + at);
            remaining = 0;
            return hits;
        }
        std::uint32_t value = 0;
        if (!ReadPosition(index, value)) return 0;
        std::uint32_t hits = 1;
        while (remaining > 0 && ReadPosition(index, value)) ++hits;
        return hits;
    }
};

}  // namespace koten
