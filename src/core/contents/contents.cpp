#include "core/contents/contents.h"

#include <algorithm>
#include <cstdio>

#include "core/common/mapped_file.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

namespace koten {

CContents::CContents() { Reset(); }

void CContents::Reset() {
    m_pRecords = nullptr;
    m_File.Close();
    m_strBytes.clear();
    m_strBytes.shrink_to_fit();
    m_nNodeCount = 1;
    m_pRoot = std::make_unique<ContentsNodeTag>();
    m_pRoot->name = u"root";
    m_arrOrphans.clear();
    m_arrNodes.assign(1, nullptr);
}

NodeItem CContents::Item(std::int32_t record) const {
    if (record < 1 || record >= m_nNodeCount || m_pRecords == nullptr) return NodeItem{};
    return DecodeNodeItem(m_pRecords + static_cast<std::size_t>(record - 1) * kNodeItemSize);
}

ContentsLoadResult CContents::Load(const std::string& path, std::ostream* listing) {
    // Mapped rather than read, and kept: only the records asked for are
    // ever decoded, and a copy of the file would cost a fresh page of
    // memory for every page of it.
    Reset();
    if (m_File.Open(path)) return Build(m_File.data(), m_File.size(), listing);
    // Not mappable (a pipe, say): read as before.
    if (!ReadWholeFile(path, m_strBytes)) {
        Reset();
        return {};
    }
    return Build(reinterpret_cast<const unsigned char*>(m_strBytes.data()), m_strBytes.size(), listing);
}

ContentsLoadResult CContents::LoadFromBytes(const std::string& bytes, std::ostream* listing) {
    return LoadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), listing);
}

ContentsLoadResult CContents::LoadFromBytes(const unsigned char* bytes, std::size_t size, std::ostream* listing) {
    Reset();
    // Copied: the caller's bytes need not outlive the call.
    m_strBytes.assign(reinterpret_cast<const char*>(bytes), size);
    return Build(reinterpret_cast<const unsigned char*>(m_strBytes.data()), m_strBytes.size(), listing);
}

ContentsLoadResult CContents::Build(const unsigned char* bytes, std::size_t size, std::ostream* listing) {
    ContentsLoadResult result;
    result.opened = true;
    const std::size_t whole = size / kNodeItemSize;
    if (size % kNodeItemSize != 0)
        result.warnings.push_back("vesk.dir ends with " + std::to_string(size % kNodeItemSize) +
                                  " bytes that make no whole record; they are ignored");
    std::size_t count = whole;
    if (count > static_cast<std::size_t>(kNodeSlots - 1)) {
        result.warnings.push_back("vesk.dir holds " + std::to_string(whole) + " records; only the first " +
                                  std::to_string(kNodeSlots - 1) + " are used");
        count = kNodeSlots - 1;
    }
    m_pRecords = bytes;
    m_arrNodes.resize(count + 1, nullptr);
    ContentsNodeTag* lastVolume = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t record = m_nNodeCount;
        const NodeItem item = DecodeNodeItem(bytes + i * kNodeItemSize);
        if (listing) *listing << ListingLine(item);
        ++m_nNodeCount;
        if (item.level < kMinLevel || item.level > kMaxLevel) {
            // Kept in the table so record indexes match the file, but a
            // level outside 1..19 has no place in the model or the tree.
            result.warnings.push_back("record " + std::to_string(record) + " has level " +
                                      std::to_string(item.level) + " (not 1 to 19); it is left out of the contents");
            continue;
        }
        auto node = std::make_unique<ContentsNodeTag>();
        node->name = item.Name();
        node->level = item.level;
        node->docID = item.docID;
        node->docNo = item.docNo;
        node->curFileName = item.curFileName;
        node->record = record;
        ContentsNodeTag* parent = FindParentNode(m_pRoot.get(), node.get());
        ContentsNodeTag* raw = node.get();
        if (item.level == 3) {
            if (lastVolume && parent && lastVolume->parent == parent) {
                lastVolume->next = raw;
                raw->previous = lastVolume;
            }
            lastVolume = raw;
        }
        raw->parent = parent;
        if (parent) {
            parent->children.push_back(std::move(node));
        } else {
            result.warnings.push_back("record " + std::to_string(record) + " (level " + std::to_string(item.level) +
                                      ") has no record of level " + std::to_string(item.level - 1) +
                                      " before it; it lies outside the contents tree");
            m_arrOrphans.push_back(std::move(node));
        }
        m_arrNodes[static_cast<std::size_t>(record)] = raw;
    }
    return result;
}

ContentsNodeTag* CContents::FindParentNode(ContentsNodeTag* candidate, const ContentsNodeTag* node) {
    if (!candidate || !node) return nullptr;
    if (node->level == candidate->level + 1) return candidate;
    // The last child that yields a parent wins: scanning from the back and
    // stopping at the first hit gives the same node without visiting the
    // whole tree for every record.
    for (auto it = candidate->children.rbegin(); it != candidate->children.rend(); ++it) {
        if (ContentsNodeTag* found = FindParentNode(it->get(), node)) return found;
    }
    return nullptr;
}

ContentsNodeTag* CContents::FindRangeNode(ContentsNodeTag* node, const NodeItem& record) {
    if (!node) return nullptr;
    // The root (level 0) never equals a record, even a damaged one of level 0.
    if (node->parent != nullptr || node->level != 0) {
        if (node->level == record.level && node->docID == record.docID && node->docNo == record.docNo &&
            node->curFileName == record.curFileName)
            return node;
    }
    for (auto& child : node->children) {
        if (ContentsNodeTag* found = FindRangeNode(child.get(), record)) return found;
    }
    return nullptr;
}

ContentsNodeTag* CContents::NodeOf(std::int32_t record) const {
    if (record < 1 || record >= m_nNodeCount) return nullptr;
    return m_arrNodes[static_cast<std::size_t>(record)];
}

std::int32_t CContents::ParentRecord(std::int32_t record) const {
    const ContentsNodeTag* node = NodeOf(record);
    return node && node->parent ? node->parent->record : 0;
}

std::vector<std::u16string> RecordPathNames(const CContents& contents, std::int32_t record) {
    std::vector<std::u16string> names;
    // A record that is no node of the model still names itself; the walk
    // up is bounded by the tree's three levels whatever the parents say.
    if (record < 1 || record >= contents.NodeCount()) return names;
    for (std::int32_t r = record; r >= 1 && names.size() < 3; r = contents.ParentRecord(r))
        names.insert(names.begin(), contents.Item(r).Name());
    return names;
}

std::u16string RecordPath(const CContents& contents, std::int32_t record, const std::u16string& separator) {
    std::u16string path;
    for (const std::u16string& name : RecordPathNames(contents, record)) {
        if (!path.empty()) path += separator;
        path += name;
    }
    return path;
}

std::string ListingLine(const NodeItem& item) {
    std::string line;
    if (item.level == 2) line = "\t";
    else if (item.level == 3) line = "\t\t";
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "\tdocID=%d\tdocNo=%d\tcurFileName=%d\n", static_cast<int>(item.docID),
                  static_cast<int>(item.docNo), static_cast<int>(item.curFileName));
    return line + "name=" + Utf16ToUtf8(item.Name()) + numbers;
}

}  // namespace koten
