// The tab-separated fields of one line of the program's own text files
// (works list, reuse counts, character table): every field, empty ones
// included, as views into line.
#pragma once

#include <string_view>
#include <vector>

namespace koten {

std::vector<std::string_view> SplitTabs(std::string_view line);

}  // namespace koten
