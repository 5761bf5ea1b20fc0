#include "core/search/index_files.h"

#include "core/common/byte_order.h"

namespace koten {

namespace fmt = index_format;

bool CIndexFiles::Open(const std::string& stem) {
    Close();
    // Mapped, not read: the fixed tables and the chain are only looked up
    // for the few slots and blocks a search needs. Linux has no share
    // modes: the posting file is mapped read-only and shared; another
    // reader of the same data set is not locked out.
    if (!m_Header.Open(stem + fmt::kHeaderSuffix) || !m_Postings.Open(stem + fmt::kPostingSuffix)) {
        Close();
        return false;
    }
    return Adopt({m_Header.data(), m_Header.size(), m_Postings.data(), m_Postings.size(),
                  stem + fmt::kPostingSuffix});
}

bool CIndexFiles::OpenBytes(const IndexBytes& bytes) {
    Close();
    return Adopt(bytes);
}

bool CIndexFiles::Adopt(const IndexBytes& bytes) {
    if (bytes.header == nullptr || bytes.headerSize < fmt::kChainOffset ||
        (bytes.postings == nullptr && bytes.postingSize > 0)) {
        Close();
        return false;
    }
    m_pFirstBlock = bytes.header + fmt::kFirstBlockOffset;
    m_pLastDoc = bytes.header + fmt::kLastDocOffset;
    m_pBlockChain = bytes.header + fmt::kChainOffset;
    m_nBlockChainCount = static_cast<std::uint32_t>((bytes.headerSize - fmt::kChainOffset) / 4);
    m_pPostingData = bytes.postings;
    m_nPostingSize = bytes.postingSize;
    m_nPostingBlocks = static_cast<std::uint64_t>((bytes.postingSize + fmt::kBlock - 1) / fmt::kBlock);
    // Every list of a valid data set starts inside the posting file.
    for (std::int32_t slot = 0; slot < kTermSlotCount; ++slot) {
        const std::int32_t first = FirstBlock(slot);
        if (first != -1 && (first < 0 || static_cast<std::uint64_t>(first) >= m_nPostingBlocks)) {
            Close();
            return false;
        }
    }
    m_strPostingPath = bytes.postingPath;
    m_bOpen = true;
    return true;
}

void CIndexFiles::Close() {
    m_pBlockChain = nullptr;
    m_pFirstBlock = nullptr;
    m_pLastDoc = nullptr;
    m_Header.Close();
    m_nBlockChainCount = 0;
    m_nPostingBlocks = 0;
    m_Postings.Close();
    m_pPostingData = nullptr;
    m_nPostingSize = 0;
    m_strPostingPath.clear();
    m_bOpen = false;
}

std::int32_t CIndexFiles::FirstBlock(std::int32_t slot) const {
    if (!m_pFirstBlock || slot < 0 || slot >= kTermSlotCount) return -1;
    return GetLE32s(m_pFirstBlock + 4 * static_cast<std::size_t>(slot));
}

std::uint32_t CIndexFiles::LastDoc(std::int32_t slot) const {
    if (!m_pLastDoc || slot < 0 || slot >= kTermSlotCount) return 0;
    return GetLE32(m_pLastDoc + 4 * static_cast<std::size_t>(slot));
}

PostingCursor CIndexFiles::StartCursor(std::int32_t slot) const {
    PostingCursor c;
    c.block = FirstBlock(slot);
    return c;
}

// Moves the cursor to the block that continues its block. A block outside
// the chain table, or more links than there are blocks (a chain that
// loops), ends the list: the cursor is left unusable.
bool CIndexFiles::FollowChain(PostingCursor& c) const {
    if (c.block < 0 || static_cast<std::uint32_t>(c.block) >= m_nBlockChainCount ||
        c.hops + 1ull >= m_nPostingBlocks) {
        c.block = -1;
        NoteDamage();
        return false;
    }
    c.block = GetLE32s(m_pBlockChain + 4 * static_cast<std::size_t>(c.block));
    ++c.hops;
    return true;
}

// Block ends and everything out of bounds: follows the chain or ends the
// cursor.
bool CIndexFiles::ReadByteSlow(PostingCursor& c, std::uint8_t& b) const {
    if (c.block < 0) {
        NoteDamage();
        return false;
    }
    if (c.offset >= fmt::kBlock) {
        if (!FollowChain(c)) return false;
        c.offset = 0;
    }
    const std::uint64_t at = static_cast<std::uint64_t>(c.block) * fmt::kBlock + c.offset;
    if (c.block < 0 || at >= m_nPostingSize) {
        c.block = -1;
        NoteDamage();
        return false;
    }
    b = m_pPostingData[at];
    ++c.offset;
    return true;
}

bool CIndexFiles::SkipSlow(PostingCursor& c, std::uint32_t k) const {
    if (c.block < 0) {
        NoteDamage();
        return false;
    }
    std::uint64_t x = static_cast<std::uint64_t>(c.offset) + k;
    while (x > fmt::kBlock) {
        if (!FollowChain(c)) return false;
        x -= fmt::kBlock;
    }
    c.offset = static_cast<std::uint16_t>(x);
    return true;
}

}  // namespace koten
