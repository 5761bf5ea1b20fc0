#include "bookbuild/staging_dir.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "core/common/fail.h"

namespace koten::build {

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

// A fresh, empty hidden folder "<prefix><kind>-XXXXXX" in parent.
bool MakeUniqueDir(const std::string& parent, const std::string& prefix, const char* kind, std::string& path) {
    std::string templ = parent + "/" + prefix + kind + "-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return false;
    path = buf.data();
    return true;
}

// Mirrors the entry `from` at `to` without copying data: files hard-linked,
// symbolic links copied, folders made and filled the same way.
bool LinkTree(const fs::path& from, const fs::path& to, std::string* error) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0)
        return Fail(error, "cannot read " + from.string() + ": " + Reason());
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to.c_str(), st.st_mode & 07777) != 0)
            return Fail(error, "cannot make " + to.string() + ": " + Reason());
        std::error_code ec;
        fs::directory_iterator it(from, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec))
            if (!LinkTree(it->path(), to / it->path().filename(), error)) return false;
        if (ec) return Fail(error, "cannot read the folder " + from.string() + ": " + ec.message());
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(from, ec);
        if (ec) return Fail(error, "cannot read the link " + from.string() + ": " + ec.message());
        if (::symlink(target.c_str(), to.c_str()) != 0)
            return Fail(error, "cannot make the link " + to.string() + ": " + Reason());
        return true;
    }
    if (::link(from.c_str(), to.c_str()) != 0)
        return Fail(error, "cannot keep " + from.string() + " (a hard link failed: " + Reason() + ")");
    return true;
}

}  // namespace

CStagingDir::~CStagingDir() {
    if (!m_strPath.empty() && !m_bCommitted) {
        std::error_code ec;
        fs::remove_all(m_strPath, ec);
    }
    if (m_nLockFd >= 0) ::close(m_nLockFd);  // releases the lock
}

bool CStagingDir::Create(const std::string& destination, std::string* error) {
    std::error_code ec;
    fs::path dest = fs::absolute(fs::path(destination), ec).lexically_normal();
    if (dest.has_filename() == false) dest = dest.parent_path();  // "dir/" names dir
    // A destination that is a link to a folder is replaced where it points.
    if (fs::is_symlink(dest, ec)) {
        const fs::path target = fs::canonical(dest, ec);
        if (ec) return Fail(error, "cannot follow the link " + dest.string() + ": " + ec.message());
        dest = target;
    }
    const fs::path parent = dest.parent_path();
    if (!fs::is_directory(parent, ec)) {
        if (error) *error = "cannot build into " + destination + ": its parent folder " + parent.string() + " does not exist";
        return false;
    }
    if (fs::exists(dest, ec) && !fs::is_directory(dest, ec)) {
        if (error) *error = destination + " exists and is not a folder";
        return false;
    }
    m_strDestination = dest.string();
    m_strParent = parent.string();
    m_strPrefix = "." + dest.filename().string() + ".";

    m_nLockFd = ::open(m_strParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_nLockFd < 0) return Fail(error, "cannot open " + m_strParent + ": " + Reason());
    if (::flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
        return Fail(error, errno == EWOULDBLOCK ? "another build into " + m_strParent + " is running"
                                                : "cannot lock " + m_strParent + ": " + Reason());
    if (!CleanUpAfterKilledBuilds(error)) return false;

    if (!MakeUniqueDir(m_strParent, m_strPrefix, "building", m_strPath)) {
        m_strPath.clear();
        return Fail(error, "cannot create a staging folder in " + m_strParent + ": " + Reason());
    }
    // mkdtemp makes the folder private; the data set is as readable as any
    // file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_strPath.c_str(), 0777 & ~mask);
    return true;
}

// Staging folders of killed builds go. An old destination moved aside goes
// too, unless the destination is missing (killed between the two renames
// of the fallback): then it is moved back, so the old data set is whole.
bool CStagingDir::CleanUpAfterKilledBuilds(std::string* error) {
    std::error_code ec;
    std::vector<fs::path> building, replaced;
    fs::directory_iterator it(m_strParent, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, m_strPrefix.size(), m_strPrefix) != 0) continue;
        const std::string rest = name.substr(m_strPrefix.size());
        if (rest.size() == 15 && rest.compare(0, 9, "building-") == 0) building.push_back(it->path());
        if (rest.size() == 15 && rest.compare(0, 9, "replaced-") == 0) replaced.push_back(it->path());
    }
    if (ec) return Fail(error, "cannot read the folder " + m_strParent + ": " + ec.message());
    if (!replaced.empty() && !fs::exists(m_strDestination, ec)) {
        if (::rename(replaced.front().c_str(), m_strDestination.c_str()) != 0)
            return Fail(error, "cannot move " + replaced.front().string() + " back to " + m_strDestination + ": " +
                                   Reason());
        replaced.erase(replaced.begin());
    }
    for (const auto* list : {&building, &replaced}) {
        for (const fs::path& p : *list) {
            fs::remove_all(p, ec);
            if (ec) return Fail(error, "cannot remove " + p.string() + ", left by a killed build: " + ec.message());
        }
    }
    return true;
}

// Links everything of the destination that the build did not write into
// the staging folder, so that swapping the folders keeps it.
bool CStagingDir::KeepOtherEntries(std::string* error) {
    std::set<std::string> built;
    std::error_code ec;
    fs::directory_iterator it(m_strPath, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec))
        built.insert(it->path().filename().string());
    if (ec) return Fail(error, "cannot list " + m_strPath + ": " + ec.message());
    it = fs::directory_iterator(m_strDestination, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (built.count(name.string())) continue;
        if (!LinkTree(it->path(), fs::path(m_strPath) / name, error)) return false;
    }
    if (ec) return Fail(error, "cannot read the folder " + m_strDestination + ": " + ec.message());
    // The folder keeps its permissions (and, where allowed, its owner).
    struct stat st {};
    if (::stat(m_strDestination.c_str(), &st) == 0) {
        ::chmod(m_strPath.c_str(), st.st_mode & 07777);
        if (::chown(m_strPath.c_str(), st.st_uid, st.st_gid) != 0) {
            // Only the owner's own folders can be given back their group.
        }
    }
    return true;
}

bool CStagingDir::Commit(std::string* error) {
    std::error_code ec;
    const bool exists = fs::exists(m_strDestination, ec);
    if (ec) return Fail(error, "cannot read " + m_strDestination + ": " + ec.message());
    if (!exists) {
        if (::rename(m_strPath.c_str(), m_strDestination.c_str()) != 0)
            return Fail(error, "cannot move the data set to " + m_strDestination + ": " + Reason());
        m_bCommitted = true;
        return true;
    }
    if (!KeepOtherEntries(error)) {
        if (error) *error += "; " + m_strDestination + " was left as it was";
        return false;
    }
    if (::renameat2(AT_FDCWD, m_strPath.c_str(), AT_FDCWD, m_strDestination.c_str(), RENAME_EXCHANGE) == 0) {
        m_bCommitted = true;
        fs::remove_all(m_strPath, ec);  // the old folder, now here; what stays goes with the next build
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Fail(error, "cannot move the data set into " + m_strDestination + ": " + Reason() + "; " +
                               m_strDestination + " was left as it was");
    // No exchange on this file system: the old folder aside, the new in.
    std::string aside;
    if (!MakeUniqueDir(m_strParent, m_strPrefix, "replaced", aside))
        return Fail(error, "cannot make room beside " + m_strDestination + ": " + Reason());
    if (::rename(m_strDestination.c_str(), aside.c_str()) != 0) {
        const std::string why = Reason();
        ::rmdir(aside.c_str());
        return Fail(error, "cannot move " + m_strDestination + " aside: " + why + "; it was left as it was");
    }
    if (::rename(m_strPath.c_str(), m_strDestination.c_str()) != 0) {
        const std::string why = Reason();
        ::rename(aside.c_str(), m_strDestination.c_str());
        return Fail(error, "cannot move the data set into " + m_strDestination + ": " + why);
    }
    m_bCommitted = true;
    fs::remove_all(aside, ec);
    return true;
}

}  // namespace koten::build
