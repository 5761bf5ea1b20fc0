// Variant groups from OpenCC's character tables, as dumped to text by
// `opencc_dict -f ocd2 -t text`: one entry a line, "KEY<TAB>V1 V2 …".
// Only entries whose key and values are single characters count (phrase
// entries are skipped). Every entry links its key with each value, except
// where a character stands for several words (see CVariantGrouper); linked
// characters form one group (union of all links, transitively). Groups are
// ordered by their smallest member, members ascending; a group therefore
// never repeats a code point and no code point is in two groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten::build {

// The OpenCC tables read from a dump folder, in this order; each is
// optional, but at least one must be there.
const std::vector<std::string>& VariantTableNames();
// Those of them that map a reduced form to its full forms.
bool IsReducingTable(const std::string& name);

// Which characters fold together. A reduced form that a reducing table
// (simplified→traditional, Japanese shinjitai→old forms) maps to more than
// one character stands for several words (云 for 雲 and 云, 后 for 後 and 后,
// 发 for 發 and 髮, 干 for 乾, 幹 and 干), so it is joined to nothing from any
// table, and its words are not joined through it; every other link is kept:
// one-to-one pairs (学/學, 国/國) and the variant tables' forms (裡/裏, 啓/啟).
// Callers give every reducing table to MarkFanOuts before any AddTable.
class CVariantGrouper {
public:
    // Notes the keys of the table's one-to-many single-character entries
    // (the key itself counts as one of its values when it is listed).
    void MarkFanOuts(const std::string& text);
    bool IsFanOut(std::uint32_t cp) const { return cp < m_FanOut.size() && m_FanOut[cp]; }
    // Adds the links of one table's text; file names errors. False with the
    // line number on a line that is not UTF-8.
    bool AddTable(const std::string& text, const std::string& file, std::string* error);
    void Link(std::uint32_t a, std::uint32_t b);
    std::vector<std::vector<std::uint32_t>> Groups() const;
    std::size_t LinkCount() const { return m_nLinks; }

private:
    std::uint32_t Find(std::uint32_t cp) const;

    std::vector<bool> m_FanOut;                   // by code point
    mutable std::vector<std::uint32_t> m_Parent;  // by code point; grown on demand
    std::size_t m_nLinks = 0;
};

// Reads every table of VariantTableNames() present in dir; fills used with
// the files read. Error when the folder has none of them, or a file cannot
// be read, or more groups result than term slots hold (11,935).
bool LoadVariantGroups(const std::string& dir, std::vector<std::vector<std::uint32_t>>& groups,
                       std::vector<std::string>& used, std::string* error);

}  // namespace koten::build
