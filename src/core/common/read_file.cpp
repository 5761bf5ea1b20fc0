#include "core/common/read_file.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace koten {

bool ReadWholeFile(const std::string& path, std::string& bytes, int* errorNumber) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errorNumber) *errorNumber = errno;
        return false;
    }
    bytes.clear();
    // One allocation for a regular file (its size may still change while read).
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    std::size_t n;
    errno = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool ok = !std::ferror(f);
    if (!ok && errorNumber) *errorNumber = errno ? errno : EIO;
    std::fclose(f);
    return ok;
}

}  // namespace koten
