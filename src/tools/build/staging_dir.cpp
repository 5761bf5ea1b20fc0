/*
 * Create makes a uniquely named, dot-prefixed folder next to the destination, the caller fills the
 * folder at Path, and Commit moves the result over by rename. Create must have succeeded first, as
 * it sets both paths Commit works with. Failures return false, with a text if the caller passed a
 * string for it.
 */
#include "tools/build/staging_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace koten::build {

namespace fs = std::filesystem;

CStagingDir::~CStagingDir() {
    // After a failed Commit the flag is still false, so whatever was not moved is deleted here.
    if (!m_strPath.empty() && !m_bCommitted) {
        std::error_code ec;
        fs::remove_all(m_strPath, ec);
    }
}

bool CStagingDir::Create(const std::string& destination, std::string* error) {
    std::error_code ec;
    // Normalizing keeps a trailing slash: "out/../data/" becomes an absolute path ending in
    // "data/", whose file name is empty, so the next step takes its parent path to get "data".
    fs::path dest = fs::absolute(fs::path(destination), ec).lexically_normal();
    if (dest.has_filename() == false) dest = dest.parent_path();  // "dir/" names dir
    const fs::path parent = dest.parent_path();
    if (!fs::is_directory(parent, ec)) {
        if (error) *error = "cannot build into " + destination + ": its parent folder " + parent.string() + " does not exist";
        return false;
    }
    if (fs::exists(dest, ec) && !fs::is_directory(dest, ec)) {
        if (error) *error = destination + " exists and is not a folder";
        return false;
    }
    std::string templ = (parent / ("." + dest.filename().string() + ".building-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        if (error) *error = "cannot create a staging folder in " + parent.string();
        return false;
    }
    m_strPath = buf.data();
    // mkdtemp makes the folder private; the data set is as readable as any
    // file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_strPath.c_str(), 0777 & ~mask);
    m_strDestination = dest.string();
    return true;
}

bool CStagingDir::Commit(std::string* error) {
    std::error_code ec;
    if (!fs::exists(m_strDestination, ec)) {
        fs::rename(m_strPath, m_strDestination, ec);
        if (ec) {
            if (error) *error = "cannot move the data set to " + m_strDestination + ": " + ec.message();
            return false;
        }
        m_bCommitted = true;
        return true;
    }
    std::vector<fs::path> files;
    // Lists everything before the first rename, since moving entries out during the iteration
    // could upset it. Only the top level is listed; a subfolder moves as one entry, and its rename
    // fails if the destination holds a non-empty folder of that name.
    for (fs::directory_iterator it(m_strPath, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
    if (ec) {
        if (error) *error = "cannot list " + m_strPath + ": " + ec.message();
        return false;
    }
    for (const auto& f : files) {
        fs::rename(f, fs::path(m_strDestination) / f.filename(), ec);
        if (ec) {
            if (error) *error = "cannot move " + f.filename().string() + " into " + m_strDestination + ": " + ec.message();
            return false;
        }
    }
    // The folder is empty by now, and an error here is ignored because the data is already in
    // place.
    fs::remove(m_strPath, ec);
    m_bCommitted = true;
    return true;
}

}  // namespace koten::build
