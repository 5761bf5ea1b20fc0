// Where a character's postings are kept: its term slot in the index tables,
// and the file stem of each index kind. Shared by the index reader, the
// index writers and the keyword pattern, none of which needs the others.
#pragma once

#include <cstdint>
#include <string>

#include "core/search/index_format.h"

namespace koten {

inline constexpr std::int32_t kTermSlotCount = static_cast<std::int32_t>(index_format::kSlots);

// Slot of an indexed character (CJK ideographs, their extensions and
// compatibility forms, kana, private use), or -1: such characters are not
// indexed and a keyword passes over them.
std::int32_t CharToTermSlot(std::uint32_t cp);

// "<dir>/<base>" plus "_desc" (kind 1) or "_content" (kind 2); the two
// index files are this stem followed by "-idx.h" and "-idx.m".
std::string IndexStem(const std::string& dir, const std::string& base, int kind);

}  // namespace koten
