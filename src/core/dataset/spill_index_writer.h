// CSpillIndexWriter: writes one index (header + postings, the layout of
// index_format.h) for a book of any size the format holds, in bounded
// memory.
//
// Each occurrence is kept as one 64-bit key (slot, document, position) in a
// flat buffer, appended in arrival order. When the buffer is full it is
// sorted by slot (a stable radix sort, so each slot keeps its documents and
// positions in order), encoded, and spilled as one run to a temporary file:
// records of slot, length and encoded entries, slots ascending. Entries are
// encoded with each slot's last document carried from run to run, so a
// slot's list is the concatenation of its pieces in run order; Write merges
// the runs slot by slot straight into the posting file. Appending to one
// buffer instead of 100000 per-slot lists keeps the hot path in cache.
//
// Output is byte-identical to CIndexWriter's unshuffled layout: lists in
// slot order, each in whole consecutive blocks of its own (chain b -> b+1,
// the last block -1), last-document 0 and first block -1 for absent slots.
//
// Contract: documents of a slot strictly ascend and stay below 2^23;
// positions ascend and are non-empty; every delta and position fits a packed
// number; a document's position data fits 65535 bytes; the posting file
// stays within 2^31 blocks (block numbers are signed 32-bit). Violations
// are refused with an error and leave the writer unchanged; the error names
// the slot or position, not the document (the caller knows which it gave
// and says so in its own words). Run files live
// in the temporary directory given to the constructor and are removed by
// Write and by the destructor.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace koten {

class CSpillIndexWriter {
public:
    // tempDir must exist; runPrefix names this writer's run files in it.
    CSpillIndexWriter(std::string tempDir, std::string runPrefix, std::size_t memoryBudget = 64u << 20);
    ~CSpillIndexWriter();
    CSpillIndexWriter(const CSpillIndexWriter&) = delete;
    CSpillIndexWriter& operator=(const CSpillIndexWriter&) = delete;

    bool AddDocument(std::int32_t slot, std::uint32_t doc, const std::uint32_t* positions, std::size_t count,
                     std::string* error);
    bool AddDocument(std::int32_t slot, std::uint32_t doc, const std::vector<std::uint32_t>& positions,
                     std::string* error) {
        return AddDocument(slot, doc, positions.data(), positions.size(), error);
    }

    // Writes <stem>-idx.h and <stem>-idx.m (stem from IndexStem).
    // The writer is spent afterwards.
    bool Write(const std::string& dir, const std::string& base, int kind, std::string* error);

    std::size_t RunCount() const { return m_RunPaths.size(); }
    std::uint64_t PostingBytes() const { return m_nPostingBytes; }  // set by Write
    std::uint64_t EntryCount() const { return m_nEntries; }

private:
    void SortAndEncode();
    bool Spill(std::string* error);
    void RemoveRuns();

    std::string m_strTempDir;
    std::string m_strRunPrefix;
    std::size_t m_nMaxKeys;                 // keys held before a spill
    std::vector<std::uint64_t> m_Keys;      // slot << 45 | doc << 22 | position
    std::vector<std::uint64_t> m_Sorted;    // radix sort scratch
    // Per-slot tables, up to the highest slot added (absent beyond).
    std::vector<std::uint32_t> m_LastDoc;   // per slot, as added
    std::vector<std::uint32_t> m_EncodedDoc;  // per slot, as encoded into runs
    std::vector<bool> m_Present;            // per slot: any entry added
    std::vector<bool> m_Encoded;            // per slot: any entry encoded
    std::string m_Run;                      // encoding buffer
    std::vector<std::string> m_RunPaths;
    std::uint64_t m_nPostingBytes = 0;
    std::uint64_t m_nEntries = 0;
};

}  // namespace koten
