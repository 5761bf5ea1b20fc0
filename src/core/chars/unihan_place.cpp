#include "core/chars/unihan_place.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/chars/unihan_table.h"
#include "core/common/paths.h"

namespace koten {

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FindUnihanTable(const std::string& exeDir, const std::string& envValue) {
    if (!envValue.empty()) return envValue;
    for (const std::string& dir : {exeDir, JoinPath(exeDir, "../share/koten")}) {
        const std::string path = JoinPath(dir, kUnihanTableFile);
        if (!IsFile(path)) continue;
        // "/usr/share/koten/…" rather than "/usr/bin/../share/koten/…".
        char* real = ::realpath(path.c_str(), nullptr);
        const std::string found = real ? real : path;
        std::free(real);
        return found;
    }
    return std::string();
}

std::string FindUnihanTable() {
    const char* env = std::getenv("KOTEN_UNIHAN");
    return FindUnihanTable(ExecutableDir(), env ? env : "");
}

std::string ReadUnihanVersion(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::string();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kUnihanTableMagic) return std::string();
    // The version line comes right after the magic line.
    if (!std::getline(in, line) || line.compare(0, 8, "unicode\t") != 0) return std::string();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(8, 32);
}

std::string UnihanVersionLine() {
    const std::string path = FindUnihanTable();
    if (path.empty()) return std::string("Unihan: no character table (") + kUnihanTableFile + ")";
    const std::string version = ReadUnihanVersion(path);
    if (version.empty()) return "Unihan: " + path + " is not a character table";
    return "Unihan: Unicode " + version + " (" + path + ")";
}

}  // namespace koten
