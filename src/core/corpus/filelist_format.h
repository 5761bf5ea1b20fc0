// On-disk layout of the corpus store, shared by CFileList (reader) and
// CFileListWriter (writer). All integers are unsigned 32-bit little-endian.
//
// "<base>-fl.h", the file-list header:
//   0    u32        header word (handed on for display only)
//   4    u32        name width W (1..260; every name holds its NUL within W)
//   8    260 bytes  header text (kept, never interpreted)
//   268  N records of W + 8 bytes, in document-number order; no count:
//        N = (file size - 268) / (W + 8), whole records only
// Record i at 268 + i * (W + 8):
//   0    W bytes    name, 8-bit, NUL-terminated inside the field; a
//                   backslash path whose last component is "<page>.<ext>"
//   W    u32        End: offset one past the text's last byte in -fl.cnt
//   W+4  u32        Length: number of bytes of the text
//
// "<base>-fl.cnt", the contents file: no header; document i is the bytes
// [End - Length, End), each stored as text byte XOR kScrambleKey.
#pragma once

#include <cstdint>

#include "core/corpus/scramble.h"

namespace koten::filelist_format {

inline constexpr std::uint32_t kHeaderWordOffset = 0;
inline constexpr std::uint32_t kNameWidthOffset = 4;
inline constexpr std::uint32_t kHeaderTextOffset = 8;
inline constexpr std::uint32_t kHeaderTextSize = 260;
inline constexpr std::uint32_t kRecordTableOffset = 268;
inline constexpr std::uint32_t kMinNameWidth = 1;
inline constexpr std::uint32_t kMaxNameWidth = 260;
inline constexpr const char* kHeaderSuffix = "-fl.h";
inline constexpr const char* kContentsSuffix = "-fl.cnt";

inline std::uint64_t RecordOffset(std::uint64_t index, std::uint32_t width) {
    return kRecordTableOffset + index * (static_cast<std::uint64_t>(width) + 8);
}

}  // namespace koten::filelist_format
