// The character card: what one character is (its Unihan fields, when the
// table has them), how the book groups it with its variants, and where it
// stands in the book. The window and `koten-tool char` both build it here.
//
// Counting searches the whole-text index for the character alone, with
// variant folding off (as `koten-tool search --raw --no-variants` does):
// pages are result documents, occurrences their hits. The range and the
// parts are counted from the same result (CountByRecord, as `search --by`).
// Each form of the book's variant group is searched the same way.
//
// BuildCharCard runs searches on the index it is given, so the index's
// result set is replaced: the window gives it an index of its own, never
// the search panel's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/chars/unihan_table.h"

namespace koten {

class CContents;
class CIndex;

struct CharCount {
    std::int64_t pages = 0;
    std::int64_t hits = 0;
};

struct CharPartCount {
    std::int32_t record = 0;
    std::u16string name;
    CharCount count;
};

struct CharForm {
    std::uint32_t cp = 0;
    CharCount count;
};

struct CharRadical {
    std::string number;            // "39", "90'"
    std::uint32_t radical = 0;     // the radical's own character (0: unknown)
    std::uint32_t unified = 0;     // the ideograph of the radical alone
    std::string residualStrokes;   // strokes besides the radical
};

struct CharCard {
    std::uint32_t cp = 0;
    std::string block;  // the Unicode block's name ("" without the table)

    // Unihan: hasUnihan when the table has the character.
    bool tableOpen = false;
    std::string tableProblem;  // why the table is missing, when it is
    bool hasUnihan = false;
    UnihanEntry unihan;
    std::vector<CharRadical> radicals;  // from kRSUnicode
    // Variant relations, from the Unihan fields.
    std::vector<std::uint32_t> traditional, simplified, semantic, specialized, zvariants;

    // The book.
    bool bookOpen = false;  // the counts below were made
    bool indexed = false;   // the index keeps the character at all
    bool damaged = false;   // a posting list was damaged: counts may be short
    CharCount book;
    std::int32_t rangeRecord = 0;  // 0: no range given
    std::u16string rangeName;
    CharCount range;
    std::vector<CharPartCount> parts;  // every part (top-level record), in order
    bool inVariantTable = false;       // yitizi.txt groups the character
    std::vector<CharForm> group;       // the group's forms, the character first
};

// table may be closed (or null); index and contents may be null (no book).
// rangeRecord: a contents record, 0 for none; one outside the contents
// counts nothing (rangeRecord is then 0 on the card).
CharCard BuildCharCard(std::uint32_t cp, const CUnihanTable* table, CIndex* index, const CContents* contents,
                       std::int32_t rangeRecord = 0);

// Counts one character in the whole text, unfolded: the index's result set
// is that search's.
CharCount CountCharacter(CIndex& index, std::uint32_t cp);

// "U+5B78".
std::string CodePointName(std::uint32_t cp);

}  // namespace koten
