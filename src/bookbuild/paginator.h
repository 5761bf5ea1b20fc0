// CPaginator: cuts the blocks of one volume into pages of about one printed
// page each. Sizes are estimated in display lines of the text column (26
// characters of main text, 30 of the smaller annotation text, per line).
// A block that fits a fresh page is never split; a heading at the foot of a
// page, with the byline under it, moves to the next page with the block it
// introduces, so that no page ends with a heading whose text follows on the
// next; a block larger
// than a page is cut between its lines, or inside an over-long line, after a
// sentence end where one lies near the cut. A block that starts a page of
// the source (TextBlock::newPage) starts a new page, with the headings just
// before it; line ids go with their lines when a block is cut.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bookbuild/text_block.h"

namespace koten::build {

class CPaginator {
public:
    using PageSink = std::function<bool(std::vector<TextBlock>& page, std::string* error)>;

    explicit CPaginator(PageSink sink, int pageLines = 36) : m_Sink(std::move(sink)), m_nPageLines(pageLines) {}

    bool Add(TextBlock block, std::string* error);
    // Ends the volume: hands on the last page if anything is left.
    bool Flush(std::string* error);

    // Display lines a line of text takes (at least 1).
    static int LineCost(const TextLine& line);
    // Display lines a block takes, its margin included.
    static int BlockCost(const TextBlock& block);

private:
    bool Emit(bool carryHeadings, std::string* error);

    PageSink m_Sink;
    int m_nPageLines;
    std::vector<TextBlock> m_Page;
    int m_nUsed = 0;
};

}  // namespace koten::build
