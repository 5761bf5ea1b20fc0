// A stored page's text cell read as characters for counting: the cell that
// result pages mark (CellChoiceOfPage), without tags, each character with
// the context segment it lies in and whether it counts.
//
// Segments are cut exactly where keyword in context (kwic.h) cuts a
// context: at "<p>", at "<h4>" and where a run of main text or annotation
// ends; so a collocate span and a concordance line hold the same text, and
// positions are those KwicHit::position counts. A character counts when it
// has a term slot (the characters the index holds), is no punctuation mark
// (IsPunctuation: the fullwidth and vertical forms of punctuation have term
// slots too) and its run is one the search target covers. A line break ("<br>") is no
// character but marks the next one, so that an n-gram does not run across
// two lines of verse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/markup.h"
#include "core/search/search_target.h"

namespace koten {

class CFileList;

// Punctuation among the characters with a term slot: vertical forms
// (U+FE10-FE1F), compatibility and small forms (U+FE30-FE6F), fullwidth
// punctuation and signs (U+FF01-FF0F, FF1A-FF20, FF3B-FF40, FF5B-FF65,
// FFE0-FFEE) and the specials (U+FFF0-FFFF). Fullwidth digits and letters
// are not punctuation.
bool IsPunctuation(char32_t c);

struct PageChars {
    std::u32string chars;
    std::vector<std::int32_t> segment;  // per character
    std::vector<std::uint8_t> flags;    // per character: kCounts | kAfterBreak
    std::int64_t counted = 0;           // characters that count

    static constexpr std::uint8_t kCounts = 1;
    static constexpr std::uint8_t kAfterBreak = 2;

    void Clear();
    // Whether chars [at, at + n) form an n-gram: all counted, one segment,
    // no line break inside.
    bool IsNgram(std::size_t at, std::size_t n) const;
};

// Takes apart a stored page (its text cell chosen by the page number);
// pageNumber as CFileList::PageNumberOfName gives it.
void ReadPageChars(const std::string& page, std::int32_t pageNumber, SearchTarget target, PageChars& out);
// A byte of one run of a cell.
struct RunByte {
    std::size_t run = 0;
    std::size_t byte = 0;
};

// The same from the cell already split into its runs (SplitAnnotations).
// at (in reading order), when given: charsAt receives for each the index of
// the character that starts at that byte, or -1 when none does (the byte
// lies inside a tag or a character, or past the run).
void ReadPageCharsOfRuns(const std::vector<FilterItem>& runs, SearchTarget target, PageChars& out,
                         const std::vector<RunByte>* at = nullptr, std::vector<std::int32_t>* charsAt = nullptr);

// Reads document doc from the store; false (out cleared) when it cannot.
bool ReadPageChars(CFileList& files, std::uint32_t doc, SearchTarget target, std::string& buffer, PageChars& out);

}  // namespace koten
