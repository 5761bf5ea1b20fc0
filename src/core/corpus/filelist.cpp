#include "core/corpus/filelist.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <utility>

#include "core/common/byte_order.h"
#include "core/common/open_problem.h"
#include "core/common/paths.h"
#include "core/corpus/filelist_format.h"

namespace koten {

namespace fmt = filelist_format;

CFileList::~CFileList() { Close(); }

bool CFileList::Open(const std::string& dir, const std::string& base) {
    Close();
    m_strOpenProblem.clear();
    const std::string headerPath = JoinPath(dir, base + fmt::kHeaderSuffix);
    const std::string contentsPath = JoinPath(dir, base + fmt::kContentsSuffix);
    const auto refuse = [this](std::string problem) {
        Close();
        m_strOpenProblem = std::move(problem);
        return false;
    };
    // Both files read-only and shared; a folder or other non-file is refused.
    if (!m_Header.Open(headerPath)) return refuse(FileProblem(headerPath));
    if (!m_Contents.Open(contentsPath)) return refuse(FileProblem(contentsPath));
    // A header shorter than its fixed fields leaves the fields it does not
    // cover as they were (it then simply holds no records).
    const unsigned char* head = m_Header.data();
    const std::size_t got = std::min<std::size_t>(m_Header.size(), fmt::kRecordTableOffset);
    if (got >= 4) m_nHeaderWord = GetLE32(head + fmt::kHeaderWordOffset);
    if (got >= 8) {
        const std::uint32_t width = GetLE32(head + fmt::kNameWidthOffset);
        // A name must hold its NUL and fit the 260-byte name buffer; any
        // other width cannot describe a record table, so the store is bad.
        if (width < fmt::kMinNameWidth || width > fmt::kMaxNameWidth) {
            return refuse("ファイル " + headerPath + " の名前の幅 " + std::to_string(width) + " は " +
                          std::to_string(fmt::kMinNameWidth) + " から " + std::to_string(fmt::kMaxNameWidth) +
                          " の間でなければなりません。");
        }
        m_nNameWidth = width;
    }
    if (got > fmt::kHeaderTextOffset) {
        const std::size_t n = got - fmt::kHeaderTextOffset;
        for (std::size_t i = 0; i < n; ++i) m_HeaderText[i] = static_cast<char>(head[fmt::kHeaderTextOffset + i]);
    }
    m_bOpen = true;
    return true;
}

void CFileList::Close() {
    m_Header.Close();
    m_Contents.Close();
    m_bOpen = false;
}

std::uint32_t CFileList::GetRecordCount() const {
    if (!m_bOpen || m_Header.size() < fmt::kRecordTableOffset) return 0;
    const std::uint64_t n = (m_Header.size() - fmt::kRecordTableOffset) / (m_nNameWidth + 8ull);
    return n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
}

// Reads End and Length of a record and checks that the text lies inside
// the contents file. The record is whole: GetRecordCount counts only those.
bool CFileList::ReadExtent(std::uint32_t index, std::uint32_t& end, std::uint32_t& length) const {
    if (!m_bOpen || index >= GetRecordCount()) return false;
    const std::uint8_t* record = m_Header.data() + fmt::RecordOffset(index, m_nNameWidth) + m_nNameWidth;
    end = GetLE32(record);
    length = GetLE32(record + 4);
    return length <= end && end <= m_Contents.size();
}

bool CFileList::GetTextLength(std::uint32_t index, std::uint32_t& length) const {
    std::uint32_t end = 0, len = 0;
    if (!ReadExtent(index, end, len)) return false;
    length = len;
    return true;
}

bool CFileList::ReadText(std::uint32_t index, std::string& out) const {
    std::uint32_t end = 0, len = 0;
    if (!ReadExtent(index, end, len)) return false;
    out.resize(len);
    const std::uint8_t* from = m_Contents.data() + (end - len);
    char* to = &out[0];
    for (std::uint32_t i = 0; i < len; ++i) to[i] = static_cast<char>(from[i] ^ kScrambleKey);
    return true;
}

bool CFileList::GetName(std::uint32_t index, std::string& name) const {
    if (!m_bOpen || index >= GetRecordCount()) return false;
    const char* field = reinterpret_cast<const char*>(m_Header.data() + fmt::RecordOffset(index, m_nNameWidth));
    name.assign(field, ::strnlen(field, m_nNameWidth));
    return true;
}

bool CFileList::FindPage(std::int32_t start, std::int32_t page, std::int32_t& index) const {
    if (!m_bOpen) return false;
    index = start - 1;
    if (start < 0) return false;  // no record lies before the table
    // Whole records only: a torn last record is not a record.
    for (std::uint32_t i = static_cast<std::uint32_t>(start); i < GetRecordCount(); ++i) {
        ++index;
        const char* name = reinterpret_cast<const char*>(m_Header.data() + fmt::RecordOffset(i, m_nNameWidth));
        if (PageNumberOfName(name, m_nNameWidth) == page) return true;
    }
    return false;
}

std::int32_t CFileList::PageNumberOfName(const char* name, std::size_t width) {
    std::size_t len = 0;
    while (len < width && name[len] != '\0') ++len;
    std::size_t slash = len;
    for (std::size_t i = len; i-- > 0;) {
        if (name[i] == '\\') {
            slash = i;
            break;
        }
    }
    if (slash == len) return 0;
    std::size_t dot = len;
    for (std::size_t i = len; i-- > slash + 1;) {
        if (name[i] == '.') {
            dot = i;
            break;
        }
    }
    if (dot == len) return 0;
    // The number text is at most 11 characters; read it like strtol into a
    // 32-bit long: white space, a sign, digits, clamped on overflow.
    const std::size_t first = slash + 1;
    const std::size_t last = std::min(dot, first + 11);
    std::size_t i = first;
    while (i < last && std::isspace(static_cast<unsigned char>(name[i]))) ++i;
    bool negative = false;
    if (i < last && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    std::int64_t value = 0;  // at most 11 digits: no int64 overflow
    for (; i < last && name[i] >= '0' && name[i] <= '9'; ++i) value = value * 10 + (name[i] - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace koten
