#include "core/search/index_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <utility>

#include "core/common/byte_order.h"
#include "core/common/open_problem.h"

namespace koten {

namespace fmt = index_format;

bool CIndexFiles::Open(const std::string& stem) {
    Close();
    const std::string headerPath = stem + fmt::kHeaderSuffix;
    const std::string postingPath = stem + fmt::kPostingSuffix;
    // Mapped, not read: the fixed tables and the chain are only looked up
    // for the few slots and blocks a search needs. Linux has no share
    // modes: the posting file is mapped read-only and shared; another
    // reader of the same data set is not locked out.
    if (!m_Header.Open(headerPath, true)) return Refuse(FileProblem(headerPath));
    if (!m_Postings.Open(postingPath)) return Refuse(FileProblem(postingPath));
    return Adopt({m_Header.data(), m_Header.size(), m_Postings.data(), m_Postings.size(), postingPath, headerPath});
}

bool CIndexFiles::OpenBytes(const IndexBytes& bytes) {
    Close();
    return Adopt(bytes);
}

bool CIndexFiles::Refuse(std::string problem) {
    Close();
    m_strOpenProblem = std::move(problem);
    return false;
}

bool CIndexFiles::Adopt(const IndexBytes& bytes) {
    m_strOpenProblem.clear();
    if (bytes.header == nullptr || bytes.headerSize < fmt::kChainOffset)
        return Refuse(TooShortProblem(bytes.headerPath, bytes.header ? bytes.headerSize : 0, fmt::kChainOffset));
    if (bytes.postings == nullptr && bytes.postingSize > 0) return Refuse(FileProblem(bytes.postingPath));
    m_pFirstBlock = bytes.header + fmt::kFirstBlockOffset;
    m_pLastDoc = bytes.header + fmt::kLastDocOffset;
    m_pBlockChain = bytes.header + fmt::kChainOffset;
    m_nBlockChainCount = static_cast<std::uint32_t>((bytes.headerSize - fmt::kChainOffset) / 4);
    m_pPostingData = bytes.postings;
    m_nPostingSize = bytes.postingSize;
    m_pHeaderData = bytes.header;
    m_nHeaderSize = bytes.headerSize;
    m_nPostingBlocks = static_cast<std::uint64_t>((bytes.postingSize + fmt::kBlock - 1) / fmt::kBlock);
    // Every list of a valid data set starts inside the posting file: a
    // first block is -1 (no list) or below the block count. Read as
    // unsigned, that is: 0xFFFFFFFF, or below the count and below 2^31 (a
    // negative one is never valid). Each piece of the table (ReadHeader) is
    // judged whole in one branch-free pass; only a piece with a bad entry
    // is walked to find the first.
    const std::uint32_t limit =
        m_nPostingBlocks < 0x80000000ull ? static_cast<std::uint32_t>(m_nPostingBlocks) : 0x80000000u;
    auto bad = [limit](std::uint32_t first) { return first != 0xFFFFFFFFu && first >= limit; };
    std::int32_t slot = 0;
    std::int32_t badSlot = -1, badFirst = 0;
    const bool read = ReadHeader(fmt::kFirstBlockOffset, 4 * static_cast<std::size_t>(kTermSlotCount),
                                 [&](const std::uint8_t* p, std::size_t n) {
                                     const std::size_t count = n / 4;
                                     std::uint32_t any = 0;
                                     for (std::size_t k = 0; k < count; ++k) any |= bad(GetLE32(p + 4 * k));
                                     if (any && badSlot < 0) {
                                         std::size_t k = 0;
                                         while (!bad(GetLE32(p + 4 * k))) ++k;
                                         badSlot = slot + static_cast<std::int32_t>(k);
                                         badFirst = GetLE32s(p + 4 * k);
                                     }
                                     slot += static_cast<std::int32_t>(count);
                                 });
    if (!read) return Refuse(FileProblem(bytes.headerPath));
    if (badSlot >= 0)
        return Refuse("ファイル " + bytes.headerPath + " の項 " + std::to_string(badSlot) + " の一覧が第 " +
                      std::to_string(badFirst) + " ブロックから始まるとしていますが、" + bytes.postingPath + " は " +
                      std::to_string(m_nPostingBlocks) + " ブロックしかありません。");
    m_strPostingPath = bytes.postingPath;
    m_bOpen = true;
    return true;
}

bool CIndexFiles::ReadHeader(std::size_t at, std::size_t n,
                             const std::function<void(const std::uint8_t*, std::size_t)>& add) const {
    if (m_pHeaderData == nullptr || at > m_nHeaderSize || n > m_nHeaderSize - at) return false;
    const int fd = m_Header.Descriptor();
    if (fd < 0) {
        add(m_pHeaderData + at, n);
        return true;
    }
    // 16 KB: few reads for a table, and few fresh pages of stack.
    std::uint8_t buffer[16384];
    while (n > 0) {
        const std::size_t want = n < sizeof buffer ? n : sizeof buffer;
        std::size_t got = 0;
        while (got < want) {
            const ssize_t r = ::pread(fd, buffer + got, want - got, static_cast<off_t>(at + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        add(buffer, want);
        at += want;
        n -= want;
    }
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
    m_pHeaderData = nullptr;
    m_nHeaderSize = 0;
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

void CIndexFiles::ReleasePostingPages() const {
    if (!m_Postings.IsOpen() || m_Postings.size() == 0) return;
    // The mapping starts on a page boundary; its pages are file-backed and
    // read-only, so dropping them loses nothing.
    ::madvise(const_cast<std::uint8_t*>(m_Postings.data()), m_Postings.size(), MADV_DONTNEED);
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
