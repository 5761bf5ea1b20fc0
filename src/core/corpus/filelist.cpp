#include "core/corpus/filelist.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include <sys/stat.h>

#include "core/common/byte_order.h"
#include "core/common/open_problem.h"
#include "core/common/paths.h"
#include "core/corpus/filelist_format.h"

namespace koten {

namespace fmt = filelist_format;

namespace {

bool SeekTo(std::FILE* f, std::uint64_t pos) {
    if (pos > static_cast<std::uint64_t>(LLONG_MAX)) return false;
    return ::fseeko(f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

bool ReadExact(std::FILE* f, void* buf, std::size_t n) {
    return n == 0 || std::fread(buf, 1, n, f) == n;
}

// Size of a regular file; false for directories and other non-files.
bool FileSize(std::FILE* f, std::uint64_t& size) {
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::fseeko(f, 0, SEEK_END) != 0) return false;
    const off_t end = ::ftello(f);
    if (end < 0) return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace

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
    // Linux has no share modes: both files are opened read-only and shared.
    m_pHeaderFile = std::fopen(headerPath.c_str(), "rb");
    if (!m_pHeaderFile) return refuse(FileProblem(headerPath));
    m_pContentsFile = std::fopen(contentsPath.c_str(), "rb");
    if (!m_pContentsFile) return refuse(FileProblem(contentsPath));
    if (!FileSize(m_pHeaderFile, m_nHeaderSize) || !SeekTo(m_pHeaderFile, 0))
        return refuse("ファイル " + headerPath + " を読めません。");
    if (!FileSize(m_pContentsFile, m_nContentsSize)) return refuse("ファイル " + contentsPath + " を読めません。");
    // A header shorter than its fixed fields leaves the fields it does not
    // cover as they were (it then simply holds no records).
    unsigned char head[fmt::kRecordTableOffset];
    const std::size_t got = std::fread(head, 1, sizeof head, m_pHeaderFile);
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
    if (m_pHeaderFile) std::fclose(m_pHeaderFile);
    if (m_pContentsFile) std::fclose(m_pContentsFile);
    m_pHeaderFile = nullptr;
    m_pContentsFile = nullptr;
    m_nHeaderSize = 0;
    m_nContentsSize = 0;
    m_bOpen = false;
}

std::uint32_t CFileList::GetRecordCount() const {
    if (!m_bOpen || m_nHeaderSize < fmt::kRecordTableOffset) return 0;
    const std::uint64_t n = (m_nHeaderSize - fmt::kRecordTableOffset) / (m_nNameWidth + 8ull);
    return n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
}

// Reads End and Length of a record and checks that the text lies inside
// the contents file.
bool CFileList::ReadExtent(std::uint32_t index, std::uint32_t& end, std::uint32_t& length) {
    if (!m_bOpen || index >= GetRecordCount()) return false;
    unsigned char buf[8];
    if (!SeekTo(m_pHeaderFile, fmt::RecordOffset(index, m_nNameWidth) + m_nNameWidth) ||
        !ReadExact(m_pHeaderFile, buf, sizeof buf))
        return false;
    end = GetLE32(buf);
    length = GetLE32(buf + 4);
    return length <= end && end <= m_nContentsSize;
}

bool CFileList::GetTextLength(std::uint32_t index, std::uint32_t& length) {
    std::uint32_t end = 0, len = 0;
    if (!ReadExtent(index, end, len)) return false;
    length = len;
    return true;
}

bool CFileList::ReadText(std::uint32_t index, std::string& out) {
    std::uint32_t end = 0, len = 0;
    if (!ReadExtent(index, end, len)) return false;
    std::string text(len, '\0');
    if (!SeekTo(m_pContentsFile, end - len) || !ReadExact(m_pContentsFile, text.data(), len)) return false;
    for (auto& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
    out.swap(text);
    return true;
}

bool CFileList::GetName(std::uint32_t index, std::string& name) {
    if (!m_bOpen || index >= GetRecordCount()) return false;
    char buf[fmt::kMaxNameWidth];
    if (!SeekTo(m_pHeaderFile, fmt::RecordOffset(index, m_nNameWidth)) ||
        !ReadExact(m_pHeaderFile, buf, m_nNameWidth))
        return false;
    std::size_t n = 0;
    while (n < m_nNameWidth && buf[n] != '\0') ++n;
    name.assign(buf, n);
    return true;
}

bool CFileList::FindPage(std::int32_t start, std::int32_t page, std::int32_t& index) {
    if (!m_bOpen) return false;
    index = start - 1;
    if (start < 0) return false;  // no record lies before the table
    const std::uint64_t recordSize = m_nNameWidth + 8ull;
    std::uint64_t position = fmt::RecordOffset(static_cast<std::uint32_t>(start), m_nNameWidth);
    char name[fmt::kMaxNameWidth];
    // Whole records only: a torn last record is not a record.
    while (position + recordSize <= m_nHeaderSize) {
        ++index;
        if (!SeekTo(m_pHeaderFile, position) || !ReadExact(m_pHeaderFile, name, m_nNameWidth)) return false;
        if (PageNumberOfName(name, m_nNameWidth) == page) return true;
        position += recordSize;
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
