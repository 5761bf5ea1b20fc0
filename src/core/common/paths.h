// Where the data set lives. On Linux "the program directory" is the folder
// of the running executable unless the user names another (--data DIR).
#pragma once

#include <string>

namespace koten {

// Folder of /proc/self/exe, without a trailing slash; "." if unknown.
std::string ExecutableDir();
// dir + "/" + name, without doubling a trailing slash.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace koten
