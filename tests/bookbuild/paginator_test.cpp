// Where the paginator cuts pages: a table of volumes written in a small
// notation and the pages they come out as.
//
// Notation of a volume: "#A" is a heading "A"; "=A" the byline "A" under a
// heading; "a5" a paragraph of five
// one-display-line lines "a1" … "a5"; "^a5" such a paragraph starting a
// page of the source. Pages are separated by " | "; a
// paragraph (or its piece) shows as its first and last line ("a1-a5", or
// "a3" for one line).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bookbuild/paginator.h"

namespace koten::build {
namespace {

// Words are split at whitespace, and the first character decides what a word becomes: "#" a
// heading, "=" a byline, anything else a paragraph. An empty notation yields no blocks, which is
// how the "nothing at all" case feeds nothing to the paginator.
std::vector<TextBlock> Volume(const std::string& notation) {
    std::vector<TextBlock> blocks;
    std::istringstream in(notation);
    for (std::string t; in >> t;) {
        if (t[0] == '#') {
            blocks.push_back(Heading(t.substr(1)));
        } else if (t[0] == '=') {
            blocks.push_back(Byline(t.substr(1)));
        } else {
            // The "^" has to go before the word is read on, since the code below takes the first
            // character as the paragraph's letter and the rest as its number of lines: "^a5"
            // becomes "a5", then the lines "a1" to "a5".
            const bool newPage = t[0] == '^';
            if (newPage) t.erase(0, 1);
            std::vector<std::string> lines;
            for (int i = 1, n = std::stoi(t.substr(1)); i <= n; ++i) lines.push_back(t.substr(0, 1) + std::to_string(i));
            blocks.push_back(Paragraph(lines));
            blocks.back().newPage = newPage;
        }
    }
    return blocks;
}

// Headings and bylines keep their mark and show their first line alone; a paragraph shows both
// ends, so a cut is visible: "a20" cut after nine lines reads "a1-a9", then "a10-a18". A block
// must have at least one line, because front() and back() are taken unchecked.
std::string Show(const TextBlock& b) {
    const auto text = [](const TextLine& line) {
        std::string s;
        for (const auto& run : line) s += run.text;
        return s;
    };
    if (b.kind == TextBlock::kHeading) return "#" + text(b.lines.front());
    if (b.byline) return "=" + text(b.lines.front());
    const std::string first = text(b.lines.front()), last = text(b.lines.back());
    return b.lines.size() == 1 ? first : first + "-" + last;
}

// Runs a whole volume through one paginator and joins the pages its callback receives. A failure
// comes back as text starting with "error: ", so a comparison with the expected pages fails and
// prints the reason.
std::string Paginate(const std::string& notation, int pageLines) {
    std::string out;
    CPaginator paginator(
        [&](std::vector<TextBlock>& page, std::string*) {
            // The separator goes in front of each page after the first, so the result neither
            // starts nor ends with " | ".
            if (!out.empty()) out += " | ";
            for (std::size_t i = 0; i < page.size(); ++i) out += (i ? " " : "") + Show(page[i]);
            return true;
        },
        pageLines);
    std::string error;
    for (auto& b : Volume(notation))
        if (!paginator.Add(std::move(b), &error)) return "error: " + error;
    // Blocks that fit leave the last page open, as more could still follow. Flush hands that page
    // over; without it "a3 b3" would give no page at all.
    if (!paginator.Flush(&error)) return "error: " + error;
    return out;
}

// A block costs its lines and one line of margin, a heading one line more:
// "a4" takes 5 lines, "#A" 3.
TEST(Paginator, CutsPagesBetweenBlocksAndKeepsHeadingsWithTheirText) {
    struct Case {
        const char* what;
        const char* volume;
        const char* pages;
    };
    // With pages of 10 lines, "a4 b4" costs 5 + 5 and fills one exactly. A cut piece pays for its
    // margin too, so "a20" gives 9 lines a page, and 6 after a heading (10 - 3 - 1). "a7" leaves 2
    // lines, too few to begin "b20"; "a4" leaves 5, which take b1 to b4. A byline costs 2: "a4 #H
    // =H" fills the page, so heading and byline both move on with b4. After "#A #B" 4 lines are
    // left, so b4 is split there instead of leaving its headings alone.
    const Case cases[] = {
        {"blocks that fit share a page", "a3 b3", "a1-a3 b1-b3"},
        {"a page filled exactly", "a4 b4 c4", "a1-a4 b1-b4 | c1-c4"},
        {"a block that fits a fresh page is not split", "a6 b6", "a1-a6 | b1-b6"},
        {"a heading at the foot moves on with its text", "a5 #H b4", "a1-a5 | #H b1-b4"},
        {"two headings move on together", "a4 #A #B b4", "a1-a4 | #A #B b1-b3 | b4"},
        {"a heading at the end of the volume stays", "a5 #H", "a1-a5 #H"},
        {"a block larger than a page is cut between lines", "a20", "a1-a9 | a10-a18 | a19-a20"},
        {"a large block after a heading fills the page", "#H a20", "#H a1-a6 | a7-a15 | a16-a20"},
        {"a large block starts a new page when little room is left", "a7 b20",
         "a1-a7 | b1-b9 | b10-b18 | b19-b20"},
        {"a large block fills the room left when there is enough", "a4 b20", "a1-a4 b1-b4 | b5-b13 | b14-b20"},
        {"a heading moves on with a large block when the room is short", "a5 #H b20",
         "a1-a5 | #H b1-b6 | b7-b15 | b16-b20"},
        {"a heading and its byline move on with their text", "a4 #H =H b4", "a1-a4 | #H =H b1-b4"},
        {"a byline that does not fit takes its heading along", "a5 #H =H b4", "a1-a5 | #H =H b1-b4"},
        {"a heading and byline at the end of the volume stay", "a4 #H =H", "a1-a4 #H =H"},
        {"a large block after a heading and byline fills the page", "#H =H a20", "#H =H a1-a4 | a5-a13 | a14-a20"},
        {"a heading and byline at the foot move on with a large block", "a3 #H =H a20",
         "a1-a3 | #H =H a1-a4 | a5-a13 | a14-a20"},
        {"a source page starts a page", "a2 ^b2", "a1-a2 | b1-b2"},
        {"the heading before a source page goes with it", "a2 #H ^b2", "a1-a2 | #H b1-b2"},
        {"a page of headings only goes on with the source page", "#H ^b2 ^c2", "#H b1-b2 | c1-c2"},
        {"a long source page is still cut", "^a20 ^b2", "a1-a9 | a10-a18 | a19-a20 | b1-b2"},
        {"nothing at all", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Paginate(c.volume, 10), c.pages) << c.what << ": " << c.volume;
}

// An over-long line is cut inside: as much as fits, or after a sentence end
// in the last third of the allowance. A display line holds 26 characters of
// main text; a page of 4 lines leaves 3 for the line.
TEST(Paginator, CutsAnOverlongLineAfterASentenceEndNearTheCut) {
    // Ten characters, so the lengths below can be counted in tens.
    const std::string x10 = "xxxxxxxxxx";
    struct Case {
        const char* what;
        std::string line;
        std::string firstPage;
    };
    // The allowance is 3 * 26 = 78 characters: seven tens and eight more when no sentence end
    // helps. The last third begins after character 52, so a stop at 61 is taken and one at 21 is
    // not. The ideographic stop has three bytes but counts as one character, and the cut must fall
    // after all three.
    const Case cases[] = {
        {"no sentence end: as much as fits", x10 + x10 + x10 + x10 + x10 + x10 + x10 + x10 + x10 + x10,
         x10 + x10 + x10 + x10 + x10 + x10 + x10 + "xxxxxxxx"},
        {"after a full stop in the last third", x10 + x10 + x10 + x10 + x10 + x10 + "." + x10 + x10 + x10 + x10,
         x10 + x10 + x10 + x10 + x10 + x10 + "."},
        {"after an ideographic full stop", x10 + x10 + x10 + x10 + x10 + x10 + "\xE3\x80\x82" + x10 + x10 + x10,
         x10 + x10 + x10 + x10 + x10 + x10 + "\xE3\x80\x82"},
        {"a sentence end too early is not taken", x10 + x10 + "." + x10 + x10 + x10 + x10 + x10 + x10 + x10,
         x10 + x10 + "." + x10 + x10 + x10 + x10 + x10 + "xxxxxxx"},
    };
    for (const Case& c : cases) {
        // The text of each page, with the breaks between runs, lines and blocks dropped, so that
        // the pieces of a cut line can be compared and joined again.
        std::vector<std::string> pages;
        CPaginator paginator(
            [&](std::vector<TextBlock>& page, std::string*) {
                std::string s;
                for (const auto& b : page)
                    for (const auto& line : b.lines)
                        for (const auto& run : line) s += run.text;
                pages.push_back(s);
                return true;
            },
            4);
        std::string error;
        ASSERT_TRUE(paginator.Add(Paragraph(c.line), &error)) << error;
        ASSERT_TRUE(paginator.Flush(&error)) << error;
        // An assertion that ends the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(pages.empty()) << c.what;
        EXPECT_EQ(pages.front(), c.firstPage) << c.what;
        // Joining the pages must give back the input exactly. This catches a stop dropped at the
        // cut, or one repeated on the next page, which the first page alone would not show.
        std::string all;
        for (const auto& p : pages) all += p;
        EXPECT_EQ(all, c.line) << c.what << ": nothing lost or repeated";
    }
}

TEST(Paginator, LineIdsAndTheSourcePageGoWithTheirLines) {
    TextBlock block;
    // Line ids run parallel to the lines, one id per line at the same index. A cut has to divide
    // both lists at the same place.
    for (int i = 1; i <= 20; ++i) {
        block.lines.push_back({TextRun{"a" + std::to_string(i), false}});
        block.lineIds.push_back("L" + std::to_string(i));
    }
    block.newPage = true;
    block.sourcePage = "p1";
    std::string out;
    CPaginator paginator(
        [&](std::vector<TextBlock>& page, std::string*) {
            for (const auto& b : page) {
                // A page mark is written just for a block with newPage set. The expected text has
                // "@p1" once, so the pieces continuing on later pages must have the flag cleared,
                // while their ids go on from L10 and L19.
                out += (b.newPage ? "@" + b.sourcePage + " " : std::string()) + b.lineIds.front() + "=" +
                       b.lines.front().front().text + " " + b.lineIds.back() + "=" + b.lines.back().front().text + " | ";
                EXPECT_EQ(b.lineIds.size(), b.lines.size());
            }
            return true;
        },
        10);
    std::string error;
    ASSERT_TRUE(paginator.Add(std::move(block), &error)) << error;
    ASSERT_TRUE(paginator.Flush(&error)) << error;
    EXPECT_EQ(out, "@p1 L1=a1 L9=a9 | L10=a10 L18=a18 | L19=a19 L20=a20 | ");
}

TEST(Paginator, CountsDisplayLines) {
    struct Case {
        const char* what;
        TextLine line;
        int lines;
    };
    // Main text holds 26 characters to a display line and annotation 30. Mixed runs add their
    // shares before rounding up: 13/26 + 16/30 is about 1.03, hence 2 lines. An empty line still
    // takes one.
    const Case cases[] = {
        {"empty", {{"", false}}, 1},
        {"26 main-text characters", {{std::string(26, 'x'), false}}, 1},
        {"27 main-text characters", {{std::string(27, 'x'), false}}, 2},
        {"30 annotation characters", {{std::string(30, 'x'), true}}, 1},
        {"31 annotation characters", {{std::string(31, 'x'), true}}, 2},
        {"a CJK character of three bytes counts once", {{"\xE5\xAD\x97" + std::string(25, 'x'), false}}, 1},
        {"runs of both kinds add up", {{std::string(13, 'x'), false}, {std::string(16, 'x'), true}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(CPaginator::LineCost(c.line), c.lines) << c.what;
}

}  // namespace
}  // namespace koten::build
