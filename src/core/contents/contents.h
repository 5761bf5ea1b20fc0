// The contents of the book: the record table m_NodeItem (10,000 slots, slot
// 0 unused, records of vesk.dir in slots 1..9999 in file order) and the node
// model under m_pRoot. Record indexes are slot numbers.
//
// The model: a record of level L >= 2 hangs under the most recently read
// record of level L - 1 (FindParentNode from the root); volumes (level 3)
// under the same parent are linked previous/next in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contents/node_item.h"

namespace koten {

inline constexpr std::int32_t kNodeSlots = 10000;  // 9,999 usable

struct ContentsNodeTag {
    std::u16string name;
    std::int32_t level = 0;
    std::int32_t docID = 0;
    std::int32_t docNo = 0;
    std::uint16_t curFileName = 0;
    ContentsNodeTag* parent = nullptr;
    ContentsNodeTag* previous = nullptr;
    ContentsNodeTag* next = nullptr;
    std::vector<std::unique_ptr<ContentsNodeTag>> children;
    std::int32_t record = 0;  // slot in m_NodeItem; 0 for the root
};

// Outcome of loading vesk.dir. Problems that do not stop loading are listed
// as warnings (UTF-8 sentences) for the caller to show or log.
struct ContentsLoadResult {
    bool opened = false;
    std::vector<std::string> warnings;
};

class CContents {
public:
    CContents();

    // Loads "<dir>/vesk.dir". listing (optional) receives the listing text.
    ContentsLoadResult Load(const std::string& path, std::ostream* listing);
    ContentsLoadResult LoadFromBytes(const std::string& bytes, std::ostream* listing);

    static ContentsNodeTag* FindParentNode(ContentsNodeTag* candidate, const ContentsNodeTag* node);
    static ContentsNodeTag* FindRangeNode(ContentsNodeTag* node, const NodeItem& record);

    const NodeItem& Item(std::int32_t record) const { return m_NodeItem[static_cast<std::size_t>(record)]; }
    std::int32_t NodeCount() const { return m_nNodeCount; }  // records + 1
    ContentsNodeTag* Root() { return m_pRoot.get(); }
    const ContentsNodeTag* Root() const { return m_pRoot.get(); }
    // Node of a record index, or nullptr (out of range, or a record that
    // could not be placed in the model).
    ContentsNodeTag* NodeOf(std::int32_t record) const;
    // Parent record index of a record (0 when at the top or orphaned).
    std::int32_t ParentRecord(std::int32_t record) const;

private:
    std::vector<NodeItem> m_NodeItem;  // kNodeSlots entries
    std::int32_t m_nNodeCount = 1;
    std::unique_ptr<ContentsNodeTag> m_pRoot;
    std::vector<ContentsNodeTag*> m_arrNodes;  // by record index
};

// The listing line of one record, tabs included, UTF-8.
std::string ListingLine(const NodeItem& item);

}  // namespace koten
