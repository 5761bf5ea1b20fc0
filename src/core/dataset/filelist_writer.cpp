/*
 * Writes the header and contents files of a corpus store side by side. Create opens both and
 * writes the fixed head, each AddDocument appends the scrambled text to the contents and one
 * fixed-width record to the header, and Finish closes both and reports late write errors. The
 * running end offset m_nEnd ties the files together: it is stored in each record, so documents
 * must be added in number order.
 */
#include "core/dataset/filelist_writer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/common/byte_order.h"
#include "core/common/fail.h"
#include "core/common/paths.h"
#include "core/corpus/filelist_format.h"
#include "core/dataset/write_file.h"

namespace koten {

namespace fmt = filelist_format;

namespace {

bool WriteAll(std::FILE* f, const void* data, std::size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

}  // namespace

// Closes what Finish did not; since Finish nulls both pointers, no file is closed twice.
CFileListWriter::~CFileListWriter() {
    if (m_pHeader) std::fclose(m_pHeader);
    if (m_pContents) std::fclose(m_pContents);
}

bool CFileListWriter::Create(const std::string& dir, const std::string& base, std::uint32_t headerWord,
                             const std::string& headerText, std::uint32_t nameWidth, std::string* error) {
    if (m_pHeader || m_pContents) return Fail(error, "file list already being written");
    if (nameWidth < fmt::kMinNameWidth || nameWidth > fmt::kMaxNameWidth)
        return Fail(error, "name width must be 1 to 260, got " + std::to_string(nameWidth));
    if (headerText.size() > fmt::kHeaderTextSize) return Fail(error, "header text longer than 260 bytes");
    const std::string headerPath = JoinPath(dir, base + fmt::kHeaderSuffix);
    const std::string contentsPath = JoinPath(dir, base + fmt::kContentsSuffix);
    m_pHeader = std::fopen(headerPath.c_str(), "wb");
    if (!m_pHeader) return Fail(error, "cannot create " + headerPath + ": " + std::strerror(errno));
    m_pContents = std::fopen(contentsPath.c_str(), "wb");
    if (!m_pContents) {
        // The reason is saved first because fclose may change errno. Clearing m_pHeader lets
        // Create be tried again.
        const std::string why = std::strerror(errno);
        std::fclose(m_pHeader);
        m_pHeader = nullptr;
        return Fail(error, "cannot create " + contentsPath + ": " + why);
    }
    // Zero-initialised, so a short header text and any bytes between fields come out as zeros.
    unsigned char head[fmt::kRecordTableOffset] = {};
    PutLE32(head + fmt::kHeaderWordOffset, headerWord);
    PutLE32(head + fmt::kNameWidthOffset, nameWidth);
    std::memcpy(head + fmt::kHeaderTextOffset, headerText.data(), headerText.size());
    m_strHeaderPath = headerPath;
    m_strContentsPath = contentsPath;
    if (!WriteAll(m_pHeader, head, sizeof head))
        return Fail(error, "cannot write " + headerPath + ": " + std::strerror(errno));
    m_nNameWidth = nameWidth;
    m_nCount = 0;
    m_nEnd = 0;
    return true;
}

bool CFileListWriter::AddDocument(const std::string& name, const std::string& text, std::string* error) {
    if (!m_pHeader || !m_pContents) return Fail(error, "file list not created");
    // Equality is refused too, since the NUL needs a byte: width 100 takes names of up to 99
    // bytes.
    if (name.size() >= m_nNameWidth)
        return Fail(error, "name \"" + name + "\" does not fit the name width " + std::to_string(m_nNameWidth) +
                               " with its NUL");
    if (name.find('\0') != std::string::npos) return Fail(error, "name holds a NUL byte");
    // Summed in 64 bits so the limit is tested before the value is cut to the record's 32-bit
    // field.
    const std::uint64_t end = m_nEnd + text.size();
    if (end > UINT32_MAX) return Fail(error, "contents file would reach 4 GiB");
    std::vector<unsigned char> record(m_nNameWidth + 8u, 0);
    std::memcpy(record.data(), name.data(), name.size());
    // The record holds the end offset, then the size, so a text starts at end minus size: texts of
    // 10 and 5 bytes give (10, 10) and (15, 5).
    PutLE32(record.data() + m_nNameWidth, static_cast<std::uint32_t>(end));
    PutLE32(record.data() + m_nNameWidth + 4, static_cast<std::uint32_t>(text.size()));
    std::string scrambled(text);
    for (auto& c : scrambled) c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
    if (!WriteAll(m_pContents, scrambled.data(), scrambled.size()))
        return Fail(error, "cannot write " + m_strContentsPath + ": " + std::strerror(errno));
    if (!WriteAll(m_pHeader, record.data(), record.size()))
        return Fail(error, "cannot write " + m_strHeaderPath + ": " + std::strerror(errno));
    // Advanced only after both writes succeed, so Count and ContentsSize cover complete documents.
    m_nEnd = end;
    ++m_nCount;
    return true;
}

bool CFileListWriter::Finish(std::string* error) {
    if (!m_pHeader || !m_pContents) return Fail(error, "file list not created");
    // Both files are closed even if the first close fails; its errno text is taken before the
    // second fclose can replace it.
    const bool ok = std::fclose(m_pHeader) == 0;
    const std::string why = ok ? std::string() : std::strerror(errno);
    const bool ok2 = std::fclose(m_pContents) == 0;
    m_pHeader = nullptr;
    m_pContents = nullptr;
    if (!ok) return Fail(error, "cannot write " + m_strHeaderPath + ": " + why);
    if (!ok2) return Fail(error, "cannot write " + m_strContentsPath + ": " + std::strerror(errno));
    return true;
}

}  // namespace koten
