// The two files of one index and the byte-level cursor on their posting
// lists (layout: index_format.h):
//   <stem>-idx.h  fixed tables + block chain
//   <stem>-idx.m  postings in 4096-byte chained blocks
//
// Contract:
//  - both files are mapped read-only, not copied: Open costs the same
//    whatever the size of the index, and only the pages of the tables and
//    lists a search touches are ever read;
//  - OpenBytes reads the same two files' bytes from memory the caller
//    keeps unchanged until Close or the next Open; both opens judge and
//    read the bytes through the same code;
//  - Open and OpenBytes refuse a header shorter than its fixed tables and
//    one whose used slots start outside the posting file (true of no valid
//    data set);
//    chain entries that no list follows carry no meaning and are not judged;
//  - every checked cursor step (ReadByte, ReadPacked, Skip) stays inside the
//    files: a block beyond the posting file or the chain table, or a chain
//    longer than the number of blocks (a loop), makes the step return false
//    and the cursor unusable. Callers treat false as the end of the list;
//    the files note the damage (MetDamage) so that the search can say its
//    result is incomplete. Span hands out the bytes left in the cursor's
//    block for decoding without a check per byte.
//  - nothing but the damage flag changes after Open, so several threads may
//    read lists at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/common/mapped_file.h"
#include "core/search/index_format.h"
#include "core/search/packed_number.h"
#include "core/search/term_slot.h"

namespace koten {

inline constexpr std::uint32_t kBlockSize = index_format::kBlock;

// Position in a posting list: block number and offset 0..4096 in it.
struct PostingCursor {
    std::int32_t block = -1;
    std::uint16_t offset = 0;
    std::uint32_t hops = 0;  // chain links followed; bounds loops
};

// An index's two files held in memory; postingPath names the postings in
// damage reports.
struct IndexBytes {
    const std::uint8_t* header = nullptr;
    std::size_t headerSize = 0;
    const std::uint8_t* postings = nullptr;
    std::size_t postingSize = 0;
    std::string postingPath;  // the files the bytes stand for, named in messages
    std::string headerPath;
};

class CIndexFiles {
public:
    CIndexFiles() = default;
    CIndexFiles(const CIndexFiles&) = delete;
    CIndexFiles& operator=(const CIndexFiles&) = delete;

    // Opens "<stem>-idx.h" and "<stem>-idx.m"; false (and closed) when
    // either cannot be mapped or the header is refused. OpenProblem then
    // names the file and what is wrong (open_problem.h); empty after a
    // successful Open.
    bool Open(const std::string& stem);
    const std::string& OpenProblem() const { return m_strOpenProblem; }
    // The same over the two files' bytes in memory (not copied).
    bool OpenBytes(const IndexBytes& bytes);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // FirstBlock is -1 for an absent term (or closed files).
    std::int32_t FirstBlock(std::int32_t slot) const;
    std::uint32_t LastDoc(std::int32_t slot) const;
    PostingCursor StartCursor(std::int32_t slot) const;
    std::uint32_t GetBlockChainCount() const { return m_nBlockChainCount; }
    // The header's bytes and the posting file's size as opened (the
    // accelerator checks that it was made from these files).
    const std::uint8_t* HeaderData() const { return m_pHeaderData; }
    std::size_t HeaderSize() const { return m_nHeaderSize; }
    // Hands the header's bytes [at, at + n) to add in order, in pieces: read
    // by pread into a small buffer when the header was opened from a file
    // (a check or hash of a whole table through the mapping would map every
    // page of it, which costs more than the reading), else straight from
    // memory. False when they lie outside the header or cannot be read.
    bool ReadHeader(std::size_t at, std::size_t n,
                    const std::function<void(const std::uint8_t*, std::size_t)>& add) const;
    std::size_t PostingSize() const { return m_nPostingSize; }

    // Inline fast path: a byte inside the current block and the mapping.
    bool ReadByte(PostingCursor& c, std::uint8_t& b) const {
        if (c.block >= 0 && c.offset < kBlockSize) {
            const std::uint64_t at = static_cast<std::uint64_t>(c.block) * kBlockSize + c.offset;
            if (at < m_nPostingSize) {
                b = m_pPostingData[at];
                ++c.offset;
                return true;
            }
        }
        return ReadByteSlow(c, b);
    }
    // A packed number through the checked cursor; length (when given)
    // receives the bytes it took.
    bool ReadPacked(PostingCursor& c, std::uint32_t& value, std::uint32_t* length = nullptr) const {
        std::uint8_t bytes[3] = {0, 0, 0};
        if (!ReadByte(c, bytes[0])) return false;
        const std::uint32_t n = PackedLength(bytes[0]);
        for (std::uint32_t i = 1; i < n; ++i)
            if (!ReadByte(c, bytes[i])) return false;
        DecodePacked(bytes, value);
        if (length) *length = n;
        return true;
    }
    bool Skip(PostingCursor& c, std::uint32_t k) const {
        if (c.block >= 0 && c.offset + static_cast<std::uint64_t>(k) <= kBlockSize) {
            c.offset = static_cast<std::uint16_t>(c.offset + k);
            return true;
        }
        return SkipSlow(c, k);
    }
    // The bytes from the cursor to the end of its block that lie inside the
    // posting file: returns where they start and sets avail to how many
    // there are (0, with nullptr, when the cursor is unusable or stands at
    // its block's end; the checked calls above then follow the chain). A
    // caller that reads n <= avail bytes moves the cursor by adding n to
    // its offset.
    const std::uint8_t* Span(const PostingCursor& c, std::uint32_t& avail) const {
        if (c.block >= 0 && c.offset < kBlockSize) {
            const std::uint64_t at = static_cast<std::uint64_t>(c.block) * kBlockSize + c.offset;
            if (at < m_nPostingSize) {
                const std::uint64_t left = m_nPostingSize - at;
                avail = left < kBlockSize - c.offset ? static_cast<std::uint32_t>(left) : kBlockSize - c.offset;
                return m_pPostingData + at;
            }
        }
        avail = 0;
        return nullptr;
    }

    // Drops the pages of the posting file this process has read from its
    // mapping (they stay in the page cache and come back when read again):
    // a reader of the whole index, the accelerator writer, would otherwise
    // keep all of it resident. Nothing for bytes given to OpenBytes.
    void ReleasePostingPages() const;

    // Plain decoding (tests only): every byte through the checked cursor and
    // every keyword on the calling thread, as the format is written down.
    // Results are the same either way; tests compare the two.
    void SetPlainDecoding(bool plain) { m_bPlainDecoding = plain; }
    bool PlainDecoding() const { return m_bPlainDecoding; }

    // Damage met while reading posting lists since ForgetDamage: a block
    // outside the posting file or the chain table, a chain that loops, a
    // list that breaks off or runs past its last document.
    bool MetDamage() const { return m_bDamaged.load(std::memory_order_relaxed); }
    void NoteDamage() const { m_bDamaged.store(true, std::memory_order_relaxed); }
    void ForgetDamage() { m_bDamaged.store(false, std::memory_order_relaxed); }
    const std::string& PostingPath() const { return m_strPostingPath; }

private:
    // Judges the header and takes both byte ranges as the open files.
    bool Adopt(const IndexBytes& bytes);
    // Closes and keeps why: the message names the file and the problem.
    bool Refuse(std::string problem);
    bool FollowChain(PostingCursor& c) const;
    bool ReadByteSlow(PostingCursor& c, std::uint8_t& b) const;
    bool SkipSlow(PostingCursor& c, std::uint32_t k) const;

    // The files' mappings when opened from files (empty for OpenBytes).
    CMappedFile m_Header;
    CMappedFile m_Postings;
    // The header's three tables (little-endian 32-bit entries, read with
    // GetLE32) and the posting bytes, in the mappings or the caller's memory.
    const unsigned char* m_pBlockChain = nullptr;
    const unsigned char* m_pFirstBlock = nullptr;
    const unsigned char* m_pLastDoc = nullptr;
    const std::uint8_t* m_pPostingData = nullptr;
    std::size_t m_nPostingSize = 0;
    const std::uint8_t* m_pHeaderData = nullptr;
    std::size_t m_nHeaderSize = 0;
    std::uint32_t m_nBlockChainCount = 0;
    std::uint64_t m_nPostingBlocks = 0;  // blocks in the posting file (last may be short)
    bool m_bOpen = false;
    bool m_bPlainDecoding = false;
    std::string m_strOpenProblem;
    mutable std::atomic<bool> m_bDamaged{false};  // set by const cursor reads, on any thread
    std::string m_strPostingPath;
};

}  // namespace koten
