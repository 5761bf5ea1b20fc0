// Variant groups from OpenCC's character tables, as dumped to text by
// `opencc_dict -f ocd2 -t text`: one entry a line, "KEY<TAB>V1 V2 …".
// Only entries whose key and values are single characters count (phrase
// entries are skipped). Every entry links its key with each value; linked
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

class CVariantGrouper {
public:
    // Adds the links of one table's text; file names errors. False with the
    // line number on a line that is not UTF-8.
    bool AddTable(const std::string& text, const std::string& file, std::string* error);
    void Link(std::uint32_t a, std::uint32_t b);
    std::vector<std::vector<std::uint32_t>> Groups() const;
    std::size_t LinkCount() const { return m_nLinks; }

private:
    std::uint32_t Find(std::uint32_t cp) const;

    mutable std::vector<std::uint32_t> m_Parent;  // by code point; grown on demand
    std::size_t m_nLinks = 0;
};

// Reads every table of VariantTableNames() present in dir; fills used with
// the files read. Error when the folder has none of them, or a file cannot
// be read, or more groups result than term slots hold (11,935).
bool LoadVariantGroups(const std::string& dir, std::vector<std::vector<std::uint32_t>>& groups,
                       std::vector<std::string>& used, std::string* error);

}  // namespace koten::build
