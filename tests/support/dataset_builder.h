// Writes a complete small data set into a directory, for tests: the corpus
// store, the three indexes, the variant table and the contents records.
//
//   TinyDataSet ds;
//   ds.docs.push_back({"v1\\0001.htm", "<html>天地玄黃</html>"});
//   ds.groups = {{0x9EC3, 0x9EC4}};             // 黃 and 黄 are one group
//   ds.records = {MakeRecord(u"一", 1, 1, 1, 1), MakeRecord(u"巻", 3, 1, 1, 1)};
//   std::string error;
//   ASSERT_TRUE(WriteTinyDataSet(dir.path(), ds, &error)) << error;
//
// Postings follow one simple rule. Each document gives each index kind a
// text (TinyDocument::indexed[kind], or html when unset). Characters are
// code points of that UTF-8 text; every character with a term slot
// (CIndex::CharToTermSlot) gets a position: its ordinal among the
// characters with a slot (TinyDataSet::countAllCharacters = true counts
// every character instead). The character's slot gets the document and
// position; so does the slot 88065 + g of every variant group g that holds
// the character. Document numbers are positions in `docs`.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/contents/node_item.h"

namespace koten {
class CIndex;
}

namespace koten::test {

struct TinyDocument {
    std::string name;  // file-list name, a backslash path ending "<page>.<ext>"
    std::string html;  // the stored text (UTF-8)
    // Text indexed per kind (0 whole text, 1 annotations, 2 main text);
    // unset: html itself.
    std::array<std::optional<std::string>, 3> indexed{};
};

struct TinyDataSet {
    std::vector<TinyDocument> docs;
    std::vector<std::vector<std::uint32_t>> groups;  // variant groups, file order
    std::vector<NodeItem> records;                   // contents records, file order
    std::uint32_t headerWord = 0;
    std::string headerText;  // the file list's header text (up to 260 bytes)
    std::uint32_t nameWidth = 100;
    bool countAllCharacters = false;
    std::uint32_t shuffleSeed = 0;  // non-zero scatters the posting blocks
    std::string base = "Index";
};

// Writes every file of the data set; false with a reason on any error.
bool WriteTinyDataSet(const std::string& dir, const TinyDataSet& ds, std::string* error);

// The positions the rule above gives to one term slot in one text
// (empty when the slot does not occur), using ds's variant groups and
// counting rule. Lets a test compute what the index must hold.
std::vector<std::uint32_t> TermPositions(const TinyDataSet& ds, const std::string& text, std::int32_t slot);

// Decodes a whole posting list of an open index through its cursor:
// document -> positions. Position data is read number by number and must
// end where Skip(length) lands. Stops at the slot's last document, or
// sets *problem (when given) and returns what it has when the list breaks
// off (a cursor step fails) or its entries are inconsistent.
std::map<std::uint32_t, std::vector<std::uint32_t>> DecodePostingList(const CIndex& index, std::int32_t slot,
                                                                      std::string* problem);

// A contents record.
NodeItem MakeRecord(const std::u16string& name, std::int32_t level, std::int32_t docID, std::int32_t docNo,
                    std::uint16_t curFileName);

// "<folder>\<page, 4 digits>.htm", the usual document name.
std::string PageName(const std::string& folder, int page);

}  // namespace koten::test
