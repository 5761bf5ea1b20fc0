// CSpillIndexWriter: writes one index (header + postings, the layout of
// index_format.h) for a book of any size the format holds, in bounded
// memory.
//
// Document entries are encoded as they arrive into one byte buffer per term
// slot. When the buffers together pass the memory budget they are spilled as
// one sorted run to a temporary file (records of slot, length, bytes in slot
// order) and emptied; since entries are encoded incrementally (each slot
// remembers its last document), a slot's list is the concatenation of its
// pieces in run order followed by what is still in memory. Write merges the
// runs slot by slot straight into the posting file.
//
// Output is byte-identical to CIndexWriter's unshuffled layout: lists in
// slot order, each in whole consecutive blocks of its own (chain b -> b+1,
// the last block -1), last-document 0 and first block -1 for absent slots.
//
// Contract: documents of a slot strictly ascend; positions ascend and are
// non-empty; every delta and position fits a packed number; a document's
// position data fits 65535 bytes; the posting file stays below 4 GiB.
// Violations are refused with an error and leave the writer unchanged.
// Run files live in the temporary directory given to the constructor and
// are removed by Write and by the destructor.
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

    // Writes <stem>-idx.h and <stem>-idx.m (stem from CIndex::IndexStem).
    // The writer is spent afterwards.
    bool Write(const std::string& dir, const std::string& base, int kind, std::string* error);

    std::size_t RunCount() const { return m_RunPaths.size(); }
    std::uint64_t PostingBytes() const { return m_nPostingBytes; }  // set by Write
    std::uint64_t EntryCount() const { return m_nEntries; }

private:
    bool Spill(std::string* error);
    void RemoveRuns();

    std::string m_strTempDir;
    std::string m_strRunPrefix;
    std::size_t m_nBudget;
    std::vector<std::string> m_Buffers;     // one per slot: encoded entries not yet spilled
    std::vector<std::uint32_t> m_LastDoc;   // per slot
    std::vector<bool> m_Present;            // per slot: any entry at all
    std::size_t m_nBuffered = 0;            // bytes held in m_Buffers
    std::vector<std::uint32_t> m_Touched;   // slots with a non-empty buffer
    std::vector<std::string> m_RunPaths;
    std::uint64_t m_nPostingBytes = 0;
    std::uint64_t m_nEntries = 0;
    std::uint64_t m_nListBytes = 0;         // encoded bytes over all slots so far
};

}  // namespace koten
