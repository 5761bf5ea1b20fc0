// Writes the contents records, in order, 216 bytes each (layout in
// node_item.h). path is the file to write, or a directory, which then gets
// "vesk.dir". Refuses more than 9,999 records.
#pragma once

#include <string>
#include <vector>

#include "core/contents/node_item.h"

namespace koten {

bool WriteContents(const std::string& path, const std::vector<NodeItem>& records, std::string* error);

}  // namespace koten
