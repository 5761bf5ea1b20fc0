/*
 * Moves contents records between disk bytes and NodeItem field by field, so neither struct layout
 * nor the machine's byte order matters.
 */
#include "core/contents/node_item.h"

#include "core/common/byte_order.h"

namespace koten {

// A name that fills all 100 units has no NUL, so the array's size ends the scan too.
std::u16string NodeItem::Name() const {
    std::size_t n = 0;
    while (n < name.size() && name[n] != u'\0') ++n;
    return std::u16string(name.data(), n);
}

void NodeItem::SetName(const std::u16string& s) {
    // Clears what a longer earlier name would leave after the new one.
    name.fill(u'\0');
    for (std::size_t i = 0; i < s.size() && i < name.size(); ++i) name[i] = s[i];
}

// Reader and writer of the 216-byte record (layout in node_item.h).
NodeItem DecodeNodeItem(const unsigned char* bytes) {
    NodeItem item;
    for (std::size_t i = 0; i < kNodeNameUnits; ++i) item.name[i] = static_cast<char16_t>(GetLE16(bytes + 2 * i));
    item.level = GetLE32s(bytes + 200);
    item.docID = GetLE32s(bytes + 204);
    item.docNo = GetLE32s(bytes + 208);
    item.curFileName = GetLE16(bytes + 212);
    item.reserved = GetLE16(bytes + 214);
    return item;
}

// Reserved is written back too, so decoding a record and encoding it again gives the same 216
// bytes.
void EncodeNodeItem(const NodeItem& item, unsigned char* bytes) {
    for (std::size_t i = 0; i < kNodeNameUnits; ++i) PutLE16(bytes + 2 * i, static_cast<std::uint16_t>(item.name[i]));
    PutLE32(bytes + 200, static_cast<std::uint32_t>(item.level));
    PutLE32(bytes + 204, static_cast<std::uint32_t>(item.docID));
    PutLE32(bytes + 208, static_cast<std::uint32_t>(item.docNo));
    PutLE16(bytes + 212, item.curFileName);
    PutLE16(bytes + 214, item.reserved);
}

}  // namespace koten
