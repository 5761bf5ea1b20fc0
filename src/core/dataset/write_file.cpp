/*
 * Writes a byte string over a file and reports the first step that failed, with the system's
 * reason.
 */
#include "core/dataset/write_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/common/fail.h"

namespace koten {

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Fail(error, "cannot create " + path + ": " + std::strerror(errno));
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved now because fclose may change errno. The close runs even after a failed write, so the
    // handle is released on each path.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) return Fail(error, "cannot write " + path + ": " + std::strerror(writeError));
    if (!closed) return Fail(error, "cannot write " + path + ": " + std::strerror(errno));
    return true;
}

}  // namespace koten
