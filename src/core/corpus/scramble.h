// The contents file stores every text byte XOR this key; reading applies
// the same XOR again. Shared by the reader and the data-set writer.
#pragma once

#include <cstdint>

namespace koten {

inline constexpr std::uint8_t kScrambleKey = 0x6B;

}  // namespace koten
