// CVariantTable: groups of variant characters from "<dir>/yitizi.txt".
// One line = one group (tokens separated by ",", each read like strtoul
// base 16); group g owns term slot 88065 + g. Lookups take the first group,
// in file order, that holds a code point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

inline constexpr std::int32_t kFirstVariantSlot = 88065;
inline constexpr std::int32_t kMaxVariantGroups = 100000 - kFirstVariantSlot;  // 11935
inline constexpr const char* kVariantTableFile = "yitizi.txt";
// Variant forms ExpandVariants lists at most. The count is the product of
// the group sizes of the query's characters, so a table of large groups
// could otherwise ask for billions; a real table gives a few dozen.
inline constexpr std::size_t kMaxVariantForms = 1024;

class CVariantTable {
public:
    using Group = std::vector<std::uint32_t>;

    // Replaces the groups with those of the file; a missing or unreadable
    // file leaves none and returns false (IsLoaded tells it later too).
    bool LoadVariantTable(const std::string& dir);
    // Parses table text as the file would be parsed (and counts as loaded).
    void LoadFromBytes(const std::string& bytes);
    void Clear();
    // Whether the last load read a table (an empty file is a table with no
    // groups); false before any load.
    bool IsLoaded() const { return m_bLoaded; }

    bool FindVariantGroup(std::uint32_t cp, std::int32_t& slot) const;
    // Members of the first group holding cp, or {cp}.
    std::vector<std::uint32_t> GetVariantGroup(std::uint32_t cp) const;
    // Every variant form of the query, first character slowest, up to the
    // first kMaxVariantForms of them; {u""} for an empty query. A member above U+FFFF is written as a surrogate pair;
    // a member 0 (from a token without digits) stays a NUL unit inside its
    // form, which then matches no text, rather than cutting the form short.
    std::vector<std::u16string> ExpandVariants(const std::u16string& query) const;

    // The groups in file order (made on each call).
    std::vector<Group> Groups() const;
    std::size_t GroupCount() const { return m_arrGroupEnd.size(); }

private:
    // Replaces the groups with those of the table text [text, text + size).
    void Parse(const char* text, std::size_t size);
    // Index in m_arrMembers of the first member equal to cp (the first
    // group holding it), or npos.
    std::size_t FirstMember(std::uint32_t cp) const;
    // The group a member index belongs to.
    std::size_t GroupOfMember(std::size_t member) const;

    // Flat arrays rather than a vector per group and a node per member:
    // every program opens the table, and a table of a few thousand groups
    // then costs a few pages instead of a thousand small allocations.
    std::vector<std::uint32_t> m_arrMembers;   // every group's members, in file order
    std::vector<std::uint32_t> m_arrGroupEnd;  // group g: members [end(g - 1), end(g))
    // Lookup: chains of member indexes by a hash of the code point, each
    // chain ascending, so that its first match is in the first group.
    std::vector<std::uint32_t> m_arrBucket;  // first member of the chain, or kNone
    std::vector<std::uint32_t> m_arrNext;    // next member of the same chain, or kNone
    bool m_bLoaded = false;
};

}  // namespace koten
