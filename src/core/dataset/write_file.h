// Writing a whole data-set file in one go.
#pragma once

#include <string>

namespace koten {

// Creates or replaces path with bytes; false with the reason on any error
// (including a failing close, so a full disk is not taken for success).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace koten
