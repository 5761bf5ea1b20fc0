// Small pieces every data-set writer shares: reporting a failure through
// the optional error string, and writing a whole file in one go.
#pragma once

#include <string>

namespace koten {

// Stores what (when error is given) and returns false, for `return FailWith(...)`.
bool FailWith(std::string* error, const std::string& what);
// Creates or replaces path with bytes; false with the reason on any error
// (including a failing close, so a full disk is not taken for success).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace koten
