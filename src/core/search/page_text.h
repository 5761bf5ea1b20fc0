// The text of a stored page as a reader sees it: the cell that holds the
// page's text (the one result pages mark, CellChoiceOfPage), with every tag
// and the rules of a style element ("<style>…</style>") taken out. Characters are code points; positions in this text count from
// 0 and are the positions parallels (parallels.h) report. Entities stay as
// they are written, as the keyword-in-context lines keep them.
//
// Matching looks only at the characters the index holds (those with a term
// slot, CharToTermSlot) other than the forms blocks the index holds beside
// them (fullwidth punctuation ，？！, vertical and small forms); the others
// (punctuation, Latin letters, spaces) are kept for display and passed over
// by matching.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koten {

class CIndex;

// The page text of stored page bytes; cellChoice 0 first cell, 1 second.
// Bytes that are not UTF-8 stand for themselves (one character each); a tag
// left open at the end of the cell is dropped, as the page scanner drops it.
std::u32string PageTextOfStored(const std::string& stored, int cellChoice);

// The page text of a document; false (out untouched) for a closed index or
// a document outside it.
bool ReadPageText(CIndex& index, std::uint32_t doc, std::u32string& out);

// Whether matching looks at a character.
bool IsMatchable(char32_t c);

// Positions of the matchable characters of text[from, to), ascending.
std::vector<std::int32_t> MatchablePositions(const std::u32string& text, std::int32_t from, std::int32_t to);

}  // namespace koten
