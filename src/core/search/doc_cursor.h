// A document-level cursor on one term's posting list, the way the query
// walk reads it. The list is a run of entries (document, positions) in
// ascending document order, ending at the slot's last document.
//
// Contract:
//  - ReadEntryHeader moves to the next entry (the first, on a fresh
//    cursor) and reads its document number and position length; the
//    caller stops once document == lastDocument, since nothing marks the
//    list's end in its block. AdvanceTo skips to the first entry whose
//    document is at least n, passing over the positions of every entry on
//    the way by their length, and itself never goes past lastDocument;
//  - ReadPosition reads the current entry's positions one delta at a time
//    (the first delta is the position itself), CountOccurrences counts
//    them, SkipEntry passes over what is left of them;
//  - false means the list has ended: its last entry is behind the cursor,
//    or a read failed. A repeated document, a document past the list's
//    last or position data longer than its length field is damage: the
//    files note it (CIndexFiles::MetDamage) and the list ends there;
//  - decoding takes one of two routes with the same outcome byte for
//    byte, damaged lists included: where the bytes a step may touch lie
//    inside the cursor's block (CIndexFiles::Span) they are decoded from a
//    plain pointer; otherwise, at a block end, and always under plain
//    decoding, every byte goes through the checked cursor (ReadByte, which
//    follows the block chain).
#pragma once

#include <cstdint>

#include "core/search/index_files.h"
#include "core/search/packed_number.h"

namespace koten {

struct DocCursor {
    PostingCursor cursor;
    std::uint32_t document = 0;  // current document entry
    std::uint32_t lastDocument = 0;
    std::uint32_t remaining = 0;  // position bytes of the entry not yet read
    // Aligned value of the current occurrence: position + (L - 1 - p).
    // 64 bits so that damaged deltas cannot wrap it.
    std::uint64_t aligned = 0;
    std::uint32_t shift = 0;  // L - 1 - p
    bool started = false;     // an entry has been read

    // Moves to the document delta past the current one. Documents ascend up
    // to the list's last document; a list that breaks that order is
    // damaged: noted, and false.
    bool EnterDocument(const CIndexFiles& index, std::uint32_t delta) {
        const std::uint64_t next = static_cast<std::uint64_t>(document) + delta;
        if ((started && delta == 0) || next > lastDocument) {
            index.NoteDamage();
            return false;
        }
        document = static_cast<std::uint32_t>(next);
        started = true;
        return true;
    }

    // Reads the next document entry's delta and length; false at a read
    // failure.
    bool ReadEntryHeader(const CIndexFiles& index) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        if (avail >= 5 && !index.PlainDecoding()) {
            std::uint32_t delta = 0;
            const std::uint32_t n = DecodePacked(p, delta);
            if (!EnterDocument(index, delta)) return false;
            remaining = static_cast<std::uint32_t>(p[n]) | (static_cast<std::uint32_t>(p[n + 1]) << 8);
            cursor.offset = static_cast<std::uint16_t>(cursor.offset + n + 2);
            return true;
        }
        return ReadEntryHeaderChecked(index);
    }
    [[gnu::noinline]] bool ReadEntryHeaderChecked(const CIndexFiles& index) {
        std::uint32_t delta = 0;
        std::uint8_t lo = 0, hi = 0;
        if (!index.ReadPacked(cursor, delta) || !index.ReadByte(cursor, lo) || !index.ReadByte(cursor, hi))
            return false;
        if (!EnterDocument(index, delta)) return false;
        remaining = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 8);
        return true;
    }

    // Skips what is left of the entry's position data.
    bool SkipEntry(const CIndexFiles& index) {
        const std::uint32_t k = remaining;
        remaining = 0;
        return index.Skip(cursor, k);
    }

    // Moves on, entry by entry, to the first entry whose document is at
    // least n, as the walk does: before leaving an entry, false when it is
    // the list's last document (or a read fails). Entries that lie inside
    // the block are passed over straight from it, positions unread.
    bool AdvanceTo(const CIndexFiles& index, std::uint64_t n) {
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
    bool ReadPosition(const CIndexFiles& index, std::uint32_t& value) {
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
    [[gnu::noinline]] bool ReadPositionChecked(const CIndexFiles& index, std::uint32_t& value) {
        std::uint32_t used = 0;
        if (!index.ReadPacked(cursor, value, &used)) return false;
        // Position data longer than its length field says is damage; the
        // entry then simply ends early.
        if (used > remaining) index.NoteDamage();
        remaining = remaining > used ? remaining - used : 0;
        return true;
    }

    // Calls f(position) for each position of the current entry, read as
    // the walk reads them (the first whatever the length says, then more
    // while position bytes remain), and returns how many; 0 when a read
    // fails or a position passes 32 bits. Decodes from a plain pointer
    // where the whole entry lies inside the block, like CountOccurrences.
    template <class F>
    std::uint32_t ReadPositions(const CIndexFiles& index, F&& f) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        std::uint64_t at = 0;
        std::uint32_t hits = 0, value = 0;
        if (avail >= 3 && remaining <= avail - 3 && !index.PlainDecoding()) {
            std::uint32_t used = 0;
            do {
                used += DecodePacked(p + used, value);
                at += value;
                if (at > 0xFFFFFFFFull) return 0;
                f(static_cast<std::uint32_t>(at));
                ++hits;
            } while (used < remaining);
            if (used > remaining) index.NoteDamage();  // an over-long last number
            cursor.offset = static_cast<std::uint16_t>(cursor.offset + used);
            remaining = 0;
            return hits;
        }
        do {
            if (!ReadPosition(index, value)) return 0;
            at += value;
            if (at > 0xFFFFFFFFull) return 0;
            f(static_cast<std::uint32_t>(at));
            ++hits;
        } while (remaining > 0);
        return hits;
    }

    // The occurrences of a keyword made of this one term in the current
    // entry, as the occurrence walk counts them: the first position is read
    // whatever the length says, then one more hit per position while
    // position bytes remain. Returns 0 when the first read fails; leaves
    // the cursor after the last position read, as the walk does.
    std::uint32_t CountOccurrences(const CIndexFiles& index) {
        std::uint32_t avail = 0;
        const std::uint8_t* p = index.Span(cursor, avail);
        // Room for the whole entry and an over-long last number.
        if (avail >= 3 && remaining <= avail - 3 && !index.PlainDecoding()) {
            // Only the lengths matter, taken without a branch on the byte:
            // the first number, then more while fewer bytes than the length
            // are used (the walk's saturating count of remaining bytes).
            std::uint32_t at = 0, hits = 0;
            do {
                at += PackedLength(p[at]);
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
