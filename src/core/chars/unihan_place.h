// Where the character table (koten-unihan.tsv) is looked for, in order:
//   1. $KOTEN_UNIHAN, when set (a file; taken even when missing, so that
//      what opens it reports the problem);
//   2. the executable's folder (the build tree);
//   3. <executable's folder>/../share/koten (the installed layout).
// "" when none holds the file and $KOTEN_UNIHAN is unset.
#pragma once

#include <string>

namespace koten {

std::string FindUnihanTable(const std::string& exeDir, const std::string& envValue);
// The same for this process ($KOTEN_UNIHAN, ExecutableDir()).
std::string FindUnihanTable();
// The Unicode version a table file records (its header only is read), or
// "" when the file is missing or not a table.
std::string ReadUnihanVersion(const std::string& path);
// The line --version prints: "Unihan: Unicode 15.0.0 (path)", or what is
// missing.
std::string UnihanVersionLine();

}  // namespace koten
