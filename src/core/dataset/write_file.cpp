#include "core/dataset/write_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace koten {

bool FailWith(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return FailWith(error, "cannot create " + path + ": " + std::strerror(errno));
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) return FailWith(error, "cannot write " + path + ": " + std::strerror(writeError));
    if (!closed) return FailWith(error, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace koten
