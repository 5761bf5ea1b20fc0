// NodeItem: one contents record, 216 bytes little-endian on disk (vesk.dir):
//   0  char16[100] name (UTF-16LE, ends at the first NUL unit)
//   200 int32 level (1 part, 2 book, 3 volume)
//   204 int32 docID (1-based first document)   208 int32 docNo (count)
//   212 uint16 curFileName (page number of the first document)
//   214 uint16 reserved
// Reader (DecodeNodeItem) and writer (EncodeNodeItem) live side by side in
// node_item.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace koten {

inline constexpr std::size_t kNodeItemSize = 216;
inline constexpr std::size_t kNodeNameUnits = 100;

struct NodeItem {
    std::array<char16_t, kNodeNameUnits> name{};
    std::int32_t level = 0;
    std::int32_t docID = 0;
    std::int32_t docNo = 0;
    std::uint16_t curFileName = 0;
    std::uint16_t reserved = 0;

    std::u16string Name() const;             // up to the first NUL unit
    void SetName(const std::u16string& s);  // truncated to 100 units
};

NodeItem DecodeNodeItem(const unsigned char* bytes);  // reads kNodeItemSize bytes
void EncodeNodeItem(const NodeItem& item, unsigned char* bytes);

}  // namespace koten
