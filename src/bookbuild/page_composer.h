// Writes one stored page of the book and numbers its characters for the
// indexes.
//
// The page is a complete UTF-8 HTML page in traditional Chinese
// (<html lang="zh-Hant">): a <title> (book, volume, page) and
// a table of one row and two cells opened by "<TD" and closed by "</TD>".
// The text goes into the cell that result pages mark, the first on even
// pages and the second on odd ones; the other cell carries the page label.
// In the text cell a heading is "<h4>…</h4>", a paragraph "<p>…</p>" with
// its lines separated by "<br>", and every annotation stretch is wrapped in
// exactly kAnnotationStart … kAnnotationEnd (core/corpus/markup.h), the
// tags the page markup model splits annotations by. Text is escaped (&, <,
// >); control characters are dropped, bytes that are not UTF-8 become
// U+FFFD.
//
// Positions, in text order over the text cell: every character takes one
// position and so does every line break, so that characters are adjacent in
// the index exactly when their bytes are adjacent on the page (the hit
// marker compares bytes). Between two blocks, and where main text and
// annotation meet inside a block, kBoundaryGap unused positions are left, so
// that neither a phrase nor a "*" (reach 300) of the search crosses them,
// as the marker's "*" stops at "<p>" and "<h4>" and its runs end at the
// annotation tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bookbuild/text_block.h"

namespace koten::build {

inline constexpr std::uint32_t kBoundaryGap = 301;

struct PageLabel {
    std::string book;
    std::string volume;
    int page = 1;
    // The source edition's page id and its first and last line ids on this
    // page, where the importer knows them (TextBlock::sourcePage, lineIds);
    // shown under the page number and in the title, escaped like the text.
    std::string sourcePage;
    std::string firstLine, lastLine;
};

struct CharPosition {
    std::uint32_t cp;
    std::uint32_t pos;
    bool note;
};

// Replaces html with the page and chars with every character of the text
// cell and its position.
void WriteStoredPage(const PageLabel& label, const std::vector<TextBlock>& blocks, std::string& html,
                     std::vector<CharPosition>& chars);

// "第3頁"-style page label text.
std::string PageLabelText(int page);

}  // namespace koten::build
