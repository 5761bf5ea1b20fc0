// Reporting a failure through an optional error string, for the writers and
// builders that return false with the reason: `return Fail(error, "why");`.
#pragma once

#include <string>

namespace koten {

// Stores what in *error (when error is given) and returns false.
inline bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

}  // namespace koten
