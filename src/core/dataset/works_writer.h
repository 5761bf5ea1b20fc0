// Writes "<dir>/Index-works.tsv" (layout in core/contents/works.h). Tabs and
// line ends inside a name become spaces; a work without a title, out of
// order or overlapping the one before is refused.
#pragma once

#include <string>
#include <vector>

#include "core/contents/works.h"

namespace koten {

bool WriteWorks(const std::string& dir, const std::vector<WorkTag>& works, std::string* error);
std::string FormatWorks(const std::vector<WorkTag>& works);

}  // namespace koten
