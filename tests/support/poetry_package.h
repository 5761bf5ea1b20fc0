// A tiny tree in the shape of the chinese-poetry package: every file the
// importer reads, each with a little text in the shape of the real one, and
// two statistics files it must never read. For tests and fuzz targets.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace koten::test {

// (path under the package's "dist" folder, bytes), in a fixed order.
const std::vector<std::pair<std::string, std::string>>& PoetryPackageFiles();

// Writes every file under dist (folders made as needed); false with the
// path in *error when a file cannot be written.
bool WritePoetryPackage(const std::string& dist, std::string* error);

}  // namespace koten::test
