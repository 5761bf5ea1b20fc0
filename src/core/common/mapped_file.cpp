/*
 * Maps a regular file for reading and owns the mapping, plus the descriptor if asked to keep it,
 * until Close or destruction.
 */
#include "core/common/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace koten {

CMappedFile::~CMappedFile() { Close(); }

bool CMappedFile::Open(const std::string& path, bool keepDescriptor) {
    // Dropping the old mapping first means a failed Open leaves the object closed, not showing the
    // previous file.
    Close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // An empty file skips mmap and still opens, with data() null and size() 0.
    if (size > 0) {
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        m_pData = static_cast<const std::uint8_t*>(p);
    }
    if (keepDescriptor) m_nFd = fd;
    else ::close(fd);  // the mapping stays valid without the descriptor
    m_nSize = size;
    m_bOpen = true;
    return true;
}

void CMappedFile::Close() {
    // munmap needs the mapped length, so m_nSize is cleared only afterwards.
    if (m_pData) ::munmap(const_cast<std::uint8_t*>(m_pData), m_nSize);
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
    m_pData = nullptr;
    m_nSize = 0;
    m_bOpen = false;
}

}  // namespace koten
