#include "core/common/read_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace koten {

bool ReadWholeFile(const std::string& path, std::string& bytes, int* errorNumber) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errorNumber) *errorNumber = errno;
        return false;
    }
    bytes.clear();
    // Straight into the string, sized by the file (which may still change
    // while read: reading goes on to the end it finds), with no buffer
    // between: each page of the text is touched once.
    struct stat st;
    std::size_t room = 65536;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        room = static_cast<std::size_t>(st.st_size) + 1;  // + 1: the end is seen without growing
    bytes.resize(room);
    std::size_t used = 0;
    bool ok = true;
    for (;;) {
        if (used == bytes.size()) bytes.resize(2 * used);
        const ssize_t n = ::read(fd, &bytes[used], bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (errorNumber) *errorNumber = errno ? errno : EIO;
            ok = false;
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    ::close(fd);
    return ok;
}

}  // namespace koten
