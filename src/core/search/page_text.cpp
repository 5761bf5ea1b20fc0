/*
 * Turns a stored page into code points and decides which of them matching counts. ReadPageText
 * takes the page's name and bytes from the index, lets the number in the name choose the cell, and
 * passes the bytes to PageTextOfStored. MatchablePositions applies IsMatchable to such a text and
 * returns indexes into it.
 */
#include "core/search/page_text.h"

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "core/corpus/markup.h"
#include "core/search/index.h"
#include "core/search/term_slot.h"

namespace koten {

std::u32string PageTextOfStored(const std::string& stored, int cellChoice) {
    std::vector<HTMLNode> nodes;
    ParseCells(stored, nodes);
    // The indexing needs ParseCells to leave at least three nodes.
    const std::string& cell = nodes[cellChoice == 0 ? 1 : 2].m_strText;
    std::u32string text;
    text.reserve(cell.size() / 3);
    for (std::size_t i = 0; i < cell.size();) {
        if (cell[i] == '<') {
            std::size_t close = cell.find('>', i + 1);
            if (close == std::string::npos) break;
            // A style sheet is markup too: its rules are not text.
            if (cell.compare(i, 6, "<style") == 0) {
                const std::size_t end = cell.find("</style>", close);
                // Moves close to the last byte of "</style>", or of the cell if the element is not
                // closed, so the step after it passes the rules too.
                close = end == std::string::npos ? cell.size() - 1 : end + 7;
            }
            i = close + 1;
            continue;
        }
        text.push_back(NextUtf8Char(cell, i));
    }
    return text;
}

bool ReadPageText(CIndex& index, std::uint32_t doc, std::u32string& out) {
    std::string name, stored;
    if (!index.IsOpen() || !index.FileList().GetName(doc, name) || !index.ReadText(doc, stored)) return false;
    out = PageTextOfStored(stored, CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size())));
    return true;
}

bool IsMatchable(char32_t c) {
    // The index also holds the forms blocks (fullwidth punctuation such as
    // U+FF0C, vertical and small forms, U+FFFD); they are punctuation here.
    if (c >= 0xFE10 && c <= 0xFE6F) return false;
    if (c >= 0xFF00 && c <= 0xFFFF) return false;
    return CharToTermSlot(static_cast<std::uint32_t>(c)) >= 0;
}

std::vector<std::int32_t> MatchablePositions(const std::u32string& text, std::int32_t from, std::int32_t to) {
    // A negative start or an end past the text is clipped; a range left empty gives no positions.
    std::vector<std::int32_t> out;
    if (from < 0) from = 0;
    if (to > static_cast<std::int32_t>(text.size())) to = static_cast<std::int32_t>(text.size());
    for (std::int32_t p = from; p < to; ++p)
        if (IsMatchable(text[static_cast<std::size_t>(p)])) out.push_back(p);
    return out;
}

}  // namespace koten
