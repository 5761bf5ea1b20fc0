/*
 * Walks a folder tree, links to folders included, and collects the matching files with their
 * sizes; the first error ends the walk and is reported with its path.
 */
#include "bookbuild/source_files.h"

#include <algorithm>
#include <filesystem>

#include "core/common/fail.h"

namespace koten::build {

namespace fs = std::filesystem;

bool ListSourceFiles(const std::string& root, const std::vector<std::string>& extensions,
                     std::vector<SourceFile>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') {
            // Without this the next increment would descend into the hidden folder. The error is
            // cleared because the loop stops on any error left in ec, and a hidden entry must not
            // end the walk.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            ec.clear();
            continue;
        }
        const bool regular = it->is_regular_file(ec);
        if (ec) return Fail(error, "cannot read " + it->path().string() + ": " + ec.message());
        if (!regular) continue;
        const std::string ext = it->path().extension().string();
        // The extension includes its dot and must match exactly, case included: ".XML" is not
        // taken for ".xml".
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        const std::uintmax_t size = it->file_size(ec);
        if (ec) return Fail(error, "cannot read " + it->path().string() + ": " + ec.message());
        out.push_back({it->path().string(), it->path().lexically_relative(root).generic_string(),
                       static_cast<std::uint64_t>(size)});
    }
    if (ec) return Fail(error, "cannot read the folder " + root + ": " + ec.message());
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    return true;
}

}  // namespace koten::build
