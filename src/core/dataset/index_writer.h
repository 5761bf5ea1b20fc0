// Writes one index (header + postings) in the format CIndex reads.
// Postings are collected per term slot (documents ascending, positions
// ascending within a document) and laid out in 4096-byte blocks, each list
// in whole blocks of its own, consecutive unless a shuffle seed scatters
// them; the chain entry of a list's last block is -1. Holds every list in
// memory: meant for tests and small data sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/search/packed_number.h"

namespace koten {


class CIndexWriter {
public:
    CIndexWriter();

    // Adds one document entry for a slot. Documents per slot must ascend;
    // positions must ascend and be non-empty. False (with error) otherwise,
    // or when a delta/position exceeds kMaxPacked or position data exceeds
    // 65535 bytes.
    bool AddDocument(std::int32_t slot, std::uint32_t doc, const std::vector<std::uint32_t>& positions,
                     std::string* error);
    // Non-zero: blocks are placed in a pseudo-random order from this seed,
    // so chains jump back and forth through the posting file.
    void SetShuffleSeed(std::uint32_t seed) { m_nShuffleSeed = seed; }
    // Writes <stem>-idx.h and <stem>-idx.m (stem from IndexStem).
    bool Write(const std::string& dir, const std::string& base, int kind, std::string* error) const;

    // Encoded posting list bytes of a slot (for tests and custom layouts).
    const std::string& ListBytes(std::int32_t slot) const;
    std::uint32_t LastDoc(std::int32_t slot) const;

private:
    struct List {
        std::string bytes;
        std::uint32_t lastDoc = 0;
        bool any = false;
    };
    std::vector<List> m_Lists;  // 100000 slots
    std::uint32_t m_nShuffleSeed = 0;
};

}  // namespace koten
