/*
 * Maps the store's two files, checks the header's layout once in Open, then finds each page by its
 * record and undoes the XOR over its bytes. Read relies on the name width and record count that
 * Open leaves behind.
 */
#include "core/search/page_source.h"

#include "core/common/byte_order.h"
#include "core/corpus/filelist.h"
#include "core/corpus/filelist_format.h"
#include "core/corpus/scramble.h"

namespace koten {

namespace fmt = filelist_format;

void CMappedPages::Close() {
    m_Header.Close();
    m_Contents.Close();
    m_bOpen = false;
    m_nCount = 0;
}

bool CMappedPages::Open(const std::string& dir, const std::string& base) {
    Close();
    const std::string stem = dir + "/" + base;
    if (!m_Header.Open(stem + fmt::kHeaderSuffix) || !m_Contents.Open(stem + fmt::kContentsSuffix)) {
        Close();
        return false;
    }
    if (m_Header.size() < fmt::kRecordTableOffset) {
        Close();
        return false;
    }
    m_nWidth = GetLE32(m_Header.data() + fmt::kNameWidthOffset);
    if (m_nWidth < fmt::kMinNameWidth || m_nWidth > fmt::kMaxNameWidth) {
        Close();
        return false;
    }
    // A record is the name and two 4-byte numbers, so a width of 24 gives 32 bytes. The division
    // drops a partial record at the end of the file, and Read refuses it by count.
    const std::uint64_t records = (m_Header.size() - fmt::kRecordTableOffset) / (std::uint64_t{m_nWidth} + 8);
    m_nCount = records > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(records);
    m_bOpen = true;
    return true;
}

bool CMappedPages::Read(std::uint32_t doc, std::string& stored, std::int32_t& pageNumber) const {
    if (!m_bOpen || doc >= m_nCount) return false;
    const std::uint8_t* record = m_Header.data() + fmt::RecordOffset(doc, m_nWidth);
    const std::uint32_t end = GetLE32(record + m_nWidth);
    const std::uint32_t length = GetLE32(record + m_nWidth + 4);
    // The record keeps where the text ends, not where it begins. Testing length against end first
    // keeps end - length from wrapping below zero.
    if (length > end || end > m_Contents.size()) return false;
    stored.resize(length);
    const std::uint8_t* text = m_Contents.data() + (end - length);
    for (std::uint32_t i = 0; i < length; ++i) stored[i] = static_cast<char>(text[i] ^ kScrambleKey);
    pageNumber = CFileList::PageNumberOfName(reinterpret_cast<const char*>(record), m_nWidth);
    return true;
}

}  // namespace koten
