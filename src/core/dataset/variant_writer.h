// Writes "<dir>/yitizi.txt": one group per line, members as upper-case hex
// separated by ",", LF line ends. Refuses more than kMaxVariantGroups groups
// or an empty group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

bool WriteVariantTable(const std::string& dir, const std::vector<std::vector<std::uint32_t>>& groups,
                       std::string* error);
std::string FormatVariantTable(const std::vector<std::vector<std::uint32_t>>& groups);

}  // namespace koten
