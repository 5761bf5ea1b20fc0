/*
 * Ties character positions in a page's text to the bytes of its stored markup. WalkCell follows
 * the tags once and reports text characters and everything else through two callbacks;
 * MarkPageSpan copies the page through it and slips marks in, and HeadingsBefore counts tags
 * through it until a position is reached. SelectionSpan works without the markup: it turns the
 * strings a browser reports into such positions by counting matchable characters.
 */
#include "core/search/page_span.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/common/utf.h"
#include "core/search/page_text.h"

namespace koten {

namespace {

bool TagStarts(const std::string& s, std::size_t at, const char* literal) {
    return s.compare(at, std::strlen(literal), literal) == 0;
}

// Walks a stored page as ParseCells cuts it and PageTextOfStored counts the
// chosen cell: onText(pos, from, to) for each character of the cell's text
// (its bytes [from, to) of the page), onTag(from, to, inCell) for each tag
// and each run of bytes that is not the cell's text (a style element of the
// cell, the other regions). Stops early when a callback returns false.
template <typename OnText, typename OnOther>
void WalkCell(const std::string& page, int cellChoice, OnText onText, OnOther onOther) {
    // Regions as ParseCells: 1 title, 3 first cell, 5 second cell.
    const int chosen = cellChoice == 0 ? 3 : 5;
    // Even numbers are the stretches between regions: 0 before the title, 2 after it, 4 between
    // the cells, 6 after the second. A <TD counts only from 2 or 4 and a </TD only from 3 or 5, so
    // cells before the title's end or after the second are passed over.
    int region = 0;
    std::int32_t pos = 0;
    const std::size_t n = page.size();
    std::size_t i = 0;
    while (i < n) {
        if (page[i] != '<') {
            const std::size_t open = page.find('<', i);
            const std::size_t stop = open == std::string::npos ? n : open;
            if (region != chosen) {
                if (!onOther(i, stop, false)) return;
                // Positions count the chosen cell alone, so text elsewhere goes out whole without
                // moving pos.
                i = stop;
                continue;
            }
            while (i < stop) {
                const std::size_t from = i;
                NextUtf8Char(page, i);
                // Decoding could take the '<' into a broken character; stepping back to it keeps
                // the tag recognisable.
                if (i > stop) i = stop;  // a broken sequence before the tag: its bytes stand for themselves
                if (!onText(pos++, from, i)) return;
            }
            continue;
        }
        std::size_t close = page.find('>', i + 1);
        if (close == std::string::npos) {  // a tag left open at the end: no text
            onOther(i, n, region == chosen);
            return;
        }
        const bool inCell = region == chosen;
        if (region == 0 && TagStarts(page, i, "<title")) {
            region = 1;
        } else if (TagStarts(page, i, "<TD")) {
            if (region == 2 || region == 4) ++region;
        } else if (TagStarts(page, i, "</title>")) {
            region = 2;
        } else if (TagStarts(page, i, "</TD")) {
            if (region == 3 || region == 5) ++region;
        } else if (inCell && TagStarts(page, i, "<style")) {
            const std::size_t end = page.find("</style>", close);
            // "</style>" has 8 bytes, so end + 7 is its '>'. A style element left open takes the
            // rest of the page with it.
            close = end == std::string::npos ? n - 1 : end + 7;
        }
        // The tags that open and close the cell are reported as outside it: the first was met
        // before the region was the chosen one, the second has just left it.
        if (!onOther(i, close + 1, inCell && region == chosen)) return;
        i = close + 1;
    }
}

}  // namespace

bool MarkPageSpan(const std::string& stored, int cellChoice, std::int32_t start, std::int32_t end, std::string& out) {
    if (start < 0 || end <= start) return false;
    std::string marked;
    marked.reserve(stored.size() + 256);
    bool open = false, anchored = false;
    std::int32_t seen = 0;
    WalkCell(
        stored, cellChoice,
        [&](std::int32_t pos, std::size_t from, std::size_t to) {
            const bool inSpan = pos >= start && pos < end;
            if (inSpan && !open) {
                // A span cut by tags opens several marks but gets one anchor, so anchored is not
                // reset when a mark closes.
                if (!anchored) {
                    marked += "<a name=\"";
                    marked += kSpanAnchor;
                    marked += "\"></a>";
                    anchored = true;
                }
                marked += kSpanMarkStart;
                open = true;
            } else if (!inSpan && open) {
                marked += kSpanMarkEnd;
                open = false;
            }
            marked.append(stored, from, to - from);
            seen = pos + 1;
            return true;
        },
        [&](std::size_t from, std::size_t to, bool) {
            // A mark is closed before any tag and opened again at the next character of the span,
            // so it does not straddle the page's own elements. A span over 甲<br>乙 becomes two
            // marks with the <br> between them.
            if (open) {
                marked += kSpanMarkEnd;
                open = false;
            }
            marked.append(stored, from, to - from);
            return true;
        });
    if (open) marked += kSpanMarkEnd;
    // seen ends as the number of characters in the cell, so a span reaching past them is refused
    // before out is touched.
    if (seen < end) return false;
    out.swap(marked);
    return true;
}

// The walk stops at the character at pos, after the tags in front of it were reported. With pos 0
// a heading opened before the first character therefore still counts.
std::int32_t HeadingsBefore(const std::string& stored, int cellChoice, std::int32_t pos) {
    std::int32_t headings = 0;
    WalkCell(
        stored, cellChoice, [&](std::int32_t at, std::size_t, std::size_t) { return at < pos; },
        [&](std::size_t from, std::size_t, bool inCell) {
            if (inCell && TagStarts(stored, from, "<h4")) ++headings;
            return true;
        });
    return headings;
}

bool SelectionSpan(const std::u32string& pageText, const std::u16string& before, const std::u16string& selected,
                   std::int32_t& start, std::int32_t& end) {
    const auto matchable = [](const std::u16string& s) {
        std::u32string out;
        for (std::size_t i = 0; i < s.size();) {
            std::uint32_t cp = 0;
            i += DecodeUtf16(s, i, cp);
            if (IsMatchable(static_cast<char32_t>(cp))) out.push_back(static_cast<char32_t>(cp));
        }
        return out;
    };
    const std::u32string wanted = matchable(selected);
    if (wanted.empty()) return false;
    // The number of matchable characters before the selection is also the index in pos where its
    // first one should stand.
    const std::size_t count = matchable(before).size();
    const std::vector<std::int32_t> pos = MatchablePositions(pageText, 0, static_cast<std::int32_t>(pageText.size()));
    if (wanted.size() > pos.size()) return false;
    const auto matchesAt = [&](std::size_t o) {
        for (std::size_t k = 0; k < wanted.size(); ++k)
            if (pageText[static_cast<std::size_t>(pos[o + k])] != wanted[k]) return false;
        return true;
    };
    // pos.size() stands for "not found"; a match starts below it because wanted is not empty.
    std::size_t best = pos.size();
    if (count + wanted.size() <= pos.size() && matchesAt(count)) {
        best = count;
    } else {
        // Larger than any distance that can occur, so the first match is taken. The strict
        // comparison below lets the earlier of two equally near places win: with count 10 and
        // matches at 7 and 13, 7 is chosen.
        std::size_t bestDistance = pos.size() + count + 1;
        for (std::size_t o = 0; o + wanted.size() <= pos.size(); ++o) {
            if (!matchesAt(o)) continue;
            const std::size_t d = o > count ? o - count : count - o;
            if (d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
    }
    if (best == pos.size()) return false;
    start = pos[best];
    // Only the matchable characters were compared; punctuation lying between the first and last of
    // them falls inside the span.
    end = pos[best + wanted.size() - 1] + 1;
    return true;
}

}  // namespace koten
