// The contents of the book: the records of vesk.dir (10,000 slots, slot 0
// unused, records in slots 1..9999 in file order) and the node model under
// m_pRoot. Record indexes are slot numbers. The records' bytes are kept as
// loaded (the file mapped, or a copy) and a record is decoded when asked
// for: a table of every record decoded up front cost more than a short
// search, which names a few of them.
//
// The model: a record of level L >= 2 hangs under the most recently read
// record of level L - 1 (FindParentNode from the root); volumes (level 3)
// under the same parent are linked previous/next in file order.
//
// Damaged files load as far as they make sense; each problem adds a warning:
//  - more than 9,999 records: the first 9,999 are kept, the rest ignored;
//  - a trailing piece shorter than 216 bytes: ignored;
//  - a level outside 1..19: the record keeps its slot (indexes stay aligned
//    with the file, the listing shows it) but gets no node: NodeOf is
//    nullptr and FindRangeNode never finds it;
//  - a level L >= 2 with no level L - 1 before it: the node exists (NodeOf)
//    but has no parent, so it cannot be found from the root. Such orphan
//    volumes are never linked previous/next.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/common/mapped_file.h"
#include "core/contents/node_item.h"

namespace koten {

inline constexpr std::int32_t kNodeSlots = 10000;  // 9,999 usable
inline constexpr std::int32_t kMinLevel = 1;
inline constexpr std::int32_t kMaxLevel = 19;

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

    // Loads a contents record file (normally "<dir>/vesk.dir"), replacing
    // what was loaded before. listing (optional) receives the listing text.
    // opened is false when the file cannot be read; the model is then empty.
    // The file is mapped and decoded in place, not copied first.
    ContentsLoadResult Load(const std::string& path, std::ostream* listing);
    ContentsLoadResult LoadFromBytes(const std::string& bytes, std::ostream* listing);
    ContentsLoadResult LoadFromBytes(const unsigned char* bytes, std::size_t size, std::ostream* listing);

    static ContentsNodeTag* FindParentNode(ContentsNodeTag* candidate, const ContentsNodeTag* node);
    static ContentsNodeTag* FindRangeNode(ContentsNodeTag* node, const NodeItem& record);

    // The record as read, decoded from the kept bytes at each call (the same
    // item whichever call or thread asks); an empty item for an index the
    // file does not hold.
    NodeItem Item(std::int32_t record) const;
    std::int32_t NodeCount() const { return m_nNodeCount; }  // records + 1
    ContentsNodeTag* Root() { return m_pRoot.get(); }
    const ContentsNodeTag* Root() const { return m_pRoot.get(); }
    // Node of a record index, or nullptr (out of range, or a record that
    // could not be placed in the model).
    ContentsNodeTag* NodeOf(std::int32_t record) const;
    // Parent record index of a record (0 when at the top or orphaned).
    std::int32_t ParentRecord(std::int32_t record) const;

private:
    void Reset();
    // Reads the records from bytes (kept by this object until the next
    // load) into the model.
    ContentsLoadResult Build(const unsigned char* bytes, std::size_t size, std::ostream* listing);

    // The bytes of the records in use (NodeCount() - 1 of kNodeItemSize each
    // from m_pRecords): the file mapped by Load, or m_strBytes, a copy of the
    // bytes LoadFromBytes was given or of a file that cannot be mapped.
    CMappedFile m_File;
    std::string m_strBytes;
    const unsigned char* m_pRecords = nullptr;
    std::int32_t m_nNodeCount = 1;
    std::unique_ptr<ContentsNodeTag> m_pRoot;
    std::vector<ContentsNodeTag*> m_arrNodes;  // by record index
    std::vector<std::unique_ptr<ContentsNodeTag>> m_arrOrphans;  // nodes without a parent
};

// The plain names from the top record down to this one (no counts, no
// decoration), one entry per level; empty for an index that is no record.
// Every place that names a range or a position (the range label, the
// history, saved provenance, the CLI) builds its path from this.
std::vector<std::u16string> RecordPathNames(const CContents& contents, std::int32_t record);
// The same joined with separator (the range label uses "\\").
std::u16string RecordPath(const CContents& contents, std::int32_t record, const std::u16string& separator = u"\\");

// The listing line of one record, tabs included, UTF-8.
std::string ListingLine(const NodeItem& item);

}  // namespace koten
