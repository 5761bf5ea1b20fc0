// Writes a large file front to back without copying it into the page
// cache where the file system allows (O_DIRECT): the bytes go to the disk
// from a 2 MiB-aligned buffer of whole blocks, which costs far less CPU
// than a buffered write of gigabytes. Elsewhere (tmpfs, some network file
// systems) it falls back to plain buffered writes, with the same result.
//
// Contract: Write appends; Close writes what is buffered and cuts the file
// to exactly the bytes written; any failure makes later calls fail too and
// Error() gives its errno. The destructor closes without writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/big_buffer.h"

namespace koten {

class CDirectFileWriter {
public:
    CDirectFileWriter() = default;
    CDirectFileWriter(const CDirectFileWriter&) = delete;
    CDirectFileWriter& operator=(const CDirectFileWriter&) = delete;
    ~CDirectFileWriter();

    bool Open(const std::string& path);  // creates or truncates
    bool Write(const char* bytes, std::size_t n);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    bool Close();
    std::uint64_t At() const { return m_nAt; }  // bytes written so far
    int Error() const { return m_nError; }

    // Overwrites bytes of a closed file in place (a header written last).
    static bool PatchFile(const std::string& path, std::uint64_t offset, const std::string& bytes, int* error);

private:
    bool Flush(std::size_t n);  // writes the buffer's first n bytes
    bool Fail();

    int m_nFd = -1;
    bool m_bDirect = false;
    int m_nError = 0;
    std::uint64_t m_nAt = 0;
    std::size_t m_nBuffered = 0;
    std::vector<std::uint8_t, BigBufferAllocator<std::uint8_t>> m_Buffer;
};

}  // namespace koten
