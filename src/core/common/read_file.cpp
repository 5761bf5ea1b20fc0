#include "core/common/read_file.h"

#include <cerrno>
#include <cstdio>

namespace koten {

bool ReadWholeFile(const std::string& path, std::string& bytes, int* errorNumber) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errorNumber) *errorNumber = errno;
        return false;
    }
    bytes.clear();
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
