// Reads a whole file into memory. False when it cannot be opened or a read
// fails (a directory in place of the file fails too); bytes is then left
// in an unspecified state and *errorNumber (when given) holds the errno
// value of the failure.
#pragma once

#include <string>

namespace koten {

bool ReadWholeFile(const std::string& path, std::string& bytes, int* errorNumber = nullptr);

}  // namespace koten
