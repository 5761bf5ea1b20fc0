/*
 * Picks the folder the data set is opened from. LookUpDataDir works on a snapshot of the
 * environment, tries the candidates in a fixed order and records each one tried with the verdict
 * of HoldsDataSet. UserDataHome and SystemDataHomes turn the XDG values into base folders, to
 * which the lookup adds the book's subfolder. Apart from the file checks the result depends on the
 * arguments alone, so a caller can pass a made-up environment.
 */
#include "core/common/data_lookup.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/common/paths.h"

namespace koten {

namespace {

constexpr const char* kBookSubdir = "koten/book";
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";
// The files start-up opens: contents records, file list, contents file and
// the whole-text index.
constexpr const char* kDataSetFiles[] = {"vesk.dir", "Index-fl.h", "Index-fl.cnt", "Index-idx.h", "Index-idx.m"};

// An unset variable and an empty one both come out as "", and the lookups treat them alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

DataLookupEnv DataLookupEnv::FromProcess() {
    DataLookupEnv env;
    env.exeDir = ExecutableDir();
    env.kotenData = Env("KOTEN_DATA");
    env.xdgDataHome = Env("XDG_DATA_HOME");
    env.xdgDataDirs = Env("XDG_DATA_DIRS");
    env.home = Env("HOME");
    return env;
}

bool HoldsDataSet(const std::string& dir) {
    // JoinPath with an empty folder returns the bare name, which would test the working directory
    // instead.
    if (dir.empty()) return false;
    for (const char* name : kDataSetFiles) {
        if (!IsRegularFile(JoinPath(dir, name))) return false;
    }
    return true;
}

std::string UserDataHome(const DataLookupEnv& env) {
    // XDG base directories: relative values are ignored.
    if (IsAbsolute(env.xdgDataHome)) return env.xdgDataHome;
    return JoinPath(env.home.empty() ? std::string("/") : env.home, ".local/share");
}

std::vector<std::string> SystemDataHomes(const DataLookupEnv& env) {
    std::vector<std::string> out;
    const std::string dirs = env.xdgDataDirs.empty() ? kDefaultDataDirs : env.xdgDataDirs;
    // Empty and relative parts are dropped: "/a::b:/c" yields "/a" and "/c". The last part ends at
    // dirs.size(), which puts begin one past it and stops the loop.
    for (std::size_t begin = 0; begin <= dirs.size();) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        std::string base = dirs.substr(begin, end - begin);
        if (IsAbsolute(base)) out.push_back(std::move(base));
        begin = end + 1;
    }
    return out;
}

DataLookup LookUpDataDir(const std::string& option, const DataLookupEnv& env) {
    DataLookup r;
    // Ends the lookup with a folder the user named: dir is taken whatever HoldsDataSet says, and
    // found carries the verdict.
    const auto named = [&r](DataSource source, const std::string& dir) {
        const bool holds = HoldsDataSet(dir);
        r.looked.push_back({source, dir, holds});
        r.dir = dir;
        r.found = holds;
        r.named = true;
        return r;
    };
    if (!option.empty()) return named(DataSource::Option, option);
    if (!env.kotenData.empty()) return named(DataSource::KotenData, env.kotenData);

    std::vector<std::pair<DataSource, std::string>> defaults;
    defaults.emplace_back(DataSource::ProgramFolder, env.exeDir);
    defaults.emplace_back(DataSource::UserData, JoinPath(UserDataHome(env), kBookSubdir));
    for (const std::string& base : SystemDataHomes(env))
        defaults.emplace_back(DataSource::SystemData, JoinPath(base, kBookSubdir));
    for (const auto& [source, dir] : defaults) {
        const bool holds = HoldsDataSet(dir);
        r.looked.push_back({source, dir, holds});
        if (holds) {
            r.dir = dir;
            r.found = true;
            return r;
        }
    }
    // No candidate held a data set. found and named both stay false, which tells this fallback
    // from a real choice.
    r.dir = env.exeDir;
    return r;
}

const char* DataSourceName(DataSource source) {
    switch (source) {
    case DataSource::Option: return "--data";
    case DataSource::KotenData: return "$KOTEN_DATA";
    case DataSource::ProgramFolder: return "program folder";
    case DataSource::UserData: return "$XDG_DATA_HOME";
    case DataSource::SystemData: return "$XDG_DATA_DIRS";
    }
    return "";
}

}  // namespace koten
