// CStagingDir: a data set is built in a fresh folder beside its destination
// and moved into place only when complete, so that a failed or interrupted
// build never leaves half-written files in the destination.
//
// Commit: a destination that does not exist yet is the staging folder
// renamed; an existing one (e.g. the folder of the executables) receives
// each finished file by rename, replacing the old one. The staging folder
// is removed when the object goes away uncommitted.
#pragma once

#include <string>

namespace koten::build {

class CStagingDir {
public:
    CStagingDir() = default;
    ~CStagingDir();
    CStagingDir(const CStagingDir&) = delete;
    CStagingDir& operator=(const CStagingDir&) = delete;

    bool Create(const std::string& destination, std::string* error);
    const std::string& Path() const { return m_strPath; }
    bool Commit(std::string* error);

private:
    std::string m_strDestination;
    std::string m_strPath;
    bool m_bCommitted = false;
};

}  // namespace koten::build
