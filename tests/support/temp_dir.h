// A fresh directory under $TMPDIR (or /tmp), removed with its contents when
// the object goes away. For tests that write data sets.
#pragma once

#include <string>

namespace koten::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }
    // Writes bytes to a file in the directory (replacing it).
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string m_strPath;
};

}  // namespace koten::test
