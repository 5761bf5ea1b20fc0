// A whole file mapped read-only. Empty files map to an empty view (mmap
// refuses length 0), so callers only ever see data()/size().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace koten {

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // false: missing, unreadable or unmappable. keepDescriptor keeps the
    // file open beside the mapping (Descriptor) for reads by pread, which
    // cost far less than a page fault for a few scattered bytes.
    bool Open(const std::string& path, bool keepDescriptor = false);
    void Close();
    int Descriptor() const { return m_nFd; }  // -1 unless kept
    bool IsOpen() const { return m_bOpen; }
    const std::uint8_t* data() const { return m_pData; }
    std::size_t size() const { return m_nSize; }

private:
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_nSize = 0;
    int m_nFd = -1;
    bool m_bOpen = false;
};

}  // namespace koten
