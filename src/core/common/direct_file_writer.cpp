/*
 * Gathers appended bytes in one buffer and sends them to the file a full chunk at a time, past the
 * page cache while the file system allows it. Write fills the buffer and calls Flush at each full
 * chunk; Close flushes the tail and trims the file, so the file is complete only after Close
 * returns true. The first error is kept in m_nError and stops later writes until Open resets it.
 */
#include "core/common/direct_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace koten {

namespace {

constexpr std::size_t kChunk = std::size_t{4} << 20;  // a whole number of blocks
constexpr std::size_t kAlign = 4096;                 // block size O_DIRECT offsets and lengths keep to

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A return of 0
// sets no errno; EIO stands in so that Fail has a cause to record.
bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

CDirectFileWriter::~CDirectFileWriter() {
    if (m_nFd >= 0) ::close(m_nFd);
}

// Keeps the first cause only, and must run before another call can change errno.
bool CDirectFileWriter::Fail() {
    if (m_nError == 0) m_nError = errno ? errno : EIO;
    return false;
}

bool CDirectFileWriter::Open(const std::string& path) {
    if (m_nFd >= 0) ::close(m_nFd);
    m_nAt = 0;
    m_nBuffered = 0;
    m_nError = 0;
    m_bDirect = true;
    m_nFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_DIRECT, 0644);
    if (m_nFd < 0 && errno == EINVAL) {  // the file system takes no direct writes
        m_bDirect = false;
        m_nFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (m_nFd < 0) return Fail();
    // At this size the allocator maps the block at a 2 MiB boundary, which meets the memory
    // alignment direct writes ask for.
    m_Buffer.resize(kChunk + kAlign);  // room for the last chunk's padding
    return true;
}

bool CDirectFileWriter::Flush(std::size_t n) {
    if (n == 0) return true;
    if (WriteAll(m_nFd, m_Buffer.data(), n)) return true;
    // m_nAt already counts the buffered bytes, so a difference of 0 means that no earlier chunk
    // has gone out.
    if (m_bDirect && errno == EINVAL && m_nAt - m_nBuffered == 0) {
        // Refused at the first write after all (some file systems accept
        // the flag at open): go on buffered.
        const int flags = ::fcntl(m_nFd, F_GETFL);
        if (flags >= 0 && ::fcntl(m_nFd, F_SETFL, flags & ~O_DIRECT) == 0) {
            m_bDirect = false;
            if (WriteAll(m_nFd, m_Buffer.data(), n)) return true;
        }
    }
    return Fail();
}

bool CDirectFileWriter::Write(const char* bytes, std::size_t n) {
    if (m_nFd < 0 || m_nError) return false;
    while (n > 0) {
        // Takes no more than the chunk has room for. A full chunk is flushed at once, so this room
        // is never 0 on entry.
        const std::size_t k = std::min(n, kChunk - m_nBuffered);
        std::memcpy(m_Buffer.data() + m_nBuffered, bytes, k);
        m_nBuffered += k;
        m_nAt += k;
        bytes += k;
        n -= k;
        if (m_nBuffered == kChunk) {
            if (!Flush(kChunk)) return false;
            m_nBuffered = 0;
        }
    }
    return true;
}

bool CDirectFileWriter::Close() {
    if (m_nFd < 0) return false;
    bool ok = m_nError == 0;
    if (ok && m_nBuffered > 0) {
        // A direct write takes whole blocks: the tail is padded, then cut.
        std::size_t n = m_nBuffered;
        if (m_bDirect) {
            // With 5000 bytes buffered, n becomes 8192 and 3192 zero bytes follow the data.
            n = (n + kAlign - 1) / kAlign * kAlign;
            std::memset(m_Buffer.data() + m_nBuffered, 0, n - m_nBuffered);
        }
        ok = Flush(n);
        // Tests n rather than m_bDirect, because Flush may have just switched to buffered mode
        // after the padding was added.
        if (ok && n != m_nBuffered && ::ftruncate(m_nFd, static_cast<off_t>(m_nAt)) != 0) ok = Fail();
    }
    m_nBuffered = 0;
    if (::close(m_nFd) != 0 && ok) ok = Fail();
    m_nFd = -1;
    m_Buffer = {};
    return ok;
}

// Opens without O_CREAT or O_TRUNC: the file must exist, and bytes outside the patched range stay
// as they are.
bool CDirectFileWriter::PatchFile(const std::string& path, std::uint64_t offset, const std::string& bytes,
                                  int* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) ok = false;
        else done += static_cast<std::size_t>(w);
    }
    if (!ok && error) *error = errno ? errno : EIO;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = errno;
    }
    return ok;
}

}  // namespace koten
