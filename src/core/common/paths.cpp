/*
 * Finds the running program's folder through /proc and joins path parts.
 */
#include "core/common/paths.h"

#include <unistd.h>

#include <vector>

namespace koten {

std::string ExecutableDir() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating NUL, so the length comes from n.
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/koten" lies in the root: cutting at slash 0 would leave "".
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace koten
