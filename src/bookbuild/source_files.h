// The files of a source folder, for the importers that take a folder of
// documents: every regular file below the folder whose name ends in one of
// the given extensions, hidden files and folders (".x") left out, in byte
// order of their paths relative to the folder. File-system errors stop
// with the path and the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten::build {

struct SourceFile {
    std::string path;      // as given root + "/" + relative path
    std::string relative;  // "/"-separated, relative to root
    std::uint64_t size = 0;
};

bool ListSourceFiles(const std::string& root, const std::vector<std::string>& extensions,
                     std::vector<SourceFile>& out, std::string* error);

}  // namespace koten::build
