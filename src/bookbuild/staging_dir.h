// CStagingDir: a data set is built in a fresh folder beside its destination
// and moved into place only when complete, so that neither a failed build
// nor one killed at any moment leaves the destination with a mix of old and
// new files.
//
// Commit: a destination that does not exist yet is the staging folder
// renamed. An existing one (e.g. the folder of the executables) is swapped
// whole: everything else it holds is first linked into the staging folder
// (hard links, folders recreated, symbolic links copied), then one
// renameat2(RENAME_EXCHANGE) puts the new folder in its place and the old
// one, now at the staging path, is removed. Where the file system cannot
// exchange, the old folder is moved aside and the new one moved in (two
// renames; a build killed between them is put right by the next build).
//
// Create takes a lock on the destination's parent folder (so two builds
// there do not meet) and removes what killed builds left behind: staging
// folders, and an old folder moved aside (moved back when the destination
// is missing). The staging folder is removed when the object goes away
// uncommitted.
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
    bool CleanUpAfterKilledBuilds(std::string* error);
    bool KeepOtherEntries(std::string* error);

    std::string m_strDestination;
    std::string m_strParent;
    std::string m_strPrefix;  // hidden names beside the destination: ".<name>."
    std::string m_strPath;
    int m_nLockFd = -1;
    bool m_bCommitted = false;
};

}  // namespace koten::build
