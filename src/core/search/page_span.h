// A span of a page's text (page_text.h: the text cell without tags and
// style rules, characters counted from 0) seen in the stored page's markup:
// the page with the span marked, the headings before a point of it, and the
// span a reader's selection covers.
//
// Contract: the stored page is cut into cells as ParseCells cuts it and the
// characters are counted as PageTextOfStored counts them, so a position
// here is a position parallels (parallels.h) report. Nothing is read
// outside the given strings.
#pragma once

#include <cstdint>
#include <string>

namespace koten {

// The mark of a span of its own (the search's hits are red on grey).
inline constexpr char kSpanMarkStart[] = "<b class=\"koten-span\" style=\"background:#ffe27a;color:#7a2e00\">";
inline constexpr char kSpanMarkEnd[] = "</b>";
// The anchor before the span's first mark.
inline constexpr char kSpanAnchor[] = "0000";

// The stored page with the characters [start, end) of its text (cellChoice
// as PageTextOfStored) wrapped in marks, one mark per stretch between tags,
// and an anchor named kSpanAnchor before the first. Only markup is added;
// the page's own bytes stay as they are. False (out untouched) when the
// span is empty or lies outside the text.
bool MarkPageSpan(const std::string& stored, int cellChoice, std::int32_t start, std::int32_t end, std::string& out);

// How many of the cell's headings (<h4> tags) begin before the character at
// pos (core/contents/works.h counts places in headings so); pos past the end
// counts every heading.
std::int32_t HeadingsBefore(const std::string& stored, int cellChoice, std::int32_t pos);

// The span of the page text that a selection covers, found from what the
// viewer reports: the text of the cell before the selection and the
// selection's text, both as the reader's browser gives them (entities
// decoded, style rules left out). Only the characters matching looks at
// (IsMatchable) are counted, so spaces and line breaks the browser may
// write differently do not matter; the span runs from the first to the
// last such character of the selection. Where the counts do not meet the
// page's own characters (a character written as an entity), the selection's
// characters are looked for in the page, nearest to where the count put
// them. False when the selection holds no such character or is not on the
// page.
bool SelectionSpan(const std::u32string& pageText, const std::u16string& before, const std::u16string& selected,
                   std::int32_t& start, std::int32_t& end);

}  // namespace koten
