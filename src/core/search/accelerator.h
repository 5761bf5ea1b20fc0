// CAccelerator: the accelerator file of one index (layout:
// accelerator_format.h), mapped read-only, answering phrases of
// consecutive term slots (one slot included) with the documents and hit
// counts the index walk gives for them.
//
// Contract:
//  - Open judges the header and the segment table only (cheap at any
//    size) and checks that the file belongs to the open index files (the
//    sizes of both files and a hash of the header); a file that is absent
//    leaves it closed quietly, one that is stale or damaged leaves it
//    closed with Problem() naming the file and what is wrong;
//  - MatchPhrase reads with every step bounds-checked; a list that breaks
//    its rules (offsets outside the file, a key that does not repeat,
//    documents or positions out of order or outside their segment)
//    returns false, marks the accelerator damaged (Damaged(), Problem())
//    and every later call returns false at once, so the caller answers
//    from the index alone;
//  - nothing but the damage state changes after Open: several threads may
//    match at once;
//  - a file opened from disk is also kept open for pread: the binary
//    search over a segment's directory (millions of entries) reads its
//    probes that way, since a page fault at nearly every step costs more
//    than the whole rest of a rare character's search; and a segment whose
//    first document lies past the last document of one of the slots
//    (CIndexFiles::LastDoc, part of the identity checked at Open) cannot
//    hold the phrase and is not searched.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/common/mapped_file.h"

namespace koten {

class CIndexFiles;
struct KeywordMatch;

class CAccelerator {
public:
    enum class OpenResult { kOpen, kAbsent, kStale, kDamaged };

    CAccelerator() = default;
    CAccelerator(const CAccelerator&) = delete;
    CAccelerator& operator=(const CAccelerator&) = delete;

    // The accelerator file beside the index with this stem.
    static std::string PathFor(const std::string& stem);

    OpenResult Open(const std::string& path, const CIndexFiles& files);
    // The same over bytes in memory the caller keeps until Close, with the
    // posting file's time given (PostingStamp for files on disk).
    OpenResult OpenBytes(const std::uint8_t* data, std::size_t size, const std::string& path,
                         const CIndexFiles& files, std::uint64_t postingStamp);
    // Modification time of the file in nanoseconds since 1970 (0 when it
    // cannot be read): part of the identity the accelerator records.
    static std::uint64_t PostingStamp(const std::string& postingPath);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const std::string& Path() const { return m_strPath; }

    // The documents (ascending) where slots[0..n) occur at consecutive
    // positions, with the number of such places per document when
    // countHits (else hits stays empty); for one slot, its documents and
    // occurrences. False on damage: out is then to be discarded.
    bool MatchPhrase(const std::vector<std::int32_t>& slots, bool countHits, KeywordMatch& out) const;

    bool Damaged() const { return m_bDamaged.load(std::memory_order_relaxed); }
    // What is wrong with the file (after a refused Open or met damage).
    std::string Problem() const;

private:
    struct Segment {
        std::uint32_t firstDoc = 0, endDoc = 0;
        std::uint64_t directory = 0, entries = 0, lists = 0, listSize = 0;
    };
    OpenResult Judge(const std::uint8_t* data, std::size_t size, const CIndexFiles& files, std::uint64_t stamp);
    OpenResult Refuse(OpenResult why, std::string problem);
    void NoteDamage(const std::string& what) const;
    bool MatchSingle(std::int32_t slot, bool countHits, KeywordMatch& out) const;
    // The bytes [begin, end) of a bigram's list in a segment; false when
    // the segment has no such list.
    bool FindList(const Segment& s, std::uint64_t key, const std::uint8_t*& begin, const std::uint8_t*& end) const;
    // n bytes at offset at (inside the file, as Judge checked) into out:
    // by pread when the file is kept open, else from memory; false when
    // the file can no longer be read there.
    bool ReadAt(std::uint64_t at, std::size_t n, std::uint8_t* out) const;
    // The last document any of the slots occurs in (the index's table).
    std::uint64_t LastDocOf(const std::vector<std::int32_t>& slots) const;

    CMappedFile m_File;
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_nSize = 0;
    std::vector<Segment> m_arrSegments;
    const CIndexFiles* m_pFiles = nullptr;  // the index files Open judged it against
    std::string m_strPath;
    bool m_bOpen = false;
    mutable std::atomic<bool> m_bDamaged{false};
    mutable std::mutex m_Mutex;  // guards m_strProblem
    mutable std::string m_strProblem;
};

}  // namespace koten
