/*
 * Fills the cache folder with the inputs of the default book and reports where they lie.
 * FetchDefaultSources looks on disk first, then runs npm for the poem package and opencc_dict for
 * each character table, one command at a time, so a repeated call runs only what is still needed.
 * The first failure ends the fetch with its reason, and what earlier steps wrote stays in place.
 */
#include "bookbuild/default_sources.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bookbuild/variant_groups.h"
#include "core/common/fail.h"
#include "core/common/read_file.h"

extern char** environ;

namespace koten::build {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackageVersion = "2.0.1";
constexpr const char* kOpenCCData = "/usr/share/opencc";

// Runs a command (found on PATH), its output to ours; false with the reason.
bool Run(std::vector<std::string> args, const std::string& package, std::string* error) {
    // posix_spawnp wants non-const pointers, hence args by value. argv points into its strings, so
    // args must not change before the spawn; the null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return Fail(error, "cannot run " + args[0] + " (Debian package " + package + ")");
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return Fail(error, "lost " + args[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const auto& a : args) line += (line.empty() ? "" : " ") + a;
        return Fail(error, line + " failed (status " + std::to_string(status) + ")");
    }
    return true;
}

// A plain text search: the spacing around the colon must match too, and an unreadable file counts
// as not installed.
bool HasVersion(const fs::path& packageJson) {
    std::string text;
    return ReadWholeFile(packageJson.string(), text) &&
           text.find(std::string("\"version\": \"") + kPackageVersion + "\"") != std::string::npos;
}

}  // namespace

std::string DefaultSourceCache() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative or empty XDG_CACHE_HOME is ignored in favour of HOME.
    if (cache && cache[0] == '/') return (fs::path(cache) / "koten").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".cache" / "koten").string();
}

bool FetchDefaultSources(DefaultSources& out, std::string* error) {
    const fs::path cache = DefaultSourceCache();
    std::error_code ec;
    const fs::path npmDir = cache / "npm", package = npmDir / "node_modules" / "chinese-poetry";
    if (!HasVersion(package / "package.json")) {
        fs::create_directories(npmDir, ec);
        if (ec) return Fail(error, "cannot make " + npmDir.string() + ": " + ec.message());
        if (!Run({"npm", "install", "--no-audit", "--no-fund", "--no-save", "--prefix", npmDir.string(),
                  std::string("chinese-poetry@") + kPackageVersion},
                 "npm", error))
            return false;
        if (!HasVersion(package / "package.json"))
            return Fail(error, "npm did not install chinese-poetry " + std::string(kPackageVersion) + " into " +
                                   package.string());
    }
    const fs::path tables = cache / "opencc";
    fs::create_directories(tables, ec);
    if (ec) return Fail(error, "cannot make " + tables.string() + ": " + ec.message());
    int found = 0;
    for (const std::string& name : VariantTableNames()) {
        const std::string stem = name.substr(0, name.size() - 4);  // without ".txt"
        const fs::path src = fs::path(kOpenCCData) / (stem + ".ocd2"), dst = tables / name;
        if (!fs::exists(src, ec)) continue;
        // Counted before the check for an earlier dump, so tables dumped by a previous call still
        // count. Single tables may be absent; finding none is an error.
        ++found;
        // A dump of zero length is made again.
        if (fs::exists(dst, ec) && fs::file_size(dst, ec) > 0) continue;
        if (!Run({"opencc_dict", "-i", src.string(), "-o", dst.string(), "-f", "ocd2", "-t", "text"}, "opencc", error))
            return false;
    }
    if (!found)
        return Fail(error, std::string("no OpenCC tables in ") + kOpenCCData + " (Debian package libopencc-data)");
    out.package = package.string();
    out.tables = tables.string();
    return true;
}

}  // namespace koten::build
